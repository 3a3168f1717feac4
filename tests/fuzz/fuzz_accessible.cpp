#include "accessibility/accessibilitybusguard.h"
#include "declaringbridge.h"
#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVariant>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

// Arbitrary calls, with arbitrary offsets and texts, into every interface the window shows
// to assistive technology, and over a bus through the guard in front of Qt's bridge, with
// any number of arguments of any type, to any interface and method of any object. The
// sanitizers catch an overflow; the checks, a field padded or grown by more than was put
// in, a text or place for what the field does not hold, or a call without an answer; the
// bridge behind the guard, any call that reaches it other than declared.
namespace {

// Aborts rather than asserts, so that the check also holds in builds with NDEBUG; libFuzzer
// reports the abort as a crash.
void check(bool holds)
{
    if (!holds)
        std::abort();
}

// Reads the input a piece at a time; past its end, zeros.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_at >= m_size; }

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    // The extremes and their neighbours more often than chance would give them.
    int offset()
    {
        static constexpr int Extremes[]
            = { INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 2, INT_MAX - 1, INT_MAX };
        const std::uint8_t kind = byte();
        // A kind of 17 gives 17 % 9 = 8, so INT_MAX. Once the input is used up the kind is 0, and
        // every further offset is INT_MIN.
        if (kind < 64)
            return Extremes[kind % std::size(Extremes)];
        // Half of the kinds give small offsets, where a short text has its ends: 64 becomes -64
        // and 191 becomes 63.
        if (kind < 192)
            return kind - 128;
        // The last quarter builds any int from four more bytes, the first one highest. The bits
        // are copied, so values above INT_MAX come out negative.
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i)
            raw = raw << 8 | byte();
        int value = 0;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

    qint64 wide()
    {
        qint64 value = offset();
        return value << (byte() % 33);
    }

    double real()
    {
        static const double Extremes[] = { 1e300, -1e300, 0.5, -0.0, qQNaN(), qInf(), -qInf() };
        const std::uint8_t kind = byte();
        return kind < 128 ? Extremes[kind % std::size(Extremes)] : double(offset()) / 3;
    }

    QString text()
    {
        const std::size_t length = std::min<std::size_t>(byte(), m_size - std::min(m_at, m_size));
        // Malformed UTF-8 becomes replacement characters instead of failing, so any bytes make a
        // text. Its size can differ from the byte count.
        const QString text
            = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_at), qsizetype(length));
        m_at += length;
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Both offsets are drawn before the call is chosen, whether or not it uses them. No call here
// edits the text, so the count taken first bounds all that is checked afterwards.
void callText(QAccessibleTextInterface *text, Input &input)
{
    const int count = text->characterCount();
    const int start = input.offset();
    const int end = input.offset();
    switch (input.byte() % 9) {
    case 0:
        check(text->text(start, end).size() <= count);
        break;
    case 1:
        text->setSelection(0, start, end);
        break;
    case 2:
        text->addSelection(start, end);
        break;
    case 3:
        text->setCursorPosition(start);
        break;
    case 4:
        // Nothing stands outside the text, so its rectangle must be null. The place right after
        // the last character, start == count, is left unchecked.
        if (start < 0 || start > count)
            check(text->characterRect(start).isNull());
        break;
    case 5:
        text->offsetAtPoint(QPoint(start, end));
        break;
    case 6:
        text->scrollToSubstring(start, end);
        break;
    case 7: {
        int from = 0;
        int to = 0;
        text->attributes(start, &from, &to);
        break;
    }
    default:
        text->removeSelection(input.byte() % 2);
        break;
    }
    check(text->characterCount() == count);
    const int cursor = text->cursorPosition();
    check(cursor >= 0 && cursor <= count);
    // Both ends start at 0, so the check below also passes where the interface leaves them
    // untouched.
    int selectionStart = 0;
    int selectionEnd = 0;
    text->selection(0, &selectionStart, &selectionEnd);
    check(0 <= selectionStart && selectionStart <= selectionEnd && selectionEnd <= count);
}

// Bounds how far each edit may grow the field. With 5 characters in it and a text of 3, an
// insertion or replacement may leave at most 8, a deletion at most 5, and setting the value at
// most 3.
void callEditableText(QAccessibleInterface *accessible, Input &input)
{
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    const int count = accessible->textInterface()->characterCount();
    const int start = input.offset();
    const int end = input.offset();
    const QString text = input.text();
    switch (input.byte() % 4) {
    case 0:
        editable->deleteText(start, end);
        check(accessible->textInterface()->characterCount() <= count);
        return;
    case 1:
        editable->insertText(start, text);
        break;
    case 2:
        editable->replaceText(start, end, text);
        break;
    default:
        accessible->setText(QAccessible::Value, text);
        check(accessible->textInterface()->characterCount() <= text.size());
        return;
    }
    check(accessible->textInterface()->characterCount() <= count + text.size());
}

void callAnyInterface(QAccessibleInterface *accessible, Input &input)
{
    const int x = input.offset();
    const int y = input.offset();
    switch (input.byte() % 6) {
    case 0:
        accessible->childAt(x, y);
        break;
    case 1:
        // A child may be missing inside the range, but none may turn up outside it.
        check(!accessible->child(x) || (x >= 0 && x < accessible->childCount()));
        break;
    case 2:
        accessible->rect();
        accessible->state();
        break;
    case 3:
        for (QAccessible::Text t :
             { QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help })
            accessible->text(t);
        break;
    case 4:
        if (QAccessibleActionInterface *actions = accessible->actionInterface())
            actions->actionNames();
        break;
    default:
        accessible->relations();
        break;
    }
}

// The interfaces a call may name: the game's, AT-SPI's others, the bus's own, and none; but
// Peer, which the bus library answers itself before any of the game sees the call.
const char *const Interfaces[] = {
    "org.a11y.atspi.Accessible",
    "org.a11y.atspi.Component",
    "org.a11y.atspi.Text",
    "org.a11y.atspi.EditableText",
    "org.a11y.atspi.Action",
    "org.a11y.atspi.Value",
    "org.a11y.atspi.Application",
    "org.a11y.atspi.Image",
    "org.a11y.atspi.Table",
    "org.a11y.atspi.TableCell",
    "org.a11y.atspi.Selection",
    "org.a11y.atspi.Collection",
    "org.freedesktop.DBus.Properties",
    "org.freedesktop.DBus.Introspectable",
    "",
};

// The methods and properties of those interfaces, and a name none has.
const char *const Members[] = {
    "GetChildAtIndex",
    "GetChildren",
    "GetIndexInParent",
    "GetRelationSet",
    "GetRole",
    "GetRoleName",
    "GetLocalizedRoleName",
    "GetState",
    "GetAttributes",
    "GetApplication",
    "GetInterfaces",
    "Contains",
    "GetAccessibleAtPoint",
    "GetExtents",
    "GetPosition",
    "GetSize",
    "GetLayer",
    "GetMDIZOrder",
    "GrabFocus",
    "GetAlpha",
    "SetExtents",
    "SetPosition",
    "SetSize",
    "ScrollTo",
    "GetText",
    "SetCaretOffset",
    "GetTextBeforeOffset",
    "GetTextAtOffset",
    "GetTextAfterOffset",
    "GetCharacterAtOffset",
    "GetAttributeValue",
    "GetDefaultAttributes",
    "GetCharacterExtents",
    "GetOffsetAtPoint",
    "GetNSelections",
    "GetSelection",
    "AddSelection",
    "RemoveSelection",
    "SetSelection",
    "GetRangeExtents",
    "GetBoundedRanges",
    "GetAttributeRun",
    "GetDefaultAttributeSet",
    "GetStringAtOffset",
    "SetTextContents",
    "InsertText",
    "CopyText",
    "CutText",
    "DeleteText",
    "PasteText",
    "GetDescription",
    "GetName",
    "GetKeyBinding",
    "GetActions",
    "DoAction",
    "SetCurrentValue",
    "GetLocale",
    "GetApplicationBusAddress",
    "GetImageExtents",
    "GetImagePosition",
    "GetImageSize",
    "GetAccessibleAt",
    "IsSelected",
    "GetMatches",
    "Get",
    "Set",
    "GetAll",
    "Introspect",
    "Ping",
    "GetMachineId",
    "Name",
    "Description",
    "Parent",
    "ChildCount",
    "CharacterCount",
    "CaretOffset",
    "NActions",
    "CurrentValue",
    "Id",
    "ToolkitName",
    "Frobnicate",
};

// The bus the guard stands on, as the a11y connection of Qt's bridge, and the caller's end.
struct Bus
{
    QDBusServer *server = nullptr;
    std::optional<QDBusConnection> caller;
};

Bus bus;

QString pathOf(QAccessibleInterface *accessible)
{
    return QStringLiteral("/org/a11y/atspi/accessible/")
        + QString::number(QAccessible::uniqueId(accessible));
}

QString objectPath(QAccessibleInterface *window, Input &input)
{
    const std::uint8_t which = input.byte();
    if (which < 16)
        return QStringLiteral("/org/a11y/atspi/accessible/root");
    if (which < 32)
        return pathOf(window);
    if (which < 40)
        return QStringLiteral("/org/a11y/atspi/accessible/")
            + QString::number(std::uint32_t(input.wide()));
    QAccessibleInterface *control = window->child(which % std::max(1, window->childCount()));
    return control ? pathOf(control) : pathOf(window);
}

// A name from a list, mostly, or any text.
template<std::size_t Count> QString name(Input &input, const char *const (&names)[Count])
{
    const std::uint8_t kind = input.byte();
    if (kind < 224)
        return QLatin1StringView(names[kind % Count]);
    return input.text();
}

// A string argument: an interface's or a member's name, as Properties take, or any text.
QString name(Input &input)
{
    return input.byte() % 2 ? name(input, Interfaces) : name(input, Members);
}

QVariant argument(Input &input)
{
    switch (input.byte() % 12) {
    case 0:
        return input.offset();
    case 1:
        return QVariant::fromValue(uint(input.offset()));
    case 2:
        return name(input);
    case 3:
        return input.real();
    case 4:
        return bool(input.byte() % 2);
    case 5:
        return QVariant::fromValue(short(input.offset()));
    case 6:
        return QVariant::fromValue(input.wide());
    case 7:
        return QVariant::fromValue(
            QDBusVariant(input.byte() % 2 ? QVariant(input.offset()) : QVariant(name(input))));
    case 8:
        return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/a11y/atspi/null")));
    case 9:
        return QVariant::fromValue(QList<int> { input.offset(), input.offset() });
    case 10:
        return QStringList { name(input) };
    default: {
        QDBusArgument fields;
        fields.beginStructure();
        fields << input.offset() << input.offset();
        fields.endStructure();
        return QVariant::fromValue(fields);
    }
    }
}

// One call, of any interface, method and arguments: answered, with a reply or an error.
void callOverTheBus(QAccessibleInterface *window, Input &input)
{
    const QString path = objectPath(window, input);
    const QString interface = name(input, Interfaces);
    const QString member = name(input, Members);
    QVariantList arguments;
    for (int count = input.byte() % 9; count > 0; --count)
        arguments << argument(input);
    // A name the bus cannot carry is refused by QtDBus before it is sent.
    const auto carriable = [](const QString &name) {
        return std::all_of(name.begin(), name.end(), [](QChar c) {
            return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'.';
        });
    };
    if (member.isEmpty() || !carriable(member) || !carriable(interface))
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(QString(), path, interface, member);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.caller->call(message, QDBus::BlockWithGui, 10000);
    check(reply.type() == QDBusMessage::ReplyMessage
          || (reply.type() == QDBusMessage::ErrorMessage
              && reply.errorName() != u"org.freedesktop.DBus.Error.NoReply"
              && reply.errorName() != u"org.freedesktop.DBus.Error.Timeout"));
}

// The guard on a bus of the fuzzer's own, in front of the bridge that declares.
void standOnABus(QApplication *application)
{
    bus.server = new QDBusServer(application);
    check(bus.server->isConnected());
    QDBusConnection bridged
        = QDBusConnection::connectToPeer(bus.server->address(), QStringLiteral("a11y"));
    QObject::connect(bus.server, &QDBusServer::newConnection, application,
                     [](const QDBusConnection &caller) { bus.caller = caller; });
    while (!bus.caller || !bridged.isConnected())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    check(bridged.registerVirtualObject(QStringLiteral("/org/a11y/atspi/accessible"),
                                        new DeclaringBridge(application),
                                        QDBusConnection::SubPath));
    auto *guard = application->findChild<AccessibilityBusGuard *>();
    check(guard);
    guard->accessibilityActiveChanged(true);
    while (bridged.objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible")) != guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One window for all inputs, as a screen reader meets it: made anew for each, it would
// cost the fuzzer most of its time.
Form1 *form = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto *application = new QApplication(*argc, *argv);
    form = new Form1;
    form->show();
    standOnABus(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    form->Text1->setText(input.text());
    form->Text1->deselect();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(form->Text1);
    while (!input.atEnd()) {
        const std::uint8_t which = input.byte();
        if (which < 80) {
            callText(entry->textInterface(), input);
        } else if (which < 160) {
            callEditableText(entry, input);
        } else if (which < 208) {
            callOverTheBus(window, input);
        } else {
            QAccessibleInterface *control = window->child(which % (window->childCount() + 1));
            callAnyInterface(control ? control : window, input);
        }
    }
    return 0;
}

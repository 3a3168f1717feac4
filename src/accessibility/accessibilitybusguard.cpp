#include "accessibilitybusguard.h"

#include "declaredcalls.h"
#include "devicepixels.h"
#include "guesseditaccessible.h"
#include "log/trefomatlog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QWindow>

#include <cmath>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Where Qt's bridge answers for every accessible object, and the connection it answers on.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString ApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString NoObjectPath = QStringLiteral("/org/a11y/atspi/null");
const QString BusConnectionName = QStringLiteral("a11y");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ComponentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString EditableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");
const QString ValueInterface = QStringLiteral("org.a11y.atspi.Value");
const QString ImageInterface = QStringLiteral("org.a11y.atspi.Image");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Qt's bridge answers for the interfaces an object has, but declares no image: here it is
// declared where the guard answers for it, as AT-SPI gives it.
const QString ImageIntrospection = QStringLiteral(
    "  <interface name=\"org.a11y.atspi.Image\">\n"
    "    <method name=\"GetImageExtents\"><arg direction=\"in\" type=\"u\"/></method>\n"
    "    <method name=\"GetImagePosition\"><arg direction=\"in\" type=\"u\"/></method>\n"
    "    <method name=\"GetImageSize\"/>\n"
    "  </interface>\n");
// The largest message the bus library reads is 128 MiB; with room for one more of them
// being read while one is handled.
constexpr long ReceivedAtMost = 2L * 128 * 1024 * 1024;
// AT-SPI's end of the text.
constexpr int TextEnd = -1;
// Farther than any screen reaches, in device pixels: a point from outside is clamped to
// this, where it lies in no object and its arithmetic cannot overflow.
constexpr qint64 Farthest = qint64(1) << 24;

// AT-SPI's kinds of coordinates: on the screen, in the window, in the parent.
enum class Coordinates : uint { Screen = 0, Window = 1, Parent = 2 };

const QString InvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString UnknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString UnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString NotSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");

// Qt's bus library is loaded already; the call that lifts its limit is not in Qt's API.
void takeAnyCall(const QDBusConnection &bus)
{
    void *library = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) {
        qCDebug(lcTrefomat) << "The accessibility bus guard found libdbus-1.so.3 not loaded;"
                               " Qt's bus library keeps its limit on the size of a call";
        return;
    }
    using SetMaxReceivedSize = void (*)(void *, long);
    auto setMaxReceivedSize = reinterpret_cast<SetMaxReceivedSize>(
        dlsym(library, "dbus_connection_set_max_received_size"));
    if (setMaxReceivedSize && bus.internalPointer())
        setMaxReceivedSize(bus.internalPointer(), ReceivedAtMost);
    else
        qCDebug(lcTrefomat) << "The accessibility bus guard found no"
                               " dbus_connection_set_max_received_size or no connection of"
                               " libdbus behind Qt's; Qt's bus library keeps its limit";
    dlclose(library);
}

// The object a path of Qt's bridge names: the application, or an id as the last part.
QAccessibleInterface *accessibleAt(const QString &path)
{
    if (path == ApplicationPath)
        return QAccessible::queryAccessibleInterface(qApp);
    bool isNumber = false;
    const QAccessible::Id id = path.section(u'/', -1).toUInt(&isNumber);
    QAccessibleInterface *accessible = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
    return accessible && accessible->isValid() ? accessible : nullptr;
}

QString pathOf(QAccessibleInterface *accessible)
{
    if (!accessible || !accessible->isValid())
        return NoObjectPath;
    if (accessible->role() == QAccessible::Application)
        return ApplicationPath;
    return ObjectsPath + u'/' + QString::number(QAccessible::uniqueId(accessible));
}

int clamped(qint64 coordinate)
{
    return int(std::clamp(coordinate, -Farthest, Farthest));
}

// One accessible object's places in device pixels, in the coordinates a call asks for.
class Places
{
public:
    Places(QAccessibleInterface *accessible, Coordinates coordinates)
        : m_accessible(accessible)
        , m_window(accessible->window())
        , m_coordinates(coordinates)
    {
    }

    // A control's place, rounded as Qt rounds a window's.
    QRect onDevice(const QRectF &unscaled) const
    {
        if (unscaled.isNull())
            return {};
        return toDevicePixels(unscaled, m_window).translated(-origin());
    }

    // A place in a line of text, its edges shared with those beside it.
    QRect inText(const QRectF &unscaled) const
    {
        if (unscaled.isNull())
            return {};
        return toDevicePixelEdges(unscaled, m_window).translated(-origin());
    }

    // A point asked about, on the screen in device pixels.
    QPoint onScreen(int x, int y) const
    {
        const QPoint from = origin();
        return { clamped(qint64(x) + from.x()), clamped(qint64(y) + from.y()) };
    }

    // And in Qt's unscaled screen coordinates: where the middle of that device pixel falls.
    QPoint unscaled(const QPoint &onScreen) const
    {
        const QPointF middle = fromDevicePixels(QPointF(onScreen) + QPointF(0.5, 0.5), m_window);
        return { int(std::floor(middle.x())), int(std::floor(middle.y())) };
    }

private:
    QPoint origin() const
    {
        switch (m_coordinates) {
        case Coordinates::Window:
            if (m_window)
                return toDevicePixels(QRectF(m_window->geometry()), m_window).topLeft();
            break;
        case Coordinates::Parent:
            if (QAccessibleInterface *parent = m_accessible->parent())
                return toDevicePixels(QRectF(parent->rect()), parent->window()).topLeft();
            break;
        case Coordinates::Screen:
            break;
        }
        return {};
    }

    QAccessibleInterface *m_accessible;
    const QWindow *m_window;
    Coordinates m_coordinates;
};

QVariantList rectangle(const QRect &rect)
{
    return { rect.x(), rect.y(), rect.width(), rect.height() };
}

QVariant structure(const QRect &rect)
{
    QDBusArgument fields;
    fields.beginStructure();
    fields << rect.x() << rect.y() << rect.width() << rect.height();
    fields.endStructure();
    return QVariant::fromValue(fields);
}

QVariant reference(const QDBusConnection &connection, QAccessibleInterface *accessible)
{
    QDBusArgument fields;
    fields.beginStructure();
    fields << connection.baseService() << QDBusObjectPath(pathOf(accessible));
    fields.endStructure();
    return QVariant::fromValue(fields);
}

QRect onScreen(QAccessibleInterface *accessible)
{
    return Places(accessible, Coordinates::Screen).onDevice(accessible->rect());
}

// The child whose extents hold a point of the screen, as Qt's own childAt() finds one, but
// by the extents given in device pixels.
QAccessibleInterface *childAt(QAccessibleInterface *accessible, const QPoint &point)
{
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *child = accessible->child(i);
        if (child && child->isValid() && !child->state().invisible
            && onScreen(child).contains(point))
            return child;
    }
    return nullptr;
}

QAccessibleInterface *innermostAt(QAccessibleInterface *accessible, const QPoint &point)
{
    QAccessibleInterface *found = nullptr;
    for (QAccessibleInterface *child = childAt(accessible, point); child;
         child = childAt(child, point))
        found = child;
    return found;
}

// Each character's rectangle once, of those the text has; for the entry, one layout.
QRectF rangeRect(QAccessibleInterface *accessible, int start, int end)
{
    if (const auto *entry = dynamic_cast<const GuessEditAccessible *>(accessible))
        return entry->rangeRect(start, end);
    QAccessibleTextInterface *text = accessible->textInterface();
    QRect united;
    for (int offset = std::max(0, start); offset < std::min(end, text->characterCount()); ++offset)
        united |= text->characterRect(offset);
    return united;
}

QRectF characterPlace(QAccessibleInterface *accessible, int offset)
{
    if (const auto *entry = dynamic_cast<const GuessEditAccessible *>(accessible))
        return entry->characterPlace(offset);
    return accessible->textInterface()->characterRect(offset);
}

// The character whose extents hold a point of the screen. Qt's text finds one from the
// unscaled point; where that point was rounded across a character's edge, the character
// beside it is the one drawn there, or, past either end of the text, the one at that end.
int offsetAt(QAccessibleInterface *accessible, const QPoint &point)
{
    QAccessibleTextInterface *text = accessible->textInterface();
    const Places places(accessible, Coordinates::Screen);
    const int found = text->offsetAtPoint(places.unscaled(point));
    const int last = text->characterCount() - 1;
    const std::array<int, 3> beside
        = found < 0 ? std::array { 0, last, last } : std::array { found, found - 1, found + 1 };
    for (const int offset : beside) {
        if (offset >= 0 && offset < text->characterCount()
            && places.inText(characterPlace(accessible, offset)).contains(point))
            return offset;
    }
    return found;
}

// Asked for in a call: a coordinate type AT-SPI has.
std::optional<Coordinates> coordinatesOf(const QVariant &argument)
{
    const uint kind = argument.toUInt();
    if (kind > uint(Coordinates::Parent))
        return std::nullopt;
    return Coordinates(kind);
}

using Answer = std::optional<QDBusMessage>;

QDBusMessage refused(const QDBusMessage &message, const QString &error, const QString &text)
{
    return message.createErrorReply(error, text);
}

QDBusMessage noCoordinates(const QDBusMessage &message)
{
    return refused(message, InvalidArgs,
                   QStringLiteral("The coordinate type is none of screen (0), window (1) and "
                                  "parent (2)"));
}

Answer component(const QDBusMessage &message, QAccessibleInterface *accessible,
                 const QDBusConnection &connection)
{
    const QString &member = message.member();
    const QVariantList arguments = message.arguments();
    if (member == u"GetSize") {
        const QRect place = onScreen(accessible);
        return message.createReply(QVariantList { place.width(), place.height() });
    }
    const bool atPoint = member == u"Contains" || member == u"GetAccessibleAtPoint";
    if (!atPoint && member != u"GetExtents" && member != u"GetPosition")
        return std::nullopt;
    const std::optional<Coordinates> coordinates = coordinatesOf(arguments.last());
    if (!coordinates)
        return noCoordinates(message);
    const Places places(accessible, *coordinates);
    if (!atPoint) {
        const QRect place = places.onDevice(accessible->rect());
        if (member == u"GetExtents")
            return message.createReply(structure(place));
        return message.createReply(QVariantList { place.x(), place.y() });
    }
    const QPoint point = places.onScreen(arguments.at(0).toInt(), arguments.at(1).toInt());
    if (member == u"Contains")
        return message.createReply(onScreen(accessible).contains(point));
    return message.createReply(reference(connection, innermostAt(accessible, point)));
}

Answer text(const QDBusMessage &message, QAccessibleInterface *accessible)
{
    QAccessibleTextInterface *text = accessible->textInterface();
    const QString &member = message.member();
    const QVariantList arguments = message.arguments();
    if (!text)
        return std::nullopt;
    // Qt's bridge leaves the caller waiting where it has no answer.
    if (member == u"GetBoundedRanges")
        return refused(message, NotSupported,
                       QStringLiteral("The text gives no ranges bounded by a rectangle"));
    if (member != u"GetCharacterExtents" && member != u"GetRangeExtents"
        && member != u"GetOffsetAtPoint")
        return std::nullopt;
    const std::optional<Coordinates> coordinates = coordinatesOf(arguments.last());
    if (!coordinates)
        return noCoordinates(message);
    const Places places(accessible, *coordinates);
    const int first = arguments.at(0).toInt();
    if (member == u"GetCharacterExtents")
        return message.createReply(rectangle(places.inText(characterPlace(accessible, first))));
    const int second = arguments.at(1).toInt();
    if (member == u"GetRangeExtents") {
        const int end = second == TextEnd ? text->characterCount() : second;
        return message.createReply(rectangle(places.inText(rangeRect(accessible, first, end))));
    }
    return message.createReply(offsetAt(accessible, places.onScreen(first, second)));
}

// Qt's bridge lengthens the text to the length given, with whatever memory holds, or
// fails to where it is long.
Answer editableText(const QDBusMessage &message, QAccessibleInterface *accessible)
{
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    if (!editable || message.member() != u"InsertText")
        return std::nullopt;
    const QVariantList arguments = message.arguments();
    const QString text = arguments.at(1).toString();
    const qsizetype length = std::clamp<qsizetype>(arguments.at(2).toInt(), 0, text.size());
    editable->insertText(arguments.at(0).toInt(), text.first(length));
    return message.createReply(true);
}

// Qt's bridge reads the value of a property's Set, a third argument this method has not.
Answer value(const QDBusMessage &message, QAccessibleInterface *accessible)
{
    QAccessibleValueInterface *value = accessible->valueInterface();
    if (!value || message.member() != u"SetCurrentValue")
        return std::nullopt;
    value->setCurrentValue(message.arguments().at(0).toDouble());
    return message.createReply();
}

Answer image(const QDBusMessage &message, QAccessibleInterface *accessible)
{
    QAccessibleImageInterface *image = accessible->imageInterface();
    if (!image)
        return std::nullopt;
    const QRectF unscaled(image->imagePosition(), image->imageSize());
    if (message.member() == u"GetImageSize") {
        const QRect place = Places(accessible, Coordinates::Screen).onDevice(unscaled);
        return message.createReply(QVariantList { place.width(), place.height() });
    }
    const std::optional<Coordinates> coordinates = coordinatesOf(message.arguments().value(0));
    if (!coordinates)
        return noCoordinates(message);
    const QRect place = Places(accessible, *coordinates).onDevice(unscaled);
    if (message.member() == u"GetImageExtents")
        return message.createReply(structure(place));
    return message.createReply(QVariantList { place.x(), place.y() });
}

// What the guard answers itself, and the arguments it reads for it.
struct Answered
{
    const QString *interface;
    const char *member;
    const char *arguments;
};

const Answered AnsweredHere[] = {
    { &ComponentInterface, "GetExtents", "u" },
    { &ComponentInterface, "GetPosition", "u" },
    { &ComponentInterface, "GetSize", "" },
    { &ComponentInterface, "Contains", "iiu" },
    { &ComponentInterface, "GetAccessibleAtPoint", "iiu" },
    { &TextInterface, "GetCharacterExtents", "iu" },
    { &TextInterface, "GetRangeExtents", "iiu" },
    { &TextInterface, "GetOffsetAtPoint", "iiu" },
    { &TextInterface, "GetBoundedRanges", "iiiiuuu" },
    { &EditableTextInterface, "InsertText", "isi" },
    { &ValueInterface, "SetCurrentValue", "d" },
    { &ImageInterface, "GetImageExtents", "u" },
    { &ImageInterface, "GetImagePosition", "u" },
    { &ImageInterface, "GetImageSize", "" },
};

// Whether the guard answers a call itself: only with the arguments it reads, whatever Qt's
// bridge declares.
bool answersHere(const QDBusMessage &message)
{
    for (const Answered &answered : AnsweredHere) {
        if (message.interface()
                != *answered.interface || message.member() != QLatin1StringView(answered.member))
            continue;
        if (message.signature() == QLatin1StringView(answered.arguments))
            return true;
        qCDebug(lcTrefomat).noquote()
            << QStringLiteral("The accessibility bus guard found %1.%2 declared with (%3), "
                              "where it answers for (%4); it leaves the call to Qt's bridge")
                   .arg(message.interface(), message.member(), message.signature(),
                        QLatin1StringView(answered.arguments));
        return false;
    }
    return false;
}

Answer answered(const QDBusMessage &message, QAccessibleInterface *accessible,
                const QDBusConnection &connection)
{
    if (!answersHere(message))
        return std::nullopt;
    const QString &interface = message.interface();
    if (interface == ComponentInterface)
        return component(message, accessible, connection);
    if (interface == TextInterface)
        return text(message, accessible);
    if (interface == EditableTextInterface)
        return editableText(message, accessible);
    if (interface == ValueInterface)
        return value(message, accessible);
    if (interface == ImageInterface)
        return image(message, accessible);
    return std::nullopt;
}

// A property's Get or Set, which Qt's bridge answers as the method of the property's
// interface that its name gives, whatever the name. A property it declares only as that
// method, taking nothing, as Qt 6.8 does AccessibleId, is read as well.
Answer refusedProperty(const QDBusMessage &message, const DeclaredCalls &declared)
{
    if (message.member() == u"GetAll")
        return refused(message, NotSupported,
                       QStringLiteral("All properties at once are not given; get each"));
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.at(0).toString();
    const QString property = arguments.at(1).toString();
    const bool isGet = message.member() == u"Get";
    if (isGet ? declared.canRead(interface, property) : declared.canWrite(interface, property))
        return std::nullopt;
    if (isGet && declared.arguments(interface, QStringLiteral("Get") + property) == QString())
        return std::nullopt;
    return refused(
        message, InvalidArgs,
        QStringLiteral("%1 has no property %2 that can be %3")
            .arg(interface, property, isGet ? QStringLiteral("read") : QStringLiteral("written")));
}

// A call its object does not declare, or whose arguments are not those declared.
Answer refusedCall(const QDBusMessage &message, const DeclaredCalls &declared)
{
    const QString &interface = message.interface();
    const QString &member = message.member();
    if (interface.isEmpty()) {
        if (member == u"Introspect" && message.signature().isEmpty())
            return std::nullopt;
        return refused(message, UnknownMethod,
                       QStringLiteral("The call of %1 names no interface").arg(member));
    }
    if (!declared.hasInterface(interface))
        return refused(message, UnknownInterface,
                       QStringLiteral("The object has no interface %1").arg(interface));
    const std::optional<QString> arguments = declared.arguments(interface, member);
    if (!arguments)
        return refused(message, UnknownMethod,
                       QStringLiteral("%1 has no method %2").arg(interface, member));
    if (message.signature() != *arguments)
        return refused(message, InvalidArgs,
                       QStringLiteral("%1.%2 takes (%3), not (%4)")
                           .arg(interface, member, *arguments, message.signature()));
    if (interface == PropertiesInterface)
        return refusedProperty(message, declared);
    return std::nullopt;
}

} // namespace

AccessibilityBusGuard::AccessibilityBusGuard(QObject *parent)
    : QDBusVirtualObject(parent)
{
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &AccessibilityBusGuard::stepIn, Qt::QueuedConnection);
}

AccessibilityBusGuard::~AccessibilityBusGuard()
{
    QAccessible::removeActivationObserver(this);
}

// Told before the bridge has put itself on the bus: it does so on the same call.
void AccessibilityBusGuard::accessibilityActiveChanged(bool active)
{
    if (active)
        QMetaObject::invokeMethod(this, &AccessibilityBusGuard::stepIn, Qt::QueuedConnection);
}

void AccessibilityBusGuard::stepIn()
{
    QDBusConnection bus(BusConnectionName);
    if (!bus.isConnected()) {
        qCDebug(lcTrefomat) << "The accessibility bus guard found no bus connection named"
                            << BusConnectionName << "from Qt's bridge; it stays out";
        return;
    }
    takeAnyCall(bus);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(ObjectsPath));
    if (bridge == this)
        return;
    if (!bridge) {
        qCDebug(lcTrefomat) << "The accessibility bus guard found no bridge of Qt's at"
                            << ObjectsPath << "; it stays out";
        return;
    }
    m_bridge = bridge;
    bus.unregisterObject(ObjectsPath);
    bus.registerVirtualObject(ObjectsPath, this, QDBusConnection::SubPath);
}

QString AccessibilityBusGuard::introspect(const QString &path) const
{
    if (!m_bridge)
        return {};
    QString introspection = m_bridge->introspect(path);
    QAccessibleInterface *accessible = accessibleAt(path);
    if (accessible && accessible->imageInterface())
        introspection += ImageIntrospection;
    return introspection;
}

const DeclaredCalls &AccessibilityBusGuard::declaredAt(const QString &path) const
{
    const QString introspection = introspect(path);
    auto found = m_declared.find(introspection);
    if (found == m_declared.end()) {
        found = m_declared.insert(introspection, DeclaredCalls(introspection));
        // Served by Qt's bridge, and asked for by AT-SPI's own library, but not declared.
        found->declareMethod(AccessibleInterface, QStringLiteral("GetInterfaces"), QString());
        if (found->arguments(AccessibleInterface, QStringLiteral("GetRole")) != QString())
            qCDebug(lcTrefomat) << "The accessibility bus guard found no GetRole() of"
                                   " org.a11y.atspi.Accessible in what Qt's bridge declares at"
                                << path << "; it refuses what is not declared there";
    }
    return *found;
}

bool AccessibilityBusGuard::handleMessage(const QDBusMessage &message,
                                          const QDBusConnection &connection)
{
    if (!m_bridge)
        return false;
    QAccessibleInterface *accessible = accessibleAt(message.path());
    if (!accessible)
        return m_bridge->handleMessage(message, connection);
    Answer answer = refusedCall(message, declaredAt(message.path()));
    if (answer)
        qCDebug(lcTrefomat).noquote()
            << QStringLiteral("The accessibility bus guard refused %1.%2(%3) at %4: %5")
                   .arg(message.interface(), message.member(), message.signature(), message.path(),
                        answer->errorMessage());
    else
        answer = answered(message, accessible, connection);
    if (!answer)
        return m_bridge->handleMessage(message, connection);
    connection.send(*answer);
    return true;
}

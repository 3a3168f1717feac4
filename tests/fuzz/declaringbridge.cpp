/*
 * Plays the accessible objects on the bus without doing any of the work a call asks for. A message
 * enters at handleMessage, its path is turned into a live accessible object, and its interface,
 * member and signature are looked up in one constant table. The introspection XML is written from
 * the same table, so a row changed there changes both what is declared and what is accepted. Which
 * rows apply to an object depends on the capabilities it reports at that moment; nothing is kept
 * between calls.
 */
#include "declaringbridge.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdlib>

namespace {

// One row of the table below, saying how a member may be called or accessed.
struct Declared
{
    const char *interface;
    // A method, or a property, whose arguments are then "r" where it can only be read and
    // "w" where it can be written too.
    const char *member;
    // For a method, its D-Bus signature: "iiu" is two signed integers and an unsigned one. Each
    // type used here is a single character, which introspect relies on when it splits the
    // signature.
    const char *arguments;
    // Keeps a property apart from a method in the lookup, so neither can be reached by the other's
    // kind of call.
    bool isProperty = false;
};

const char *const Accessible = "org.a11y.atspi.Accessible";
const char *const Component = "org.a11y.atspi.Component";
const char *const Text = "org.a11y.atspi.Text";
const char *const EditableText = "org.a11y.atspi.EditableText";
const char *const Action = "org.a11y.atspi.Action";
const char *const Value = "org.a11y.atspi.Value";
const char *const Application = "org.a11y.atspi.Application";

// What Qt 6.4 and 6.8 declare, and serve, of the interfaces the game's objects have.
const Declared Calls[] = {
    { Accessible, "Name", "r", true },
    { Accessible, "Description", "r", true },
    { Accessible, "Parent", "r", true },
    { Accessible, "ChildCount", "r", true },
    { Accessible, "GetChildAtIndex", "i" },
    { Accessible, "GetChildren", "" },
    { Accessible, "GetIndexInParent", "" },
    { Accessible, "GetRelationSet", "" },
    { Accessible, "GetRole", "" },
    { Accessible, "GetRoleName", "" },
    { Accessible, "GetLocalizedRoleName", "" },
    { Accessible, "GetState", "" },
    { Accessible, "GetAttributes", "" },
    { Accessible, "GetApplication", "" },
    { Accessible, "GetInterfaces", "" },
    { Component, "Contains", "iiu" },
    { Component, "GetAccessibleAtPoint", "iiu" },
    { Component, "GetExtents", "u" },
    { Component, "GetPosition", "u" },
    { Component, "GetSize", "" },
    { Component, "GetLayer", "" },
    { Component, "GetMDIZOrder", "" },
    { Component, "GrabFocus", "" },
    { Component, "GetAlpha", "" },
    { Component, "SetExtents", "iiiiu" },
    { Component, "SetPosition", "iiu" },
    { Component, "SetSize", "ii" },
    { Text, "CharacterCount", "r", true },
    { Text, "CaretOffset", "r", true },
    { Text, "GetText", "ii" },
    { Text, "SetCaretOffset", "i" },
    { Text, "GetTextBeforeOffset", "iu" },
    { Text, "GetTextAtOffset", "iu" },
    { Text, "GetTextAfterOffset", "iu" },
    { Text, "GetCharacterAtOffset", "i" },
    { Text, "GetAttributeValue", "is" },
    { Text, "GetAttributes", "i" },
    { Text, "GetDefaultAttributes", "" },
    { Text, "GetCharacterExtents", "iu" },
    { Text, "GetOffsetAtPoint", "iiu" },
    { Text, "GetNSelections", "" },
    { Text, "GetSelection", "i" },
    { Text, "AddSelection", "ii" },
    { Text, "RemoveSelection", "i" },
    { Text, "SetSelection", "iii" },
    { Text, "GetRangeExtents", "iiu" },
    { Text, "GetBoundedRanges", "iiiiuuu" },
    { Text, "GetAttributeRun", "ib" },
    { Text, "GetDefaultAttributeSet", "" },
    { EditableText, "SetTextContents", "s" },
    { EditableText, "InsertText", "isi" },
    { EditableText, "CopyText", "ii" },
    { EditableText, "CutText", "ii" },
    { EditableText, "DeleteText", "ii" },
    { EditableText, "PasteText", "i" },
    { Action, "NActions", "r", true },
    { Action, "GetDescription", "i" },
    { Action, "GetName", "i" },
    { Action, "GetKeyBinding", "i" },
    { Action, "GetActions", "" },
    { Action, "DoAction", "i" },
    { Value, "MinimumValue", "r", true },
    { Value, "MaximumValue", "r", true },
    { Value, "MinimumIncrement", "r", true },
    { Value, "CurrentValue", "w", true },
    { Value, "SetCurrentValue", "d" },
    { Application, "ToolkitName", "r", true },
    { Application, "Version", "r", true },
    { Application, "Id", "w", true },
    { Application, "GetLocale", "u" },
    { Application, "GetApplicationBusAddress", "" },
};

// Finds the object by the last part of the path, read as the unique id that Qt gave it: a path
// ending in "/2147483650" looks up that number. A last part that is no number is looked up as 0.
QAccessibleInterface *accessibleAt(const QString &path)
{
    // The application object is addressed by this fixed name instead of by an id.
    if (path.endsWith(u"/root"))
        return QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *accessible
        = QAccessible::accessibleInterface(path.section(u'/', -1).toUInt());
    // An interface can still be registered after its object has gone; it then counts as no object.
    return accessible && accessible->isValid() ? accessible : nullptr;
}

// The interfaces Qt's bridge gives an object.
bool has(QAccessibleInterface *accessible, QLatin1StringView interface)
{
    const bool isApplication = accessible->role() == QAccessible::Application;
    if (interface == QLatin1StringView(Accessible))
        return true;
    if (interface == QLatin1StringView(Component))
        return !isApplication;
    if (interface == QLatin1StringView(Text))
        return accessible->textInterface();
    if (interface == QLatin1StringView(EditableText))
        return accessible->editableTextInterface();
    // A value alone is enough for Action, even where the object has no action interface.
    if (interface == QLatin1StringView(Action))
        return accessible->actionInterface() || accessible->valueInterface();
    if (interface == QLatin1StringView(Value))
        return accessible->valueInterface();
    // Only Application is left here, because callers pass nothing but the seven names above. A new
    // interface needs its own test before this line.
    return isApplication;
}

// Finds the row for a member that this object really has, or null. The pointer leads into the
// constant table, so it stays valid.
const Declared *declared(QAccessibleInterface *accessible, const QString &interface,
                         const QString &member, bool isProperty)
{
    for (const Declared &call : Calls) {
        if (interface == QLatin1StringView(call.interface)
            && member == QLatin1StringView(call.member) && call.isProperty == isProperty
            && has(accessible, QLatin1StringView(call.interface)))
            return &call;
    }
    return nullptr;
}

// Accepts a direct method call only with exactly the declared signature: GetText passes with "ii",
// not with "i" or "iu". Access through Properties is judged by the property named in the
// arguments.
bool isDeclared(QAccessibleInterface *accessible, const QDBusMessage &message)
{
    const QString &member = message.member();
    if (message.interface() != u"org.freedesktop.DBus.Properties") {
        const Declared *call = declared(accessible, message.interface(), member, false);
        return call && message.signature() == QLatin1StringView(call->arguments);
    }
    const QVariantList arguments = message.arguments();
    const bool isGet = member == u"Get" && message.signature() == u"ss";
    // GetAll and other members end here. Checking the signature first also guarantees the two
    // strings that are read below.
    if (!isGet && !(member == u"Set" && message.signature() == u"ssv"))
        return false;
    const QString interface = arguments.at(0).toString();
    const Declared *property = declared(accessible, interface, arguments.at(1).toString(), true);
    // Qt's bridge reads a property as the method that gets it, which may take nothing.
    const Declared *getter = declared(accessible, interface,
                                      QStringLiteral("Get") + arguments.at(1).toString(), false);
    // Reading "Role" is accepted because GetRole takes no arguments; "ChildAtIndex" is not, as
    // GetChildAtIndex needs an index.
    if (isGet && getter && !*getter->arguments)
        return true;
    // Any declared property can be read, but only a "w" one set: CurrentValue can, ChildCount
    // cannot. The type of the new value is not looked at.
    return property && (isGet || *property->arguments == 'w');
}

} // namespace

// Builds the XML for one object, leaving out interfaces it does not have; a path without a live
// object gives an empty string.
QString DeclaringBridge::introspect(const QString &path) const
{
    QAccessibleInterface *accessible = accessibleAt(path);
    if (!accessible)
        return {};
    QString introspection;
    for (const char *interface :
         { Accessible, Component, Text, EditableText, Action, Value, Application }) {
        if (!has(accessible, QLatin1StringView(interface)))
            continue;
        introspection += QStringLiteral("<interface name='%1'>").arg(QLatin1StringView(interface));
        for (const Declared &call : Calls) {
            if (QLatin1StringView(call.interface) != QLatin1StringView(interface))
                continue;
            if (call.isProperty) {
                introspection += QStringLiteral("<property name='%1' type='s' access='%2'/>")
                                     .arg(QLatin1StringView(call.member),
                                          *call.arguments == 'w' ? QStringLiteral("readwrite")
                                                                 : QStringLiteral("read"));
                continue;
            }
            introspection
                += QStringLiteral("<method name='%1'>").arg(QLatin1StringView(call.member));
            // One argument per character, so "isi" becomes an integer, a string and an integer.
            for (const char *type = call.arguments; *type; ++type)
                introspection
                    += QStringLiteral("<arg direction='in' type='%1'/>").arg(QChar(*type));
            // The boolean result matches the reply handleMessage sends.
            introspection += QStringLiteral("<arg direction='out' type='b'/></method>");
        }
        introspection += QStringLiteral("</interface>");
    }
    return introspection;
}

// Returning false hands the message back to QtDBus; true means it has been answered here.
bool DeclaringBridge::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    QAccessibleInterface *accessible = accessibleAt(message.path());
    if (!accessible)
        return false;
    // Left to QtDBus, which asks introspect() for what to answer.
    if ((message.interface() == u"org.freedesktop.DBus.Introspectable"
         || message.interface().isEmpty())
        && message.member() == u"Introspect" && message.signature().isEmpty())
        return false;
    // GetBoundedRanges ends the run even with its declared arguments, although the table lists it
    // and introspect shows it. Aborting makes the fuzzer keep the input that led here.
    if (!isDeclared(accessible, message) || message.member() == u"GetBoundedRanges")
        std::abort();
    // The same reply serves methods, reads and writes, since the caller checks only that an answer
    // comes.
    connection.send(message.createReply(true));
    return true;
}

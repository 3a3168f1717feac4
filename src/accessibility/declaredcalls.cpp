/*
 * Reads an object's introspection XML into a table of its interfaces, their methods and their
 * properties. The constructor fills the table once, first from StandardMethods, then from what
 * read() finds. The const lookups only search it and never add an entry, so asking for an unknown
 * name changes nothing.
 */
#include "declaredcalls.h"

#include <QXmlStreamReader>
#include <optional>

namespace {

// What QtDBus itself declares, and answers, for every object it carries.
struct StandardMethod
{
    const char *interface;
    const char *method;
    const char *arguments;
};

constexpr StandardMethod StandardMethods[] = {
    { "org.freedesktop.DBus.Properties", "Get", "ss" },
    { "org.freedesktop.DBus.Properties", "Set", "ssv" },
    { "org.freedesktop.DBus.Properties", "GetAll", "s" },
    { "org.freedesktop.DBus.Introspectable", "Introspect", "" },
    { "org.freedesktop.DBus.Peer", "Ping", "" },
    { "org.freedesktop.DBus.Peer", "GetMachineId", "" },
};

} // namespace

DeclaredCalls::DeclaredCalls(const QString &introspection)
{
    for (const StandardMethod &standard : StandardMethods)
        declareMethod(QLatin1StringView(standard.interface), QLatin1StringView(standard.method),
                      QLatin1StringView(standard.arguments));
    read(introspection);
}

// Only the arguments going in count: the out arguments of a method may stand among them.
void DeclaredCalls::read(const QString &introspection)
{
    // Qt's bridge gives the interfaces alone, without the node that holds them.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString interface;
    QString method;
    // atEnd() is also true after a parse error, so broken XML ends the loop and what was read up
    // to there stays.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"interface") {
            interface = attributes.value(QLatin1StringView("name")).toString();
            // Creates the entry, so that an interface without members is still found by
            // hasInterface().
            m_interfaces[interface];
        } else if (name == u"method") {
            method = attributes.value(QLatin1StringView("name")).toString();
            // Set back to empty before the arguments are appended: a Get already declared as "ss"
            // comes out as "ss" again, not as "ssss".
            declareMethod(interface, method, QString());
        } else if (name == u"arg" && attributes.value(QLatin1StringView("direction")) != u"out") {
            // Joined in document order: an "i" going in, an "s" going out and another "i" going in
            // give "ii".
            m_interfaces[interface].methods[method] += attributes.value(QLatin1StringView("type"));
        } else if (name == u"property") {
            m_interfaces[interface]
                .writableProperties[attributes.value(QLatin1StringView("name")).toString()]
                = attributes.value(QLatin1StringView("access")).contains(u"write");
        }
    }
}

bool DeclaredCalls::hasInterface(const QString &interface) const
{
    return m_interfaces.contains(interface);
}

// An empty string and no value differ: Ping gives the empty string, an undeclared method nullopt,
// so a caller must test for a value, not for length.
std::optional<QString> DeclaredCalls::arguments(const QString &interface,
                                                const QString &method) const
{
    const auto found = m_interfaces.constFind(interface);
    if (found == m_interfaces.constEnd())
        return std::nullopt;
    const auto declared = found->methods.constFind(method);
    if (declared == found->methods.constEnd())
        return std::nullopt;
    return *declared;
}

bool DeclaredCalls::canRead(const QString &interface, const QString &property) const
{
    const auto found = m_interfaces.constFind(interface);
    return found != m_interfaces.constEnd() && found->writableProperties.contains(property);
}

bool DeclaredCalls::canWrite(const QString &interface, const QString &property) const
{
    const auto found = m_interfaces.constFind(interface);
    // value() gives false for a property that is not declared, so unknown and read-only get the
    // same answer.
    return found != m_interfaces.constEnd() && found->writableProperties.value(property);
}

void DeclaredCalls::declareMethod(const QString &interface, const QString &method,
                                  const QString &arguments)
{
    m_interfaces[interface].methods.insert(method, arguments);
}

#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The calls an object on the accessibility bus declares: for each of its interfaces, the
// arguments each method takes, as a D-Bus signature, and which properties can be read or
// also written. Read from the introspection Qt's bridge gives of the object, with the
// interfaces every object on a Qt bus connection answers besides.
class DeclaredCalls
{
public:
    explicit DeclaredCalls(const QString &introspection);

    bool hasInterface(const QString &interface) const;
    // The signature of a method's arguments; none where the interface declares no such
    // method.
    std::optional<QString> arguments(const QString &interface, const QString &method) const;
    bool canRead(const QString &interface, const QString &property) const;
    bool canWrite(const QString &interface, const QString &property) const;

    void declareMethod(const QString &interface, const QString &method, const QString &arguments);

private:
    struct Interface
    {
        QHash<QString, QString> methods;
        QHash<QString, bool> writableProperties;
    };

    void read(const QString &introspection);

    QHash<QString, Interface> m_interfaces;
};

#pragma once

#include <QDBusVirtualObject>

// Stands for Qt's bridge to the accessibility bus: declares the AT-SPI interfaces of each
// object as Qt's bridge does, with the arguments AT-SPI gives their methods, and answers a
// call only where it is one of them, with the arguments declared. Any other call that
// reaches it is one the guard in front of it should have refused, and ends the run.
class DeclaringBridge : public QDBusVirtualObject
{
public:
    using QDBusVirtualObject::QDBusVirtualObject;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
};

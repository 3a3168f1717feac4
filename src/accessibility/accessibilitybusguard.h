#pragma once

#include "declaredcalls.h"

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>

// Stands between the accessibility bus and Qt's bridge to it, for what the bridge does
// wrong or at a cost without bound, and passes everything else on.
// - Arguments: the bridge reads a call's arguments without looking at how many came, or of
//   which type, and a call with too few ends the program. Here every call is held against
//   what its object declares: an interface it has, a method of it, the arguments that
//   method takes and, through Properties, a property it has. Anything else is answered
//   with an error before the bridge sees it.
// - Places: the bridge reports them in Qt's unscaled pixels, so that at any scale but 1 a
//   magnifier looks in the wrong place. Here every place, and every point asked about, is
//   in the screen's own pixels, as drawn; a point is found in the places given, so that
//   whatever lies inside an object's extents is in it, and a character's.
// - A range's extents: the bridge asks characterRect() once for every offset in the
//   range, whatever the range, up to 2^32 times for offsets it was given. Here they come
//   from the text, clamped to it, in one layout where the text is the entry's.
// - The size of a call: Qt's bus library reads no more from the bus, ever, once a call
//   of 63 MiB or more has come in (it means to start again when the call is done, but
//   from the wrong thread). The bus connection here takes any call the bus can carry.
// Qt makes its bridge when assistive technology first turns up; this steps in then.
//
// What of Qt's is relied on here is none of its API. Checked on Qt 6.4 (Debian 12) and
// Qt 6.8 (Debian 13); tests/window/atspi_hostile_calls.py fails, naming it, where it no
// longer holds, and the log category trefomat says which part was not found:
// - Qt's bridge keeps its connection to the accessibility bus under the name "a11y" and
//   answers for every accessible object as one QDBusVirtualObject registered, with its
//   sub-paths, at /org/a11y/atspi/accessible; its introspect() gives the AT-SPI
//   interfaces of the object at a path, as the bridge itself answers for them.
// - QDBusConnection::internalPointer() is libdbus's DBusConnection, and libdbus-1.so.3
//   is loaded with QtDBus, so that dbus_connection_set_max_received_size() can be called.
// Where either is not so, the guard stays out and Qt's bridge answers unguarded.
class AccessibilityBusGuard : public QDBusVirtualObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    explicit AccessibilityBusGuard(QObject *parent);
    ~AccessibilityBusGuard() override;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
    void accessibilityActiveChanged(bool active) override;

private:
    void stepIn();
    const DeclaredCalls &declaredAt(const QString &path) const;

    QPointer<QDBusVirtualObject> m_bridge;
    // By the introspection they are read from: few objects differ in their interfaces.
    mutable QHash<QString, DeclaredCalls> m_declared;
};

#pragma once

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>

// Stands between the accessibility bus and Qt's bridge to it, for what the bridge does
// wrong or at a cost without bound, and passes everything else on.
// - Places: the bridge reports them in Qt's unscaled pixels, so that at any scale but 1 a
//   magnifier looks in the wrong place. Here every place, and every point asked about, is
//   in the screen's own pixels, as drawn.
// - A range's extents: the bridge asks characterRect() once for every offset in the
//   range, whatever the range, up to 2^32 times for offsets it was given. Here they come
//   from the text, clamped to it, in one layout where the text is the entry's.
// - The size of a call: Qt's bus library reads no more from the bus, ever, once a call
//   of 63 MiB or more has come in (it means to start again when the call is done, but
//   from the wrong thread). The bus connection here takes any call the bus can carry.
// Qt makes its bridge when assistive technology first turns up; this steps in then.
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

    QPointer<QDBusVirtualObject> m_bridge;
};

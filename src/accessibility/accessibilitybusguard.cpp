#include "accessibilitybusguard.h"

#include "devicepixels.h"
#include "guesseditaccessible.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QWindow>

#include <dlfcn.h>

#include <optional>

namespace {

// Where Qt's bridge answers for every accessible object, and the connection it answers on.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString ApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString NoObjectPath = QStringLiteral("/org/a11y/atspi/null");
const QString BusConnectionName = QStringLiteral("a11y");
const QString ComponentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString TextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString ImageInterface = QStringLiteral("org.a11y.atspi.Image");
// The largest message the bus library reads is 128 MiB; with room for one more of them
// being read while one is handled.
constexpr long ReceivedAtMost = 2L * 128 * 1024 * 1024;
// AT-SPI's end of the text.
constexpr int TextEnd = -1;

// AT-SPI's kinds of coordinates: on the screen, in the window, in the parent.
enum class Coordinates : uint { Screen = 0, Window = 1, Parent = 2 };

// Qt's bus library is loaded already; the call that lifts its limit is not in Qt's API.
void takeAnyCall(const QDBusConnection &bus)
{
    void *library = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using SetMaxReceivedSize = void (*)(void *, long);
    auto setMaxReceivedSize = reinterpret_cast<SetMaxReceivedSize>(
        dlsym(library, "dbus_connection_set_max_received_size"));
    if (setMaxReceivedSize && bus.internalPointer())
        setMaxReceivedSize(bus.internalPointer(), ReceivedAtMost);
    dlclose(library);
}

// The object a path of Qt's bridge names: the last part is its id.
QAccessibleInterface *accessibleAt(const QString &path)
{
    bool isNumber = false;
    const QAccessible::Id id = path.section(u'/', -1).toUInt(&isNumber);
    return isNumber ? QAccessible::accessibleInterface(id) : nullptr;
}

QString pathOf(QAccessibleInterface *accessible)
{
    if (!accessible || !accessible->isValid())
        return NoObjectPath;
    if (accessible->role() == QAccessible::Application)
        return ApplicationPath;
    return ObjectsPath + u'/' + QString::number(QAccessible::uniqueId(accessible));
}

// One accessible object's places in device pixels, in the coordinates a call asks for.
class Places
{
public:
    Places(QAccessibleInterface *accessible, uint coordinates)
        : m_accessible(accessible)
        , m_window(accessible->window())
        , m_coordinates(Coordinates(coordinates))
    {
    }

    QRect onDevice(const QRectF &unscaled) const
    {
        if (unscaled.isNull())
            return {};
        return toDevicePixels(unscaled, m_window).translated(-origin());
    }

    // A point asked about, in Qt's unscaled screen coordinates.
    QPoint unscaled(int x, int y) const
    {
        return fromDevicePixels(QPointF(QPoint(x, y) + origin()), m_window).toPoint();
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

// The innermost object at a point, as Qt's bridge finds it.
QAccessibleInterface *innermostAt(QAccessibleInterface *accessible, const QPoint &point)
{
    QAccessibleInterface *found = nullptr;
    for (QAccessibleInterface *child = accessible->childAt(point.x(), point.y()); child;
         child = child->childAt(point.x(), point.y()))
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

std::optional<QVariantList> component(const QString &member, const QVariantList &arguments,
                                      QAccessibleInterface *accessible,
                                      const QDBusConnection &connection)
{
    if (member == u"GetExtents" && arguments.size() == 1) {
        const Places places(accessible, arguments.at(0).toUInt());
        return QVariantList { structure(places.onDevice(accessible->rect())) };
    }
    if (member == u"GetPosition" && arguments.size() == 1) {
        const QRect place
            = Places(accessible, arguments.at(0).toUInt()).onDevice(accessible->rect());
        return QVariantList { place.x(), place.y() };
    }
    if (member == u"GetSize" && arguments.isEmpty()) {
        const QRect place = Places(accessible, 0).onDevice(accessible->rect());
        return QVariantList { place.width(), place.height() };
    }
    if ((member == u"Contains" || member == u"GetAccessibleAtPoint") && arguments.size() == 3) {
        const Places places(accessible, arguments.at(2).toUInt());
        const QPoint point = places.unscaled(arguments.at(0).toInt(), arguments.at(1).toInt());
        if (member == u"Contains")
            return QVariantList { accessible->rect().contains(point) };
        return QVariantList { reference(connection, innermostAt(accessible, point)) };
    }
    return std::nullopt;
}

std::optional<QVariantList> text(const QString &member, const QVariantList &arguments,
                                 QAccessibleInterface *accessible)
{
    QAccessibleTextInterface *text = accessible->textInterface();
    if (!text)
        return std::nullopt;
    if (member == u"GetCharacterExtents" && arguments.size() == 2) {
        const Places places(accessible, arguments.at(1).toUInt());
        return rectangle(places.onDevice(characterPlace(accessible, arguments.at(0).toInt())));
    }
    if (member == u"GetRangeExtents" && arguments.size() == 3) {
        const int start = arguments.at(0).toInt();
        const int end
            = arguments.at(1).toInt() == TextEnd ? text->characterCount() : arguments.at(1).toInt();
        const Places places(accessible, arguments.at(2).toUInt());
        return rectangle(places.onDevice(rangeRect(accessible, start, end)));
    }
    if (member == u"GetOffsetAtPoint" && arguments.size() == 3) {
        const Places places(accessible, arguments.at(2).toUInt());
        return QVariantList { text->offsetAtPoint(
            places.unscaled(arguments.at(0).toInt(), arguments.at(1).toInt())) };
    }
    return std::nullopt;
}

std::optional<QVariantList> image(const QString &member, const QVariantList &arguments,
                                  QAccessibleInterface *accessible)
{
    QAccessibleImageInterface *image = accessible->imageInterface();
    if (!image)
        return std::nullopt;
    const QRectF unscaled(image->imagePosition(), image->imageSize());
    if (member == u"GetImageExtents" && arguments.size() == 1)
        return QVariantList { structure(
            Places(accessible, arguments.at(0).toUInt()).onDevice(unscaled)) };
    if (member == u"GetImagePosition" && arguments.size() == 1) {
        const QRect place = Places(accessible, arguments.at(0).toUInt()).onDevice(unscaled);
        return QVariantList { place.x(), place.y() };
    }
    if (member == u"GetImageSize" && arguments.isEmpty()) {
        const QRect place = Places(accessible, 0).onDevice(unscaled);
        return QVariantList { place.width(), place.height() };
    }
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
    if (!bus.isConnected())
        return;
    takeAnyCall(bus);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(ObjectsPath));
    if (!bridge || bridge == this)
        return;
    m_bridge = bridge;
    bus.unregisterObject(ObjectsPath);
    bus.registerVirtualObject(ObjectsPath, this, QDBusConnection::SubPath);
}

QString AccessibilityBusGuard::introspect(const QString &path) const
{
    return m_bridge ? m_bridge->introspect(path) : QString();
}

bool AccessibilityBusGuard::handleMessage(const QDBusMessage &message,
                                          const QDBusConnection &connection)
{
    if (QAccessibleInterface *accessible = accessibleAt(message.path())) {
        std::optional<QVariantList> answer;
        const QString &interface = message.interface();
        if (interface == ComponentInterface)
            answer = component(message.member(), message.arguments(), accessible, connection);
        else if (interface == TextInterface)
            answer = text(message.member(), message.arguments(), accessible);
        else if (interface == ImageInterface)
            answer = image(message.member(), message.arguments(), accessible);
        if (answer) {
            connection.send(message.createReply(*answer));
            return true;
        }
    }
    return m_bridge && m_bridge->handleMessage(message, connection);
}

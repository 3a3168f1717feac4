#include "accessibility/accessibilitybusguard.h"
#include "accessibility/controlaccessibility.h"
#include "widgets/guessedit.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QTest>
#include <QWidget>

#include <climits>
#include <optional>

// The guard on a bus of the test's own, at QT_SCALE_FACTOR=2, as assistive technology calls
// the window through it: each place in the screen's pixels, each range bounded by the text,
// and all else passed on to Qt's bridge.
class TestAccessibilityBusGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void passesOnWhatItDoesNotAnswer();
    void placesInTheScreensPixels_data();
    void placesInTheScreensPixels();
    void findsWhatIsAtAPointOfTheScreen();
    void placesAnyRangeOnTheField_data();
    void placesAnyRangeOnTheField();

private:
    QDBusMessage call(const QString &path, const QString &interface, const QString &member,
                      const QVariantList &arguments);
    QString pathOf(QObject *object) const;

    QDBusServer *m_server = nullptr;
    std::optional<QDBusConnection> m_client;
    QWidget *m_window = nullptr;
    GuessEdit *m_entry = nullptr;
};

namespace {

const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
// AT-SPI's kinds of coordinates.
constexpr uint OnScreen = 0;
constexpr uint InWindow = 1;
constexpr uint InParent = 2;

// Stands for Qt's bridge: answers every call with its own name.
class Bridge : public QDBusVirtualObject
{
public:
    using QDBusVirtualObject::QDBusVirtualObject;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        connection.send(message.createReply(QStringLiteral("bridge")));
        return true;
    }
};

QRect rectFrom(const QVariant &structure)
{
    const auto fields = structure.value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    fields.beginStructure();
    fields >> x >> y >> width >> height;
    fields.endStructure();
    return { x, y, width, height };
}

QRect rectFrom(const QVariantList &fields)
{
    return { fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2).toInt(),
             fields.at(3).toInt() };
}

} // namespace

void TestAccessibilityBusGuard::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    installControlAccessibility();
    m_server = new QDBusServer(this);
    QVERIFY(m_server->isConnected());
    // The guard steps in on the connection Qt's bridge names a11y; the test calls from the
    // other end.
    QDBusConnection bridged
        = QDBusConnection::connectToPeer(m_server->address(), QStringLiteral("a11y"));
    QTRY_VERIFY(bridged.isConnected());
    connect(m_server, &QDBusServer::newConnection, this,
            [this](const QDBusConnection &client) { m_client = client; });
    QTRY_VERIFY(m_client.has_value());
    QVERIFY(bridged.registerVirtualObject(ObjectsPath, new Bridge(this), QDBusConnection::SubPath));
    auto *guard = qApp->findChild<AccessibilityBusGuard *>();
    QVERIFY(guard);
    guard->accessibilityActiveChanged(true);
    QTRY_COMPARE(bridged.objectRegisteredAt(ObjectsPath), guard);

    m_window = new QWidget;
    m_window->setGeometry(100, 50, 304, 125);
    m_entry = new GuessEdit(QStringLiteral("0"), m_window);
    m_entry->setGeometry(112, 56, 28, 21);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAccessibilityBusGuard::cleanupTestCase()
{
    delete m_window;
    QDBusConnection::disconnectFromPeer(QStringLiteral("a11y"));
}

QDBusMessage TestAccessibilityBusGuard::call(const QString &path, const QString &interface,
                                             const QString &member, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QString(), path, interface, member);
    message.setArguments(arguments);
    return m_client->call(message, QDBus::BlockWithGui);
}

QString TestAccessibilityBusGuard::pathOf(QObject *object) const
{
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object));
    return ObjectsPath + u'/' + QString::number(id);
}

void TestAccessibilityBusGuard::passesOnWhatItDoesNotAnswer()
{
    const QDBusMessage reply = call(pathOf(m_entry), QStringLiteral("org.a11y.atspi.Accessible"),
                                    QStringLiteral("GetRole"), {});
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("bridge"));
}

void TestAccessibilityBusGuard::placesInTheScreensPixels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<uint>("coordinates");
    QTest::addColumn<QRect>("place");

    QTest::newRow("window, on the screen") << "window" << OnScreen << QRect(200, 100, 608, 250);
    QTest::newRow("window, in the window") << "window" << InWindow << QRect(0, 0, 608, 250);
    QTest::newRow("entry, on the screen") << "entry" << OnScreen << QRect(424, 212, 56, 42);
    QTest::newRow("entry, in the window") << "entry" << InWindow << QRect(224, 112, 56, 42);
    QTest::newRow("entry, in its parent") << "entry" << InParent << QRect(224, 112, 56, 42);
}

void TestAccessibilityBusGuard::placesInTheScreensPixels()
{
    QFETCH(QString, control);
    QFETCH(uint, coordinates);
    QFETCH(QRect, place);

    const QString path = pathOf(control == u"window" ? static_cast<QObject *>(m_window) : m_entry);
    const QString component = QStringLiteral("org.a11y.atspi.Component");
    const QDBusMessage extents
        = call(path, component, QStringLiteral("GetExtents"), { QVariant::fromValue(coordinates) });
    QCOMPARE(rectFrom(extents.arguments().value(0)), place);
    const QDBusMessage position = call(path, component, QStringLiteral("GetPosition"),
                                       { QVariant::fromValue(coordinates) });
    QCOMPARE(position.arguments(), QVariantList({ place.x(), place.y() }));
    const QDBusMessage size = call(path, component, QStringLiteral("GetSize"), {});
    QCOMPARE(size.arguments(), QVariantList({ place.width(), place.height() }));
    const QDBusMessage contains
        = call(path, component, QStringLiteral("Contains"),
               { place.right() - 1, place.bottom() - 1, QVariant::fromValue(coordinates) });
    QCOMPARE(contains.arguments().value(0).toBool(), true);
}

// The entry's first character, where a click at the centre of its place finds it.
void TestAccessibilityBusGuard::findsWhatIsAtAPointOfTheScreen()
{
    const QString text = QStringLiteral("org.a11y.atspi.Text");
    const QDBusMessage character
        = call(pathOf(m_entry), text, QStringLiteral("GetCharacterExtents"),
               { 0, QVariant::fromValue(OnScreen) });
    const QRect place = rectFrom(character.arguments());
    QVERIFY(QRect(424, 212, 56, 42).contains(place));
    QVERIFY(place.width() > 2 * m_entry->fontMetrics().horizontalAdvance(u'0') - 2);

    const QDBusMessage offset
        = call(pathOf(m_entry), text, QStringLiteral("GetOffsetAtPoint"),
               { place.center().x(), place.center().y(), QVariant::fromValue(OnScreen) });
    QCOMPARE(offset.arguments().value(0).toInt(), 0);

    const QDBusMessage found
        = call(pathOf(m_window), QStringLiteral("org.a11y.atspi.Component"),
               QStringLiteral("GetAccessibleAtPoint"),
               { place.center().x(), place.center().y(), QVariant::fromValue(OnScreen) });
    const auto reference = found.arguments().value(0).value<QDBusArgument>();
    QString service;
    QDBusObjectPath object;
    reference.beginStructure();
    reference >> service >> object;
    reference.endStructure();
    QCOMPARE(object.path(), pathOf(m_entry));
}

void TestAccessibilityBusGuard::placesAnyRangeOnTheField_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("one digit, all there is") << 1 << INT_MIN << INT_MAX;
    QTest::newRow("one digit, to the end") << 1 << 0 << -1;
    QTest::newRow("a million digits, all there is") << 1000000 << INT_MIN << INT_MAX;
    QTest::newRow("a million digits, to the end") << 1000000 << 0 << -1;
    QTest::newRow("a million digits, backwards") << 1000000 << INT_MAX << INT_MIN;
}

// Answered at once, whatever the range, and on the field where any of it is placed.
void TestAccessibilityBusGuard::placesAnyRangeOnTheField()
{
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(int, end);

    m_entry->setText(QString(length, u'7'));
    const QDBusMessage range
        = call(pathOf(m_entry), QStringLiteral("org.a11y.atspi.Text"),
               QStringLiteral("GetRangeExtents"), { start, end, QVariant::fromValue(OnScreen) });
    QCOMPARE(range.type(), QDBusMessage::ReplyMessage);
    const QRect place = rectFrom(range.arguments());
    if (start < end || end == -1)
        QVERIFY(QRect(424, 212, 56, 42).intersects(place));
    else
        QVERIFY(place.isEmpty());
    m_entry->setText(QStringLiteral("0"));
}

QTEST_MAIN(TestAccessibilityBusGuard)
#include "tst_accessibilitybusguard.moc"

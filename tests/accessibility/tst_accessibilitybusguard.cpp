/*
 * Sets up a private bus inside one process: a server, a connection named a11y with a Bridge
 * registered on it, and the client end that call() sends from. Bridge answers every call that
 * reaches it with the word bridge, so the answer tells whether the guard dealt with a call itself
 * or passed it on. initTestCase puts the guard in front of the Bridge and shows one window with
 * three controls; the tests share these, so a test that changes a control has to put it back.
 * Where a test has a _data function, Qt Test runs it once for each row that function adds.
 */
#include "accessibility/accessibilitybusguard.h"
#include "accessibility/controlaccessibility.h"
#include "widgets/guessedit.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <climits>
#include <optional>
#include <utility>

// The guard on a bus of the test's own, at QT_SCALE_FACTOR=2, as assistive technology calls
// the window through it: each place in the screen's pixels, each range bounded by the text,
// and all else passed on to Qt's bridge.
class TestAccessibilityBusGuard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name: this one runs once before the tests, cleanupTestCase once
    // after them, and a slot ending in _data supplies the rows for its namesake. The tests
    // themselves run in the order declared here.
    void initTestCase();
    void cleanupTestCase();
    void passesOnWhatItDoesNotAnswer();
    void placesInTheScreensPixels_data();
    void placesInTheScreensPixels();
    void findsWhatIsAtAPointOfTheScreen();
    void placesAnyRangeOnTheField_data();
    void placesAnyRangeOnTheField();
    void refusesWhatItsObjectDoesNotDeclare_data();
    void refusesWhatItsObjectDoesNotDeclare();
    void passesOnWhatItsObjectDeclares_data();
    void passesOnWhatItsObjectDeclares();
    void findsNothingFarOff_data();
    void findsNothingFarOff();
    void containsEveryPointOfItsExtents_data();
    void containsEveryPointOfItsExtents();
    void findsEachCharacterWhereItIsPlaced();
    void leavesToTheBridgeWhatQtDeclaresOtherwise();

private:
    // Sends one method call from the client end and waits for its reply or error. The type of each
    // QVariant decides the D-Bus type sent, so coordinates have to go in as uint.
    QDBusMessage call(const QString &path, const QString &interface, const QString &member,
                      const QVariantList &arguments);
    // The object path ends in the accessible interface's numeric id, which Bridge::introspect
    // reads back to find the object.
    QString pathOf(QObject *object) const;
    QString pathNamed(const QString &name) const;

    // Belongs to the test object through its parent, so it outlives the connections made to it.
    QDBusServer *m_server = nullptr;
    // Empty until the server reports the connection from the other end; optional because
    // QDBusConnection has no default constructor.
    std::optional<QDBusConnection> m_client;
    // Has no parent and owns the three controls below, so cleanupTestCase deletes just this one.
    QWidget *m_window = nullptr;
    GuessEdit *m_entry = nullptr;
    // Long enough for several characters side by side.
    GuessEdit *m_wide = nullptr;
    QWidget *m_button = nullptr;
};

namespace {

// The root under which accessible objects have their paths: the last part is an object's id, or
// the word root for the application.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
// AT-SPI's kinds of coordinates.
constexpr uint OnScreen = 0;
constexpr uint InWindow = 1;
// The highest kind of coordinates the rows accept; the refusing rows use 3 as the first value past
// it.
constexpr uint InParent = 2;

const QString Component = QStringLiteral("org.a11y.atspi.Component");
const QString Text = QStringLiteral("org.a11y.atspi.Text");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString InvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// What Qt's bridge declares of the interfaces the test calls, as AT-SPI has them.
const QString AccessibleDeclared
    = QStringLiteral("<interface name='org.a11y.atspi.Accessible'>"
                     "<property name='Name' type='s' access='read'/>"
                     "<method name='GetRole'><arg direction='out' type='u'/></method>"
                     "<method name='GetChildAtIndex'><arg direction='in' type='i'/>"
                     "<arg direction='out' type='(so)'/></method>"
                     "</interface>");
// The input types are what the refusing rows vary. Contains, for example, takes int32, int32 and
// uint32, so the rows send it nothing, two values, doubles and four values. The tag that opens
// GetPosition has to stay spelled exactly as it is, since Bridge::introspect searches for that
// text to change a button's declaration.
const QString ComponentDeclared = QStringLiteral(
    "<interface name='org.a11y.atspi.Component'>"
    "<method name='Contains'><arg direction='in' type='i'/><arg direction='in' type='i'/>"
    "<arg direction='in' type='u'/><arg direction='out' type='b'/></method>"
    "<method name='GetAccessibleAtPoint'><arg direction='in' type='i'/>"
    "<arg direction='in' type='i'/><arg direction='in' type='u'/></method>"
    "<method name='GetExtents'><arg direction='in' type='u'/></method>"
    "<method name='GetPosition'><arg direction='in' type='u'/></method>"
    "<method name='GetSize'/>"
    "</interface>");
// GetCharacterExtents lists its four outputs between its two inputs, so the inputs have to be told
// by their direction and not by their position: what a caller sends is an int32 and a uint32.
const QString TextDeclared = QStringLiteral(
    "<interface name='org.a11y.atspi.Text'>"
    "<method name='GetCharacterExtents'><arg direction='in' type='i'/>"
    "<arg direction='out' type='i'/><arg direction='out' type='i'/>"
    "<arg direction='out' type='i'/><arg direction='out' type='i'/>"
    "<arg direction='in' type='u'/></method>"
    "<method name='GetRangeExtents'><arg direction='in' type='i'/><arg direction='in' type='i'/>"
    "<arg direction='in' type='u'/></method>"
    "<method name='GetOffsetAtPoint'><arg direction='in' type='i'/><arg direction='in' type='i'/>"
    "<arg direction='in' type='u'/></method>"
    "<method name='GetBoundedRanges'><arg direction='in' type='i'/><arg direction='in' type='i'/>"
    "<arg direction='in' type='i'/><arg direction='in' type='i'/><arg direction='in' type='u'/>"
    "<arg direction='in' type='u'/><arg direction='in' type='u'/></method>"
    "</interface>");
// Kept apart from the text interface, because an object can have text that is read but not edited;
// each is declared only for objects that have it.
const QString EditableTextDeclared
    = QStringLiteral("<interface name='org.a11y.atspi.EditableText'>"
                     "<method name='SetTextContents'><arg direction='in' type='s'/></method>"
                     "</interface>");

// Stands for Qt's bridge: declares the interfaces each object has, as Qt's does, and
// answers every call with its own name.
class Bridge : public QDBusVirtualObject
{
public:
    using QDBusVirtualObject::QDBusVirtualObject;

    // Builds the description of one object from the accessible interface that is really there, so
    // the declarations follow the window's controls. Every object gets the Accessible interface
    // and all but the application get Component. An object that is not found gets an empty
    // description.
    QString introspect(const QString &path) const override
    {
        // The last part of the path is the id made by pathOf; a part that is no number turns into
        // 0. The application is looked up directly instead, as its path ends in root and carries
        // no id.
        QAccessibleInterface *accessible = path.endsWith(u"/root")
            ? QAccessible::queryAccessibleInterface(qApp)
            : QAccessible::accessibleInterface(path.section(u'/', -1).toUInt());
        if (!accessible)
            return {};
        // The constants are shared by all objects, so the pieces are joined in a copy.
        QString declared = AccessibleDeclared;
        // A button's position, as a later Qt might declare it, other than AT-SPI does.
        if (accessible->role() == QAccessible::Button)
            declared += QString(ComponentDeclared)
                            .replace(QStringLiteral("<method name='GetPosition'>"),
                                     QStringLiteral("<method name='GetPosition'>"
                                                    "<arg direction='in' type='u'/>"));
        else if (accessible->role() != QAccessible::Application)
            declared += ComponentDeclared;
        // A push button has neither of these two, which is what the row for SetTextContents on a
        // button relies on.
        if (accessible->textInterface())
            declared += TextDeclared;
        if (accessible->editableTextInterface())
            declared += EditableTextDeclared;
        return declared;
    }

    // Returning true tells Qt D-Bus that the message has been dealt with. The arguments are not
    // looked at, so a bad call that got this far would still be answered with bridge, and a test
    // expecting an error would fail.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        connection.send(message.createReply(QStringLiteral("bridge")));
        return true;
    }
};

// Reads a rectangle that came as one D-Bus structure of four integers, as GetExtents answers.
QRect rectFrom(const QVariant &structure)
{
    // The const matters: QDBusArgument has beginStructure() twice, and the const one reads while
    // the other starts writing.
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

// Reads a rectangle that came as four separate arguments, as the character and range extents do.
// The list has to hold all four, since at() does not allow an index past the end; an error reply
// would not have them.
QRect rectFrom(const QVariantList &fields)
{
    return { fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2).toInt(),
             fields.at(3).toInt() };
}

} // namespace

// The order of the steps counts: the guard is installed, both ends are connected, the Bridge is
// registered, and only then is the guard told that accessibility is active. The window comes last,
// so its controls are made with the guard already in place.
void TestAccessibilityBusGuard::initTestCase()
{
    // Comes before the first control, as in the program itself, and before the guard is looked up
    // among the application's children.
    installControlAccessibility();
    m_server = new QDBusServer(this);
    QVERIFY(m_server->isConnected());
    // The guard steps in on the connection Qt's bridge names a11y; the test calls from the
    // other end, told of before it connects.
    connect(m_server, &QDBusServer::newConnection, this,
            [this](const QDBusConnection &client) { m_client = client; });
    QDBusConnection bridged
        = QDBusConnection::connectToPeer(m_server->address(), QStringLiteral("a11y"));
    // Both ends report through the event loop, which the QTRY macros keep running while they wait;
    // a plain QVERIFY could look too early.
    QTRY_VERIFY(bridged.isConnected());
    QTRY_VERIFY(m_client.has_value());
    // SubPath gives the Bridge every path below the root as well, so a single object answers for
    // the window, its controls and the application.
    QVERIFY(bridged.registerVirtualObject(ObjectsPath, new Bridge(this), QDBusConnection::SubPath));
    auto *guard = qApp->findChild<AccessibilityBusGuard *>();
    QVERIFY(guard);
    // Called directly, as no assistive technology is running to cause it. From the next line on,
    // the guard has to hold the path that the Bridge held until now, so later calls meet the guard
    // first.
    guard->accessibilityActiveChanged(true);
    QTRY_COMPARE(bridged.objectRegisteredAt(ObjectsPath), guard);

    // The expected places in the tests are these numbers doubled. The entry, at 112, 56 in a
    // window at 100, 50, lies at 212, 106 and so at 424, 212 in the screen's pixels. Moving or
    // resizing the window or the entry means changing those rows too.
    m_window = new QWidget;
    m_window->setGeometry(100, 50, 304, 125);
    m_entry = new GuessEdit(QStringLiteral("0"), m_window);
    m_entry->setGeometry(112, 56, 28, 21);
    m_wide = new GuessEdit(QStringLiteral("0123456789"), m_window);
    m_wide->setGeometry(16, 90, 150, 21);
    m_button = new QPushButton(QStringLiteral("Konec hry"), m_window);
    m_button->setGeometry(185, 89, 73, 19);
    m_window->show();
    // Places on the screen are asked for from here on, so the window has to be there first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAccessibilityBusGuard::cleanupTestCase()
{
    // Takes the three controls with it, while the connection is still open; the server and the
    // Bridge go later, with the test object.
    delete m_window;
    QDBusConnection::disconnectFromPeer(QStringLiteral("a11y"));
}

QDBusMessage TestAccessibilityBusGuard::call(const QString &path, const QString &interface,
                                             const QString &member, const QVariantList &arguments)
{
    // The service name stays empty because the two ends are joined directly, with no bus daemon
    // between them to route by name.
    QDBusMessage message = QDBusMessage::createMethodCall(QString(), path, interface, member);
    message.setArguments(arguments);
    // init() has waited for the client before any test calls.
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
    return m_client->call(message, QDBus::BlockWithGui);
}

// Turns the short names in the rows into paths. The rows are built from plain text, so the widgets
// are looked up only when a row runs. Any name not listed here, entry among them, gives the entry.
QString TestAccessibilityBusGuard::pathNamed(const QString &name) const
{
    if (name == u"application")
        return ObjectsPath + QStringLiteral("/root");
    if (name == u"window")
        return pathOf(m_window);
    if (name == u"button")
        return pathOf(m_button);
    if (name == u"wide")
        return pathOf(m_wide);
    return pathOf(m_entry);
}

QString TestAccessibilityBusGuard::pathOf(QObject *object) const
{
    // Asking for the interface makes it if it does not exist yet, so the path can be had before
    // anything else has asked about the widget.
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object));
    return ObjectsPath + u'/' + QString::number(id);
}

// GetRole has nothing to do with places or ranges, so the answer has to be the Bridge's own word.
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

    // All in device pixels, at two to each of Qt's. The window's 304 by 125 becomes 608 by 250.
    // The entry's 112, 56 inside it becomes 224, 112, and the window's 200, 100 is added for the
    // screen. The entry's parent is the window itself, so its last two rows agree.
    QTest::newRow("window, on the screen") << "window" << OnScreen << QRect(200, 100, 608, 250);
    QTest::newRow("window, in the window") << "window" << InWindow << QRect(0, 0, 608, 250);
    QTest::newRow("entry, on the screen") << "entry" << OnScreen << QRect(424, 212, 56, 42);
    QTest::newRow("entry, in the window") << "entry" << InWindow << QRect(224, 112, 56, 42);
    QTest::newRow("entry, in its parent") << "entry" << InParent << QRect(224, 112, 56, 42);
}

void TestAccessibilityBusGuard::placesInTheScreensPixels()
{
    QFETCH(const QString, control);
    QFETCH(const uint, coordinates);
    QFETCH(const QRect, place);

    // The expected places hold only at a ratio of 2, so a run without the scale factor stops here
    // with a clear reason.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);

    const QString path = pathOf(control == u"window" ? static_cast<QObject *>(m_window) : m_entry);
    const QString component = QStringLiteral("org.a11y.atspi.Component");
    const QDBusMessage extents
        = call(path, component, QStringLiteral("GetExtents"), { QVariant::fromValue(coordinates) });
    QCOMPARE(rectFrom(extents.arguments().value(0)), place);
    const QDBusMessage position = call(path, component, QStringLiteral("GetPosition"),
                                       { QVariant::fromValue(coordinates) });
    // The position comes as two separate integers, unlike the extents, which are one structure.
    QCOMPARE(position.arguments(), QVariantList({ place.x(), place.y() }));
    const QDBusMessage size = call(path, component, QStringLiteral("GetSize"), {});
    QCOMPARE(size.arguments(), QVariantList({ place.width(), place.height() }));
    // A point just inside the far corner. For the window on the screen, right() is 200 + 608 - 1 =
    // 807, so x is 806. Had the guard mixed up Qt's pixels and the screen's, a point this far out
    // would be missed.
    const QDBusMessage contains
        = call(path, component, QStringLiteral("Contains"),
               { place.right() - 1, place.bottom() - 1, QVariant::fromValue(coordinates) });
    QCOMPARE(contains.arguments().value(0).toBool(), true);
}

// The entry's first character, where a click at the centre of its place finds it.
void TestAccessibilityBusGuard::findsWhatIsAtAPointOfTheScreen()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QString text = QStringLiteral("org.a11y.atspi.Text");
    const QDBusMessage character
        = call(pathOf(m_entry), text, QStringLiteral("GetCharacterExtents"),
               { 0, QVariant::fromValue(OnScreen) });
    const QRect place = rectFrom(character.arguments());
    QVERIFY(QRect(424, 212, 56, 42).contains(place));
    // The place should be about twice as wide as the digit's advance in Qt's pixels. The 2 taken
    // off allows for rounding, by one of Qt's pixels; a width left unscaled would still fall short
    // for a digit of ordinary size.
    QVERIFY(place.width() > 2 * m_entry->fontMetrics().horizontalAdvance(u'0') - 2);

    const QDBusMessage offset
        = call(pathOf(m_entry), text, QStringLiteral("GetOffsetAtPoint"),
               { place.center().x(), place.center().y(), QVariant::fromValue(OnScreen) });
    QCOMPARE(offset.arguments().value(0).toInt(), 0);

    // Asked of the window, so that the entry has to be found among its children.
    const QDBusMessage found
        = call(pathOf(m_window), QStringLiteral("org.a11y.atspi.Component"),
               QStringLiteral("GetAccessibleAtPoint"),
               { place.center().x(), place.center().y(), QVariant::fromValue(OnScreen) });
    // An object is named by a structure of service and path, and both have to be read in that
    // order, though only the path is compared.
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

    // The ends of the int range stand for offsets far outside the text, and an end of -1 means up
    // to the end of the text. The long texts show whether the work grows with the range: going
    // through it character by character would take a million steps.
    QTest::newRow("one digit, all there is") << 1 << INT_MIN << INT_MAX;
    QTest::newRow("one digit, to the end") << 1 << 0 << -1;
    QTest::newRow("a million digits, all there is") << 1000000 << INT_MIN << INT_MAX;
    QTest::newRow("a million digits, to the end") << 1000000 << 0 << -1;
    QTest::newRow("a million digits, backwards") << 1000000 << INT_MAX << INT_MIN;
}

// Answered at once, whatever the range, and on the field where any of it is placed.
void TestAccessibilityBusGuard::placesAnyRangeOnTheField()
{
    QFETCH(const int, length);
    QFETCH(const int, start);
    QFETCH(const int, end);

    m_entry->setText(QString(length, u'7'));
    const QDBusMessage range
        = call(pathOf(m_entry), QStringLiteral("org.a11y.atspi.Text"),
               QStringLiteral("GetRangeExtents"), { start, end, QVariant::fromValue(OnScreen) });
    QCOMPARE(range.type(), QDBusMessage::ReplyMessage);
    const QRect place = rectFrom(range.arguments());
    // The first four rows go forwards or end at -1, so part of the range must lie on the field.
    // The last runs from INT_MAX down to INT_MIN, covers no character and must have an empty
    // place. Intersecting is enough, as a million digits are far wider than the field.
    if (start < end || end == -1)
        QVERIFY(QRect(424, 212, 56, 42).intersects(place));
    else
        QVERIFY(place.isEmpty());
    // The entry is shared, so it gets back the single digit it was made with.
    m_entry->setText(QStringLiteral("0"));
}

// Each row is wrong in one respect or more, and its error name tells which one decides: the
// arguments, the method, the interface, or a call that is declared but not supported.
void TestAccessibilityBusGuard::refusesWhatItsObjectDoesNotDeclare_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");

    const QVariant window = QVariant::fromValue(InWindow);
    const QString unknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
    const QString unknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
    const QString notSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");
    QTest::newRow("GetExtents()") << "entry" << Component << "GetExtents" << QVariantList()
                                  << InvalidArgs;
    QTest::newRow("GetExtents of a string") << "entry" << Component << "GetExtents"
                                            << QVariantList { QStringLiteral("x") } << InvalidArgs;
    // A plain 0 is sent as int32. Its value would be a valid kind of coordinates, so the refusal
    // is for the type alone.
    QTest::newRow("GetExtents of an int32, not a uint32")
        << "entry" << Component << "GetExtents" << QVariantList { 0 } << InvalidArgs;
    QTest::newRow("GetExtents in coordinates AT-SPI has not")
        << "entry" << Component << "GetExtents" << QVariantList { QVariant::fromValue(3U) }
        << InvalidArgs;
    QTest::newRow("GetPosition()")
        << "window" << Component << "GetPosition" << QVariantList() << InvalidArgs;
    QTest::newRow("GetSize of one")
        << "entry" << Component << "GetSize" << QVariantList { 1 } << InvalidArgs;
    QTest::newRow("Contains()") << "window" << Component << "Contains" << QVariantList()
                                << InvalidArgs;
    QTest::newRow("Contains of two")
        << "window" << Component << "Contains" << QVariantList { 1, 2 } << InvalidArgs;
    // Doubles of this size fit no int, so converting them instead of refusing them would have no
    // meaningful result.
    QTest::newRow("Contains of doubles") << "window" << Component << "Contains"
                                         << QVariantList { 1e300, -1e300, window } << InvalidArgs;
    QTest::newRow("Contains of four") << "window" << Component << "Contains"
                                      << QVariantList { 1, 2, window, window } << InvalidArgs;
    QTest::newRow("GetAccessibleAtPoint()")
        << "window" << Component << "GetAccessibleAtPoint" << QVariantList() << InvalidArgs;
    QTest::newRow("GetAccessibleAtPoint of two")
        << "window" << Component << "GetAccessibleAtPoint" << QVariantList { 1, 2 } << InvalidArgs;
    QTest::newRow("GetCharacterExtents of one")
        << "entry" << Text << "GetCharacterExtents" << QVariantList { 0 } << InvalidArgs;
    QTest::newRow("GetRangeExtents of two")
        << "entry" << Text << "GetRangeExtents" << QVariantList { 0, 1 } << InvalidArgs;
    QTest::newRow("GetOffsetAtPoint of two")
        << "entry" << Text << "GetOffsetAtPoint" << QVariantList { 0, 1 } << InvalidArgs;
    QTest::newRow("GetChildAtIndex()") << "window"
                                       << "org.a11y.atspi.Accessible"
                                       << "GetChildAtIndex" << QVariantList() << InvalidArgs;
    QTest::newRow("Properties.Get of one")
        << "entry" << Properties << "Get"
        << QVariantList { QStringLiteral("org.a11y.atspi.Accessible") } << InvalidArgs;
    // RangeExtents with Get before it is the name of a declared method, but one that takes
    // arguments, so it cannot be read as a property. Role, in the rows that are passed on, differs
    // in that GetRole takes none.
    QTest::newRow("Properties.Get of a method's name")
        << "entry" << Properties << "Get" << QVariantList { Text, QStringLiteral("RangeExtents") }
        << InvalidArgs;
    // The three arguments are of the right number and types, so what is left to refuse is writing
    // to a property whose access is declared as read.
    QTest::newRow("Properties.Set of a property only read")
        << "entry" << Properties << "Set"
        << QVariantList { QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name"),
                          QVariant::fromValue(QDBusVariant(QStringLiteral("x"))) }
        << InvalidArgs;
    QTest::newRow("Properties.GetAll()")
        << "entry" << Properties << "GetAll" << QVariantList() << InvalidArgs;
    // Well formed, and for an interface the application does declare, so the expected error is
    // NotSupported and not InvalidArgs as in the row before.
    QTest::newRow("Properties.GetAll")
        << "application" << Properties << "GetAll"
        << QVariantList { QStringLiteral("org.a11y.atspi.Accessible") } << notSupported;
    // Wrong twice over: the button has no such interface, and the argument is missing. The error
    // expected is the one for the interface, so that has to be decided before the arguments. The
    // next row does the same with the application, which has no Component.
    QTest::newRow("SetTextContents() on a button")
        << "button"
        << "org.a11y.atspi.EditableText"
        << "SetTextContents" << QVariantList() << unknownInterface;
    QTest::newRow("GetExtents() on the application")
        << "application" << Component << "GetExtents" << QVariantList() << unknownInterface;
    QTest::newRow("a method no interface has")
        << "entry" << Component << "Frobnicate" << QVariantList() << unknownMethod;
    QTest::newRow("a method without its interface")
        << "entry"
        << ""
        << "GetExtents" << QVariantList { window } << unknownMethod;
    // Four int32 and three uint32, just as TextDeclared has them, so the call is refused for what
    // it asks and not for its form.
    QTest::newRow("GetBoundedRanges")
        << "entry" << Text << "GetBoundedRanges"
        << QVariantList { 0, 0, 1000, 1000, window, window, window } << notSupported;
}

// Answered with an error, before Qt's bridge could read what did not come.
void TestAccessibilityBusGuard::refusesWhatItsObjectDoesNotDeclare()
{
    QFETCH(const QString, object);
    QFETCH(const QString, interface);
    QFETCH(const QString, member);
    QFETCH(const QVariantList, arguments);
    QFETCH(const QString, error);

    const QDBusMessage reply = call(pathNamed(object), interface, member, arguments);
    // The Bridge sends no errors, so an error here means that the call was stopped before it. The
    // name is checked as well, since a call refused for another reason would be an error too.
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
}

// The counterpart of the refusing rows: calls that fit the declarations and that the guard does
// not answer itself have to get through unchanged in effect, on the application as well as on the
// controls.
void TestAccessibilityBusGuard::passesOnWhatItsObjectDeclares_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");

    const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
    QTest::newRow("GetRole()") << "entry" << accessible << "GetRole" << QVariantList();
    QTest::newRow("GetChildAtIndex(0)")
        << "window" << accessible << "GetChildAtIndex" << QVariantList { 0 };
    QTest::newRow("GetRole() of the application")
        << "application" << accessible << "GetRole" << QVariantList();
    // AccessibleDeclared has no property named Role, only the method GetRole. The read still has
    // to go through, as the method takes no arguments and so serves as the getter.
    QTest::newRow("Properties.Get of what is declared only as its getter")
        << "entry" << Properties << "Get" << QVariantList { accessible, QStringLiteral("Role") };
    QTest::newRow("Properties.Get of the name")
        << "entry" << Properties << "Get" << QVariantList { accessible, QStringLiteral("Name") };
    QTest::newRow("SetTextContents of the entry")
        << "entry"
        << "org.a11y.atspi.EditableText"
        << "SetTextContents" << QVariantList { QStringLiteral("0") };
}

void TestAccessibilityBusGuard::passesOnWhatItsObjectDeclares()
{
    QFETCH(const QString, object);
    QFETCH(const QString, interface);
    QFETCH(const QString, member);
    QFETCH(const QVariantList, arguments);

    const QDBusMessage reply = call(pathNamed(object), interface, member, arguments);
    // An error reply carries its message text as first argument, which would not equal bridge, so
    // this one comparison covers errors too.
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("bridge"));
}

void TestAccessibilityBusGuard::findsNothingFarOff_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<uint>("coordinates");
    QTest::addColumn<QVariant>("answer");

    // The three ways of saying nothing: false for Contains, the null object's path for
    // GetAccessibleAtPoint, and -1 for an offset.
    const QVariant no = false;
    const QVariant noObject = QStringLiteral("/org/a11y/atspi/null");
    const QVariant noOffset = -1;
    // Three kinds of coordinates, four extreme points and four questions make 48 rows. Each kind
    // takes its own way to an object's place: adding the window's 200 pixels to INT_MAX, for
    // example, would already leave the range of an int.
    for (const uint coordinates : { OnScreen, InWindow, InParent }) {
        const QByteArray in = QByteArray::number(coordinates);
        for (const auto &[x, y] :
             { std::pair { INT_MIN, INT_MAX }, std::pair { INT_MAX, INT_MIN },
               std::pair { INT_MAX, INT_MAX }, std::pair { INT_MIN, INT_MIN } }) {
            // Puts the coordinates and the point into the row's name, which keeps the names
            // distinct and lets a failure be read without counting rows.
            const QByteArray at
                = in + " at " + QByteArray::number(x) + ", " + QByteArray::number(y);
            QTest::newRow("window contains, " + at)
                << "window" << Component << "Contains" << x << y << coordinates << no;
            QTest::newRow("entry contains, " + at)
                << "entry" << Component << "Contains" << x << y << coordinates << no;
            QTest::newRow("object in the window, " + at)
                << "window" << Component << "GetAccessibleAtPoint" << x << y << coordinates
                << noObject;
            QTest::newRow("offset in the entry, " + at)
                << "entry" << Text << "GetOffsetAtPoint" << x << y << coordinates << noOffset;
        }
    }
}

// Points at the ends of the coordinates' range, in any coordinates: in nothing, and
// without an overflow on the way there.
void TestAccessibilityBusGuard::findsNothingFarOff()
{
    QFETCH(const QString, object);
    QFETCH(const QString, interface);
    QFETCH(const QString, member);
    QFETCH(const int, x);
    QFETCH(const int, y);
    QFETCH(const uint, coordinates);
    QFETCH(const QVariant, answer);

    const QDBusMessage reply
        = call(pathNamed(object), interface, member, { x, y, QVariant::fromValue(coordinates) });
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QVariant got = reply.arguments().value(0);
    // A structure arrives still packed in a QDBusArgument, while a bool or an int is already a
    // plain value. Only the answer about an object is a structure, so this picks the way to
    // compare without another column.
    if (got.canConvert<QDBusArgument>()) {
        const auto fields = got.value<QDBusArgument>();
        QString service;
        QDBusObjectPath path;
        fields.beginStructure();
        fields >> service >> path;
        fields.endStructure();
        QCOMPARE(path.path(), answer.toString());
    } else {
        QCOMPARE(got, answer);
    }
}

void TestAccessibilityBusGuard::containsEveryPointOfItsExtents_data()
{
    QTest::addColumn<QString>("object");

    QTest::newRow("window") << "window";
    QTest::newRow("entry") << "entry";
    QTest::newRow("button") << "button";
}

// At the scale the test runs at: every corner of an object's extents, and the middle of
// every edge, is in the object and finds it in the window; a pixel beyond each edge is not.
void TestAccessibilityBusGuard::containsEveryPointOfItsExtents()
{
    QFETCH(const QString, object);

    const QString path = pathNamed(object);
    const QDBusMessage extents
        = call(path, Component, QStringLiteral("GetExtents"), { QVariant::fromValue(OnScreen) });
    const QRect place = rectFrom(extents.arguments().value(0));
    QVERIFY(!place.isEmpty());
    // The edges are the last pixels inside, hence the 1 taken off. For the entry they run from 424
    // to 479 and from 212 to 253, with the middle at 451, 232; the points outside are then 423 and
    // 480 across, 211 and 254 down.
    const int left = place.x();
    const int right = place.x() + place.width() - 1;
    const int top = place.y();
    const int bottom = place.y() + place.height() - 1;
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    // Asks the object itself whether it holds the point, while the next function asks the window
    // what lies there. The two answers have to agree with the extents and with each other.
    const auto contains = [&](int x, int y) {
        return call(path, Component, QStringLiteral("Contains"),
                    { x, y, QVariant::fromValue(OnScreen) })
            .arguments()
            .value(0)
            .toBool();
    };
    const auto found = [&](int x, int y) {
        const QDBusMessage reply
            = call(pathOf(m_window), Component, QStringLiteral("GetAccessibleAtPoint"),
                   { x, y, QVariant::fromValue(OnScreen) });
        const auto fields = reply.arguments().value(0).value<QDBusArgument>();
        QString service;
        QDBusObjectPath found;
        fields.beginStructure();
        fields >> service >> found;
        fields.endStructure();
        return found.path();
    };
    for (const auto &[x, y] :
         { std::pair { left, top }, std::pair { right, top }, std::pair { left, bottom },
           std::pair { right, bottom }, std::pair { middleX, top }, std::pair { middleX, bottom },
           std::pair { left, middleY }, std::pair { right, middleY } }) {
        QVERIFY2(contains(x, y),
                 qPrintable(QStringLiteral("(%1, %2) in %3").arg(x).arg(y).arg(object)));
        // The search begins at the window, so only its controls are looked up this way; for the
        // window itself Contains is enough.
        if (object != u"window")
            QCOMPARE(found(x, y), path);
    }
    // One pixel of the screen is half of one of Qt's, so rounding a point outward to a whole Qt
    // pixel would wrongly take these in.
    for (const auto &[x, y] : { std::pair { left - 1, middleY }, std::pair { right + 1, middleY },
                                std::pair { middleX, top - 1 }, std::pair { middleX, bottom + 1 } })
        QVERIFY2(!contains(x, y),
                 qPrintable(QStringLiteral("(%1, %2) not in %3").arg(x).arg(y).arg(object)));
}

// At the scale the test runs at: every device pixel of each character's extents, along the
// middle of the line, is that character.
void TestAccessibilityBusGuard::findsEachCharacterWhereItIsPlaced()
{
    const QString path = pathOf(m_wide);
    // The ten digits that the field was made with; no test changes its text, so offset and digit
    // are the same number.
    for (int offset = 0; offset < 10; ++offset) {
        const QRect place = rectFrom(call(path, Text, QStringLiteral("GetCharacterExtents"),
                                          { offset, QVariant::fromValue(OnScreen) })
                                         .arguments());
        // Without this an empty place would let the loop below pass without asking anything.
        QVERIFY(place.width() > 0);
        const int y = place.y() + (place.height() / 2);
        // Stops before x plus width, which is the first pixel of what follows. Since every pixel
        // of a place must give its own offset, two neighbouring characters cannot share one: that
        // pixel would fail for one of them.
        for (int x = place.x(); x < place.x() + place.width(); ++x) {
            const QDBusMessage reply = call(path, Text, QStringLiteral("GetOffsetAtPoint"),
                                            { x, y, QVariant::fromValue(OnScreen) });
            QVERIFY2(reply.arguments().value(0).toInt() == offset,
                     qPrintable(QStringLiteral("(%1, %2) is %3, not %4 of %5")
                                    .arg(x)
                                    .arg(y)
                                    .arg(reply.arguments().value(0).toInt())
                                    .arg(offset)
                                    .arg(QStringLiteral("(%1, %2, %3, %4)")
                                             .arg(place.x())
                                             .arg(place.y())
                                             .arg(place.width())
                                             .arg(place.height()))));
        }
    }
}

// Where Qt's bridge declares a method the guard answers with other arguments, the call is
// the bridge's, and the log says so.
void TestAccessibilityBusGuard::leavesToTheBridgeWhatQtDeclaresOtherwise()
{
    // The message is a debug one, so its category has to be switched on for it to be printed at
    // all.
    QLoggingCategory::setFilterRules(QStringLiteral("trefomat.debug=true"));
    // Serves as a check, not only to keep the log quiet: Qt Test fails the function if the
    // announced message never comes. It has to be announced before the call that causes it.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                             "accessibility bus guard found .*GetPosition.* declared with")));
    // Two unsigned integers, as Bridge::introspect declares GetPosition for a button by adding a
    // second input. The window and the entry keep the declaration with one, so for them the guard
    // goes on answering.
    const QDBusMessage reply
        = call(pathOf(m_button), Component, QStringLiteral("GetPosition"),
               { QVariant::fromValue(OnScreen), QVariant::fromValue(OnScreen) });
    // Put back before the comparison, which leaves the function when it fails and would otherwise
    // leave the debug messages on.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("bridge"));
}

// Makes a QApplication before the tests run, which the widgets, qApp's pixel ratio and the search
// for the guard among its children all need.
QTEST_MAIN(TestAccessibilityBusGuard)
#include "tst_accessibilitybusguard.moc"

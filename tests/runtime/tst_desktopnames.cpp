/*
 * Sets XDG_CURRENT_DESKTOP to one value per row and asks onDesktop about GNOME and KDE each time.
 * The variable holds names separated by colons, and a desktop counts if any of them matches as a
 * whole, whatever its case. The variable belongs to the whole process, so it is removed again
 * after each row.
 */
#include "runtime/desktopnames.h"

#include <QTest>

// The desktop names as desktops write them in XDG_CURRENT_DESKTOP, each against the two
// desktops the game asks about.
class TestDesktopNames : public QObject
{
    Q_OBJECT

private slots:
    void namesTheDesktopAndThoseItIsBuiltOn_data();
    void namesTheDesktopAndThoseItIsBuiltOn();
    void cleanup();
};

void TestDesktopNames::namesTheDesktopAndThoseItIsBuiltOn_data()
{
    // Tells an unset variable from an empty one, which the byte array alone could not. Both must
    // match no desktop.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("desktops");
    QTest::addColumn<bool>("gnome");
    QTest::addColumn<bool>("kde");

    QTest::newRow("GNOME") << true << QByteArray("GNOME") << true << false;
    QTest::newRow("Ubuntu's GNOME") << true << QByteArray("ubuntu:GNOME") << true << false;
    QTest::newRow("GNOME second of three")
        << true << QByteArray("Budgie:GNOME:Extra") << true << false;
    QTest::newRow("GNOME Flashback")
        << true << QByteArray("GNOME-Flashback:GNOME") << true << false;
    QTest::newRow("lower case") << true << QByteArray("gnome") << true << false;
    QTest::newRow("KDE") << true << QByteArray("KDE") << false << true;
    // Whole names are compared: this one begins with GNOME but is a different name. The earlier
    // Flashback row matches through its second entry.
    QTest::newRow("a name that starts like one")
        << true << QByteArray("GNOME-Flashback") << false << false;
    QTest::newRow("XFCE") << true << QByteArray("XFCE") << false << false;
    QTest::newRow("empty") << true << QByteArray() << false << false;
    QTest::newRow("only colons") << true << QByteArray("::") << false << false;
    QTest::newRow("none") << false << QByteArray() << false << false;
}

void TestDesktopNames::namesTheDesktopAndThoseItIsBuiltOn()
{
    QFETCH(const bool, set);
    QFETCH(const QByteArray, desktops);
    QFETCH(const bool, gnome);
    QFETCH(const bool, kde);

    if (set)
        qputenv("XDG_CURRENT_DESKTOP", desktops);
    else
        qunsetenv("XDG_CURRENT_DESKTOP");
    QCOMPARE(onDesktop("GNOME"), gnome);
    QCOMPARE(onDesktop("KDE"), kde);
}

void TestDesktopNames::cleanup()
{
    // Qt Test calls cleanup after every row, also after a failed one, so no value is left for the
    // next.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

QTEST_GUILESS_MAIN(TestDesktopNames)
#include "tst_desktopnames.moc"

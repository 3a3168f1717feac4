/*
 * Writes small configuration files into a temporary folder and compares what kdeSetting,
 * kdeNotificationSetting and kdeTrue make of them with an expected value. Before each data row
 * init empties the folder and points the XDG variables at its user, system and data subfolders;
 * the row's files must be written after that and before the call that reads them. Results are
 * optional texts throughout: no value means that the key is set nowhere, an empty text that it is
 * set to nothing. kdeTrue is fed such optionals directly, without files.
 */
#include "runtime/kdesettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

using OptionalText = std::optional<QString>;
// Lets an optional text be a column of the data tables, which hold their values by meta type.
Q_DECLARE_METATYPE(OptionalText)

// KDE Plasma's settings as its configuration library reads them: the user's file over the
// system's, and a notification event's setting over the one installed with the event.
class TestKdeSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsTheUsersOverTheSystems_data();
    void readsTheUsersOverTheSystems();
    void readsAnEventsOverItsInstalledDefault_data();
    void readsAnEventsOverItsInstalledDefault();
    void readsTrueAndFalseAsPlasmaWritesThem_data();
    void readsTrueAndFalseAsPlasmaWritesThem();
    void passesOverWhatIsNoConfigurationFile_data();
    void passesOverWhatIsNoConfigurationFile();

private:
    void write(const QString &path, const QByteArray &text);

    // One folder serves the whole run: init empties it between rows, and it is removed with the
    // test object.
    QTemporaryDir m_folder;
};

void TestKdeSettings::init()
{
    QVERIFY(m_folder.isValid());
    // removeRecursively takes the folder itself too, so it is made again under the same path.
    // Without this, files would outlive their row: "another group only" expects nothing, but would
    // find VisibleBell=true in the system's file of the row before it.
    QDir(m_folder.path()).removeRecursively();
    QDir().mkpath(m_folder.path());
    qputenv("XDG_CONFIG_HOME", (m_folder.path() + QStringLiteral("/user")).toUtf8());
    // Each list holds a single folder in place of the machine's own, so that configuration
    // installed there does not answer for a row that expects nothing.
    qputenv("XDG_CONFIG_DIRS", (m_folder.path() + QStringLiteral("/system")).toUtf8());
    qputenv("XDG_DATA_DIRS", (m_folder.path() + QStringLiteral("/data")).toUtf8());
}

// The first part of the path picks whose file it is: user, system or data. A QVERIFY that fails
// here returns from write alone; the test counts as failed, but its caller runs on to its own
// comparison.
void TestKdeSettings::write(const QString &path, const QByteArray &text)
{
    const QString full = m_folder.path() + u'/' + path;
    // Opening a file for writing makes no folders, and init leaves the folder without any.
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed, and the text flushed, as it goes out of scope, so the reader finds all
    // of it once write has returned.
    file.write(text);
}

void TestKdeSettings::readsTheUsersOverTheSystems_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<OptionalText>("expected");

    const QByteArray visible("[Bell]\nVisibleBell=true\n");
    QTest::newRow("neither") << QByteArray() << QByteArray() << OptionalText();
    QTest::newRow("the user's") << visible << QByteArray() << OptionalText(QStringLiteral("true"));
    QTest::newRow("the system's") << QByteArray() << visible
                                  << OptionalText(QStringLiteral("true"));
    QTest::newRow("the user's over the system's")
        << QByteArray("[Bell]\nVisibleBell=false\n") << visible
        << OptionalText(QStringLiteral("false"));
    QTest::newRow("another group only")
        << QByteArray("[Other]\nVisibleBell=true\n") << QByteArray() << OptionalText();
    // A group that does not match must not end the search, and the blanks around the equals sign
    // are no part of the key or the value.
    QTest::newRow("the group after another")
        << QByteArray("[Other]\nVisibleBell=false\n[Bell]\nVisibleBell = true\n") << QByteArray()
        << OptionalText(QStringLiteral("true"));
    QTest::newRow("the last line that sets it")
        << QByteArray("[Bell]\nVisibleBell=false\nVisibleBell=true\n") << QByteArray()
        << OptionalText(QStringLiteral("true"));
    QTest::newRow("a key that starts like it")
        << QByteArray("[Bell]\nVisibleBellColor=red\n") << QByteArray() << OptionalText();
    // An empty value still counts as set. The system's file says true here, so a reader that took
    // empty for missing would go on to it and give true.
    QTest::newRow("set empty") << QByteArray("[Bell]\nVisibleBell=\n") << visible
                               << OptionalText(QString());
}

void TestKdeSettings::readsTheUsersOverTheSystems()
{
    QFETCH(const QByteArray, user);
    QFETCH(const QByteArray, system);
    QFETCH(const OptionalText, expected);

    // An empty column means no file at all, so "neither" covers files that do not exist rather
    // than empty ones.
    if (!user.isEmpty())
        write(QStringLiteral("user/kaccessrc"), user);
    if (!system.isEmpty())
        write(QStringLiteral("system/kaccessrc"), system);
    QCOMPARE(kdeSetting(QStringLiteral("kaccessrc"), QStringLiteral("Bell"),
                        QStringLiteral("VisibleBell")),
             expected);
}

void TestKdeSettings::readsAnEventsOverItsInstalledDefault_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("installedIn");
    QTest::addColumn<QByteArray>("installed");
    QTest::addColumn<OptionalText>("expected");

    const QByteArray popup("[Event/beep]\nAction=Popup\n");
    const QByteArray sound("[Event/beep]\nAction=Sound|Popup\n");
    QTest::newRow("nowhere") << QByteArray() << QString() << QByteArray() << OptionalText();
    QTest::newRow("Plasma 6's default") << QByteArray() << QStringLiteral("knotifications6")
                                        << sound << OptionalText(QStringLiteral("Sound|Popup"));
    QTest::newRow("Plasma 5's default") << QByteArray() << QStringLiteral("knotifications5")
                                        << popup << OptionalText(QStringLiteral("Popup"));
    // The user has emptied the action, which must hide the installed Sound|Popup.
    QTest::newRow("the user's over the default")
        << QByteArray("[Event/beep]\nAction=\n") << QStringLiteral("knotifications5") << sound
        << OptionalText(QString());
    QTest::newRow("another event only") << QByteArray("[Event/other]\nAction=Sound\n") << QString()
                                        << QByteArray() << OptionalText();
}

void TestKdeSettings::readsAnEventsOverItsInstalledDefault()
{
    QFETCH(const QByteArray, user);
    QFETCH(const QString, installedIn);
    QFETCH(const QByteArray, installed);
    QFETCH(const OptionalText, expected);

    if (!user.isEmpty())
        write(QStringLiteral("user/plasma_workspace.notifyrc"), user);
    // For Plasma 6's default this gives data/knotifications6/plasma_workspace.notifyrc, a folder
    // in XDG_DATA_DIRS rather than among the configuration.
    if (!installed.isEmpty())
        write(QStringLiteral("data/") + installedIn + QStringLiteral("/plasma_workspace.notifyrc"),
              installed);
    // The event is passed by its bare name, while the files have it under the group Event/beep.
    QCOMPARE(kdeNotificationSetting(QStringLiteral("plasma_workspace"), QStringLiteral("beep"),
                                    QStringLiteral("Action")),
             expected);
}

void TestKdeSettings::readsTrueAndFalseAsPlasmaWritesThem_data()
{
    QTest::addColumn<OptionalText>("setting");
    // What kdeTrue is to give where there is no setting. In each row with a setting it is the
    // opposite of the expected result, so giving the default by mistake fails the row.
    QTest::addColumn<bool>("unset");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << OptionalText(QStringLiteral("true")) << false << true;
    QTest::newRow("True") << OptionalText(QStringLiteral("True")) << false << true;
    QTest::newRow("1") << OptionalText(QStringLiteral("1")) << false << true;
    QTest::newRow("false") << OptionalText(QStringLiteral("false")) << true << false;
    // A text that is neither true nor false reads as false, not as the default.
    QTest::newRow("not a truth value") << OptionalText(QStringLiteral("red")) << true << false;
    QTest::newRow("empty") << OptionalText(QString()) << true << false;
    QTest::newRow("unset, true by default") << OptionalText() << true << true;
    QTest::newRow("unset, false by default") << OptionalText() << false << false;
}

void TestKdeSettings::readsTrueAndFalseAsPlasmaWritesThem()
{
    QFETCH(const OptionalText, setting);
    QFETCH(const bool, unset);
    QFETCH(const bool, expected);

    QCOMPARE(kdeTrue(setting, unset), expected);
}

// The user's file is passed over, and the system's read, where the user's would hang the
// game or fill its memory.
void TestKdeSettings::passesOverWhatIsNoConfigurationFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("/dev/zero") << QStringLiteral("zero");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("1 MiB and one byte") << QStringLiteral("large");
}

void TestKdeSettings::passesOverWhatIsNoConfigurationFile()
{
    QFETCH(const QString, kind);
    // The system's file says true, so the expected true shows that the user's was passed over and
    // the search went on.
    write(QStringLiteral("system/kaccessrc"), "[Bell]\nVisibleBell=true\n");
    const QString user = m_folder.path() + QStringLiteral("/user/kaccessrc");
    QDir().mkpath(QFileInfo(user).path());
    if (kind == u"fifo") {
        // Opening a FIFO to read waits until something opens it to write, and nothing here does.
        QCOMPARE(mkfifo(QFile::encodeName(user).constData(), 0600), 0);
    } else if (kind == u"zero") {
        // The link has the name of an ordinary file but leads to a device whose zeros have no end,
        // so reading to the end would not finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), user));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(user));
    } else {
        QByteArray large("[Bell]\nVisibleBell=false\n");
        // The text before is 25 bytes, so 1048552 fillers make 1048577, one more than 1 MiB. Its
        // VisibleBell=false stands at the very start, so a reader that cut the file off at the
        // limit instead of passing it over would give false.
        large.append(QByteArray((1 << 20) + 1 - large.size(), '#'));
        write(QStringLiteral("user/kaccessrc"), large);
    }
    QCOMPARE(kdeSetting(QStringLiteral("kaccessrc"), QStringLiteral("Bell"),
                        QStringLiteral("VisibleBell")),
             OptionalText(QStringLiteral("true")));
}

QTEST_GUILESS_MAIN(TestKdeSettings)
#include "tst_kdesettings.moc"

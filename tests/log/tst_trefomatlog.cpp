/*
 * Runs a small helper program as a separate process under different logging rules and compares
 * what it writes to standard error, byte for byte. The helper asks for a setting whose schema is
 * not installed, which takes the fallback that is logged. Each row gives the rules and the
 * expected output. The environment is prepared before the process starts, so the rules reach it as
 * they would from a shell.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The game's log as a maintainer turns it on: a line where a fallback is taken, here the
// desktop's settings without their schema, and not a word unless QT_LOGGING_RULES asks.
class TestTrefomatLog : public QObject
{
    Q_OBJECT

private slots:
    void saysAFallbackOnlyWhenAsked_data();
    void saysAFallbackOnlyWhenAsked();
};

void TestTrefomatLog::saysAFallbackOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QByteArray>("said");

    const QByteArray line = "trefomat: No schema org.example.Trefomat.Nowhere is installed; its "
                            "settings read as unset\n";
    QTest::newRow("by default") << QString() << QByteArray();
    QTest::newRow("asked for") << QStringLiteral("trefomat.debug=true") << line;
    // Rules are separated by semicolons and the last one that matches wins, so the line stays off.
    QTest::newRow("asked for and then not")
        << QStringLiteral("trefomat.debug=true;trefomat.debug=false") << QByteArray();
    // Turning on warnings leaves debug messages as they were, and the line is a debug message.
    QTest::newRow("warnings only") << QStringLiteral("trefomat.warning=true") << QByteArray();
    QTest::newRow("another category asked for")
        << QStringLiteral("qt.text.drawing.debug=true") << QByteArray();
}

void TestTrefomatLog::saysAFallbackOnlyWhenAsked()
{
    QFETCH(const QString, rules);
    QFETCH(const QByteArray, said);

    // No logging configuration of the machine's or the user's, and a pattern of the test's.
    const QTemporaryDir noConfiguration;
    // Without a valid directory its path would not keep Qt from finding a logging configuration
    // elsewhere.
    QVERIFY(noConfiguration.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_CONF"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), noConfiguration.path());
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), noConfiguration.path());
    // The pattern fixes the form of the line, category first, so that it can be compared whole.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{category}: %{message}"));
    // Qt may otherwise send messages to the system's log when no terminal is attached, and
    // standard error would stay empty.
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);

    QProcess settings;
    settings.setProcessEnvironment(environment);
    settings.start(QStringLiteral(SCHEMALESS_SETTINGS),
                   { QStringLiteral("org.example.Trefomat.Nowhere") });
    // This also fails if the helper could not be started at all.
    QVERIFY(settings.waitForFinished(60000));
    QCOMPARE(settings.exitStatus(), QProcess::NormalExit);
    // The helper ends with 0 if the setting read as unset, 1 if it had a value and 2 if its
    // argument was missing.
    QCOMPARE(settings.exitCode(), 0);
    QCOMPARE(settings.readAllStandardError(), said);
    QCOMPARE(settings.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTrefomatLog)
#include "tst_trefomatlog.moc"

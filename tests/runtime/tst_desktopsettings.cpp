#include "runtime/desktopcontrast.h"
#include "runtime/desktopsettings.h"
#include "runtime/eventsound.h"
// The headline is read as the QWidget it is, which needs the whole class; the include
// cleaner counts no use of a base class's member.
#include "widgets/autosizelabel.h" // NOLINT(misc-include-cleaner)
#include "window/form1.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <cstdio>

namespace {

// GSettings reads which schemas are installed once a process, so every desktop below is a
// process of its own: this program again, asked to report what the game makes of the
// settings it finds.
constexpr char Probe[] = "--report-the-settings";

bool canberraLoaded()
{
    return dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
}

QString channels(const QColor &colour)
{
    const QRgba64 rgb = colour.rgba64();
    return QStringLiteral("%1 %2 %3").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

// One line for each thing the game takes from the settings. Given a window and a text colour,
// the desktop's palette has them, every other text and background of it black on black, and
// the window's own background and headline colour follow.
int report(int argc, char *argv[])
{
    const QApplication app(argc, argv);
    const bool loadedBefore = canberraLoaded();
    const DesktopSettings sound("org.gnome.desktop.sound");
    std::printf("event sounds %s\n", EventSound::eventSoundsOn(sound) ? "on" : "off");
    std::printf("theme %s\n", EventSound::themeName(sound).constData());
    {
        EventSound bell(QStringLiteral("Trefomat"), QStringLiteral("org.example.Trefomat"));
        bell.play();
    }
    // The player loads libcanberra on its thread before it takes its first sound, and the
    // end of the sound waits for that or leaves the player in the middle of a sound.
    std::printf("bell %s\n", !loadedBefore && canberraLoaded() ? "played" : "silent");
    std::printf("high contrast %s\n", desktopAsksForHighContrast() ? "asked" : "not asked");
    if (argc == 4) {
        QPalette desktop(Qt::black, Qt::black);
        desktop.setColor(QPalette::Window, QColor(QString::fromLatin1(argv[2])));
        desktop.setColor(QPalette::WindowText, QColor(QString::fromLatin1(argv[3])));
        QApplication::setPalette(desktop);
        Form1 form;
        form.open();
        // Where no control lies.
        std::printf("window %s\n", qPrintable(channels(form.grab().toImage().pixelColor(300, 60))));
        std::printf("headline %s\n",
                    qPrintable(channels(form.Label1->palette().color(QPalette::WindowText))));
    }
    return 0;
}

QString key(const QString &name, const QString &type, const QString &value)
{
    return QStringLiteral("<key name=\"%1\" type=\"%2\"><default>%3</default></key>")
        .arg(name, type, value);
}

QString schema(const QString &id, const QStringList &keys)
{
    QString path = QLatin1Char('/') + id + QLatin1Char('/');
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return QStringLiteral("<schema id=\"%1\" path=\"%2\">%3</schema>")
        .arg(id, path, keys.join(QString()));
}

QString sound(const QStringList &keys)
{
    return schema(QStringLiteral("org.gnome.desktop.sound"), keys);
}

QString interface(const QStringList &keys)
{
    return schema(QStringLiteral("org.gnome.desktop.a11y.interface"), keys);
}

// The schemas compiled where GSettings looks for them under a data folder.
bool compiled(const QString &dataFolder, const QStringList &schemas)
{
    const QString folder = dataFolder + QStringLiteral("/glib-2.0/schemas");
    QFile source(folder + QStringLiteral("/test.gschema.xml"));
    if (!QDir().mkpath(folder) || !source.open(QIODevice::WriteOnly))
        return false;
    source.write(
        QStringLiteral("<schemalist>%1</schemalist>").arg(schemas.join(QString())).toUtf8());
    source.close();
    QProcess compiler;
    compiler.setProcessChannelMode(QProcess::ForwardedChannels);
    compiler.start(QStringLiteral(TREFOMAT_GLIB_COMPILE_SCHEMAS), { folder });
    return compiler.waitForFinished(60000) && compiler.exitStatus() == QProcess::NormalExit
        && compiler.exitCode() == 0;
}

} // namespace

class TestDesktopSettings : public QObject
{
    Q_OBJECT

private slots:
    void followsTheDesktopsSettings_data();
    void followsTheDesktopsSettings();
};

void TestDesktopSettings::followsTheDesktopsSettings_data()
{
    QTest::addColumn<QStringList>("schemas");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("reported");

    const QString on = key(QStringLiteral("event-sounds"), QStringLiteral("b"), "true");
    const QString off = key(QStringLiteral("event-sounds"), QStringLiteral("b"), "false");
    const QString ocean = key(QStringLiteral("theme-name"), QStringLiteral("s"), "'ocean'");
    const QString asked = key(QStringLiteral("high-contrast"), QStringLiteral("b"), "true");
    const QStringList defaults { "event sounds on", "theme freedesktop", "bell played",
                                 "high contrast not asked" };
    const QStringList none;

    QTest::newRow("no schema compiled") << QStringList() << none << defaults;
    QTest::newRow("only others' schemas")
        << QStringList { schema(QStringLiteral("org.example.other"), { on }) } << none << defaults;
    QTest::newRow("event sounds on, a theme of the user's")
        << QStringList { sound({ on, ocean }) } << none
        << QStringList { "event sounds on", "theme ocean", "bell played",
                         "high contrast not asked" };
    QTest::newRow("event sounds off") << QStringList { sound({ off, ocean }) } << none
                                      << QStringList { "event sounds off", "theme ocean",
                                                       "bell silent", "high contrast not asked" };
    QTest::newRow("no event-sounds key")
        << QStringList { sound({ ocean }) } << none
        << QStringList { "event sounds on", "theme ocean", "bell played",
                         "high contrast not asked" };
    QTest::newRow("event-sounds a text")
        << QStringList { sound(
               { key(QStringLiteral("event-sounds"), QStringLiteral("s"), "'false'"), ocean }) }
        << none
        << QStringList { "event sounds on", "theme ocean", "bell played",
                         "high contrast not asked" };
    QTest::newRow("no theme-name key") << QStringList { sound({ on }) } << none << defaults;
    QTest::newRow("theme-name a number") << QStringList {
        sound({ on, key(QStringLiteral("theme-name"), QStringLiteral("i"), "3") })
    } << none << defaults;
    QTest::newRow("high contrast asked") << QStringList { interface({ asked }) } << none
                                         << QStringList { "event sounds on", "theme freedesktop",
                                                          "bell played", "high contrast asked" };
    QTest::newRow("high contrast not asked") << QStringList {
        interface({ key(QStringLiteral("high-contrast"), QStringLiteral("b"), "false") })
    } << none << defaults;
    QTest::newRow("no high-contrast key") << QStringList {
        interface({ key(QStringLiteral("gtk-theme"), QStringLiteral("s"), "'HighContrast'") })
    } << none << defaults;
    QTest::newRow("high-contrast a text") << QStringList {
        interface({ key(QStringLiteral("high-contrast"), QStringLiteral("s"), "'true'") })
    } << none << defaults;

    // Asked for high contrast, the window takes the desktop's window colours where they stand
    // 7:1 apart, and black on white below that. The greys stand 7.0001:1 and 6.9997:1 from
    // white, a step of a 16-bit channel apart.
    const QStringList askedFor
        = { "event sounds on", "theme freedesktop", "bell played", "high contrast asked" };
    const QString white = QStringLiteral("65535 65535 65535");
    const QString black = QStringLiteral("0 0 0");
    QTest::newRow("asked, desktop colours at 7:1")
        << QStringList { interface({ asked }) } << QStringList { "#ffffff", "#596459645964" }
        << (askedFor + QStringList { "window " + white, "headline 22884 22884 22884" });
    QTest::newRow("asked, desktop grey a step nearer white")
        << QStringList { interface({ asked }) } << QStringList { "#ffffff", "#596559655965" }
        << (askedFor + QStringList { "window " + white, "headline " + black });
    QTest::newRow("asked, desktop colours at 4.5:1")
        << QStringList { interface({ asked }) } << QStringList { "#000000", "#7a7a7a" }
        << (askedFor + QStringList { "window " + white, "headline " + black });
    QTest::newRow("not asked, desktop colours at 7:1")
        << QStringList { interface(
               { key(QStringLiteral("high-contrast"), QStringLiteral("b"), "false") }) }
        << QStringList { "#ffffff", "#596459645964" }
        << (defaults + QStringList { "window 0 49344 0", "headline " + white });
}

// Each desktop is GNOME, with the schemas given installed for the system and no others but
// one of the user's own, which GSettings looks in first; the user's settings their defaults,
// and a sound server that is not there.
void TestDesktopSettings::followsTheDesktopsSettings()
{
    QFETCH(const QStringList, schemas);
    QFETCH(const QStringList, colours);
    QFETCH(const QStringList, reported);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString system = folder.filePath(QStringLiteral("system"));
    const QString home = folder.filePath(QStringLiteral("home"));
    if (!schemas.isEmpty()) {
        QVERIFY(compiled(system, schemas));
        QVERIFY(compiled(home, { schema(QStringLiteral("org.example.users.own"), {}) }));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GSETTINGS_SCHEMA_DIR"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), system);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home);
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + folder.filePath(QStringLiteral("no-server")));
    // A warning of GLib's, as a key read as the wrong type gives, ends the report.
    environment.insert(QStringLiteral("G_DEBUG"), QStringLiteral("fatal-criticals"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(), QStringList { Probe } + colours);
    QVERIFY(probe.waitForFinished(60000));
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             probe.readAllStandardError().constData());
    const QStringList lines
        = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, reported);
}

int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], Probe) == 0)
        return report(argc, argv);
    const QCoreApplication app(argc, argv);
    TestDesktopSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopsettings.moc"

/*
 * Names files through FONTCONFIG_FILE, runs loadFontConfiguration() on them and then asks
 * fontconfig's current configuration what was loaded and how a family resolves. One test gives a
 * usable file that includes another; the data-driven one gives files that are refused, and one at
 * the size limit that is still taken. The variable and the current configuration belong to the
 * whole process, so a case sets the variable first, loads, and inspects afterwards. The load runs
 * inside stderrOf(), because its complaint has to come back as the return value with nothing
 * printed.
 */
#include "app/fontconfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The game loads fontconfig's configuration itself before Qt starts; what it loads must be
// what fontconfig would, the file FONTCONFIG_FILE names with every rule in it and in the
// files it includes, and nothing that only fontconfig's listing tools read.
class TestFontConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheNamedFileWithItsRules();
    void takesTheDefaultsForAFileItCannotUse_data();
    void takesTheDefaultsForAFileItCannotUse();

private:
    // Holds the files of the data rows. It is a member because the rows carry paths alone, and the
    // files must still be there when the test runs after its _data function has returned.
    QTemporaryDir files_;
};

namespace {

// Resolves a name the way fontconfig does for an application. FcFontMatch expects a pattern that
// has been through both the configuration's rules and the defaults, so the two substitutions come
// first. The null configuration means the current one, which is what the load under test has to
// have set. Without a match the result is an empty string.
QString familyFor(const char *asked)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(asked));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *family = nullptr;
    QString name;
    // The family string belongs to the match, so it is copied into name before the pattern is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        name = QString::fromUtf8(reinterpret_cast<const char *>(family));
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return name;
}

// The QFile closes, and so flushes, when the function returns; a caller can hand the path on at
// once. A failed open marks the test as failed, but QVERIFY returns from this helper and not from
// its caller.
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Lists the files the current configuration was read from. The strings stay the list's own, hence
// the copies taken before FcStrListDone.
QStringList filesLoaded()
{
    FcStrList *files = FcConfigGetConfigFiles(nullptr);
    QStringList loaded;
    while (FcChar8 *file = FcStrListNext(files))
        loaded << QString::fromUtf8(reinterpret_cast<const char *>(file));
    FcStrListDone(files);
    return loaded;
}

// What the process writes to stderr while the function runs.
template<typename Function> QByteArray stderrOf(Function function)
{
    // Without this file the function is not run; the text returned instead differs from the empty
    // output the callers expect, so the test fails there.
    QTemporaryFile said;
    if (!said.open())
        return "no file to hold stderr";
    // What was buffered earlier goes to the real stderr, not into the capture. Swapping the
    // descriptor rather than the stream also catches what C libraries write.
    std::fflush(stderr);
    const int real = dup(STDERR_FILENO);
    dup2(said.handle(), STDERR_FILENO);
    function();
    // Flushed before the real stderr is put back, or buffered output of the function would miss
    // the file.
    std::fflush(stderr);
    dup2(real, STDERR_FILENO);
    close(real);
    // The duplicated descriptor shares its position with the file, which now stands after the last
    // byte written; reading starts over from 0.
    said.seek(0);
    return said.readAll();
}

// The distribution's configuration, which fontconfig reads where none is named.
constexpr char Defaults[] = "/etc/fonts/fonts.conf";

} // namespace

void TestFontConfiguration::loadsTheNamedFileWithItsRules()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString included = folder.filePath(QStringLiteral("included.conf"));
    // The alias stands in the included file alone, so resolving it later needs the include to have
    // been followed and its rule applied.
    write(included,
          "<?xml version=\"1.0\"?><fontconfig><alias><family>trefomat test alias</family>"
          "<prefer><family>DejaVu Sans</family></prefer></alias></fontconfig>");
    const QString named = folder.filePath(QStringLiteral("fonts.conf"));
    // The folder of system fonts is there so that DejaVu Sans can be found, which the machine must
    // have installed. The cache folder keeps fontconfig's cache files within the temporary one.
    write(named,
          "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
          "<cachedir>"
              + folder.path().toUtf8()
              + "</cachedir>"
                "<include>"
              + included.toUtf8() + "</include></fontconfig>");
    qputenv("FONTCONFIG_FILE", named.toUtf8());

    std::optional<QByteArray> said;
    QCOMPARE(stderrOf([&said] { said = loadFontConfiguration(); }), QByteArray());

    QVERIFY2(!said, said.value_or(QByteArray()).constData());
    // A file that is used leaves the variable as it was; a refused one has it unset.
    QCOMPARE(qgetenv("FONTCONFIG_FILE"), named.toUtf8());
    const QStringList loaded = filesLoaded();
    QVERIFY2(loaded.contains(named), qPrintable(loaded.join(u' ')));
    QVERIFY2(loaded.contains(included), qPrintable(loaded.join(u' ')));
    QCOMPARE(familyFor("trefomat test alias"), QStringLiteral("DejaVu Sans"));

    // fontconfig on its own would have read every template of its own too, unused.
    FcConfigFileInfoIter entry;
    FcConfigFileInfoIterInit(nullptr, &entry);
    QStringList unused;
    FcChar8 *name = nullptr;
    FcChar8 *description = nullptr;
    FcBool used = FcFalse;
    // Get hands out newly allocated strings on every pass, which the caller frees. Next returns
    // false after the last entry and ends the loop.
    while (FcConfigFileInfoIterGet(nullptr, &entry, &name, &description, &used)) {
        if (!used)
            unused << QString::fromUtf8(reinterpret_cast<const char *>(name));
        FcStrFree(name);
        FcStrFree(description);
        if (!FcConfigFileInfoIterNext(nullptr, &entry))
            break;
    }
    QVERIFY2(unused.isEmpty(), qPrintable(unused.join(u' ')));
}

// Each file as the game is given it; what the game's line says of it, where it is not used.
void TestFontConfiguration::takesTheDefaultsForAFileItCannotUse_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QByteArray>("why");

    const QString folder = files_.path();
    const QString fifo = folder + QStringLiteral("/fifo.conf");
    // A plain open for reading would wait here for a writer, so this row hangs unless the file's
    // kind is looked at first.
    mkfifo(QFile::encodeName(fifo).constData(), 0600);
    const QString empty = folder + QStringLiteral("/empty.conf");
    write(empty, {});
    const QString broken = folder + QStringLiteral("/broken.conf");
    write(broken, "<?xml version=\"1.0\"?><fontconfig><dir>");
    const QString large = folder + QStringLiteral("/large.conf");
    write(large, "<?xml version=\"1.0\"?><fontconfig/>");
    // 16 × 1048576 + 1 = 16777217 bytes, one past the limit. The text at its start is well-formed,
    // so that the size is the reason to refuse it.
    QFile::resize(large, (qint64(16) << 20) + 1);
    const QString largest = folder + QStringLiteral("/largest.conf");
    write(largest,
          "<?xml version=\"1.0\"?><fontconfig><cachedir>" + folder.toUtf8()
              + "</cachedir></fontconfig>");
    // Exactly 16777216 bytes, still accepted: its row has an empty reason.
    QFile::resize(largest, qint64(16) << 20);

    QTest::newRow("endless device")
        << QStringLiteral("/dev/zero") << QByteArray("není obyčejný soubor");
    QTest::newRow("FIFO without a writer") << fifo << QByteArray("není obyčejný soubor");
    QTest::newRow("folder") << folder << QByteArray("není obyčejný soubor");
    QTest::newRow("missing") << folder + QStringLiteral("/missing.conf")
                             << QByteArray("nelze najít ani číst");
    QTest::newRow("empty") << empty << QByteArray("je prázdný");
    QTest::newRow("just too large") << large << QByteArray("je větší než 16 MiB");
    QTest::newRow("as large as may be") << largest << QByteArray();
    // Fontconfig's own error text is expected inside the returned line, while the stderr check
    // demands that it was not printed as well.
    QTest::newRow("no XML") << broken
                            << QByteArray("nelze načíst: Fontconfig error: \"" + broken.toUtf8()
                                          + "\", line 1: no element found");
}

void TestFontConfiguration::takesTheDefaultsForAFileItCannotUse()
{
    QFETCH(const QString, named);
    QFETCH(const QByteArray, why);
    qputenv("FONTCONFIG_FILE", named.toUtf8());

    std::optional<QByteArray> said;
    QCOMPARE(stderrOf([&said] { said = loadFontConfiguration(); }), QByteArray());

    const QStringList loaded = filesLoaded();
    // An empty reason marks the file that is used, for which the checks of the defaults do not
    // apply.
    if (why.isEmpty()) {
        QVERIFY2(!said, said.value_or(QByteArray()).constData());
        QVERIFY2(loaded.contains(named), qPrintable(loaded.join(u' ')));
        return;
    }
    QVERIFY(said);
    // QVERIFY has returned where there is none.
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
    QCOMPARE(*said,
             "trefomat: FONTCONFIG_FILE „" + named.toUtf8() + "“ " + why
                 + ", hra bere výchozí nastavení fontconfigu");
    // With the variable gone, a later load in this process does not come back to the refused file.
    QVERIFY(!qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
    QVERIFY2(loaded.contains(QLatin1String(Defaults)), qPrintable(loaded.join(u' ')));
    QVERIFY(!loaded.contains(named));
    // The defaults must also be usable for matching, not merely listed as read.
    QVERIFY(!familyFor("sans-serif").isEmpty());
}

// No application object is made, so no platform plugin of Qt gets to fontconfig before the tests
// do.
QTEST_APPLESS_MAIN(TestFontConfiguration)
#include "tst_fontconfiguration.moc"

/*
 * Writes a small configuration into a temporary folder, names it in FONTCONFIG_FILE, calls
 * loadFontConfiguration and then questions fontconfig's C interface about the result. A null
 * configuration in those calls means the current one, which is the one under test. The variable
 * must be set before the load, and the test runs without an application object, so that Qt has not
 * set up fonts first.
 */
#include "app/fontconfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

// The game loads fontconfig's configuration itself before Qt starts; what it loads must be
// what fontconfig would, the file FONTCONFIG_FILE names with every rule in it and in the
// files it includes, and nothing that only fontconfig's listing tools read.
class TestFontConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheNamedFileWithItsRules();
};

namespace {

// Resolves a family name as a program asking for a font would, and returns an empty string if
// nothing matches.
QString familyFor(const char *asked)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(asked));
    // FcFontMatch expects a pattern that has been through both substitutions: first the
    // configuration's rules, such as aliases, then the defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *family = nullptr;
    QString name;
    // The family string belongs to the match, so it is copied into name before the match is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        name = QString::fromUtf8(reinterpret_cast<const char *>(family));
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return name;
}

void write(const QString &path, const QByteArray &text)
{
    // The file is closed when this object goes out of scope, so the text is on disk before the
    // configuration is loaded.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

void TestFontConfiguration::loadsTheNamedFileWithItsRules()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString included = folder.filePath(QStringLiteral("included.conf"));
    // The alias stands in the included file alone; the named file holds just the font folder, the
    // cache folder and the include.
    write(included,
          "<?xml version=\"1.0\"?><fontconfig><alias><family>trefomat test alias</family>"
          "<prefer><family>DejaVu Sans</family></prefer></alias></fontconfig>");
    const QString named = folder.filePath(QStringLiteral("fonts.conf"));
    // The cache goes into the temporary folder and is deleted with it.
    write(named,
          "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
          "<cachedir>"
              + folder.path().toUtf8()
              + "</cachedir>"
                "<include>"
              + included.toUtf8() + "</include></fontconfig>");
    qputenv("FONTCONFIG_FILE", named.toUtf8());

    loadFontConfiguration();

    FcStrList *files = FcConfigGetConfigFiles(nullptr);
    QStringList loaded;
    // The strings are borrowed from the list, so only the list itself is released.
    while (FcChar8 *file = FcStrListNext(files))
        loaded << QString::fromUtf8(reinterpret_cast<const char *>(file));
    FcStrListDone(files);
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
    // Here, unlike in the list above, each name and description is handed over to the caller and
    // must be freed on every pass.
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

QTEST_APPLESS_MAIN(TestFontConfiguration)
#include "tst_fontconfiguration.moc"

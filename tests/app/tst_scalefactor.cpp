/*
 * Sets Qt's scale variables, calls the game's two bounding functions, and checks the Czech lines
 * they return and what they leave for Qt. boundScaleSettings() is tried without an application, on
 * the text of the settings alone. boundScreenScale() is called while a QGuiApplication lives, and
 * its effect is measured in a second application made afterwards, because Qt reads the variables
 * as it starts. The environment is shared by all rows, so both tests set or unset all three
 * variables before they call.
 */
#include "app/scalefactor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

// Qt's scale settings as the game leaves them for Qt: each one refused where Qt could not use
// it and bounded to 0.5 to 8 on its own, with a line for each refused or bounded, at the
// bounds and at their neighbours on either side. Then the screens Qt finds, where the scale
// the settings give together on them, or with their own ratio, is past the bounds.
class TestScaleFactor : public QObject
{
    Q_OBJECT

private slots:
    void boundsTheSettings_data();
    void boundsTheSettings();
    void boundsTheScreensScale_data();
    void boundsTheScreensScale();
};

namespace {

constexpr char Factor[] = "QT_SCALE_FACTOR";
constexpr char ScreenFactors[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char FontDpi[] = "QT_FONT_DPI";

// Null and empty are different here: a null array removes the variable, while QByteArray("")
// leaves it set to nothing.
void setOrUnset(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// A setting Qt is left without; a null array where the variable is to be unset.
const QByteArray Unset;

} // namespace

// The first three columns are given, the others expected. A factorLeft of 0.0 means that
// QT_SCALE_FACTOR ends up empty or unset; other values are compared as numbers, so the digits may
// be written differently. screensLeft and dpiLeft are compared as text, with Unset for a variable
// that must be gone.
void TestScaleFactor::boundsTheSettings_data()
{
    QTest::addColumn<QByteArray>("factor");
    QTest::addColumn<QByteArray>("screens");
    QTest::addColumn<QByteArray>("dpi");
    QTest::addColumn<double>("factorLeft");
    QTest::addColumn<QByteArray>("screensLeft");
    QTest::addColumn<QByteArray>("dpiLeft");
    QTest::addColumn<QByteArrayList>("lines");

    const QByteArray refusedFactor = "není kladné konečné číslo, hra běží v měřítku 1";
    // The factors at their bounds and their neighbours, each alone.
    for (const char *factor : { "0.5", "0.51", "1", "1.25", "7.99", "8" }) {
        QTest::addRow("factor %s", factor)
            << QByteArray(factor) << Unset << Unset << QByteArray(factor).toDouble() << Unset
            << Unset << QByteArrayList();
        QTest::addRow("screens %s", factor) << Unset << QByteArray(factor) << Unset << 0.0
                                            << QByteArray(factor) << Unset << QByteArrayList();
    }
    // Pairs of the value given and the bound it ends at. 1e-9 and 1e300 are extreme but still
    // positive and finite, so they are bounded and not refused.
    const QList<std::pair<const char *, double>> outside { { "0.49", 0.5 }, { "8.01", 8 },
                                                           { "1e-9", 0.5 }, { "0.01", 0.5 },
                                                           { "100", 8 },    { "1e300", 8 } };
    for (const auto &[given, kept] : outside) {
        // The factor's line speaks to the player with a decimal comma, 0,5, while the line for the
        // screens quotes the new setting as it stands in the variable, 0.5.
        const QByteArray shown = QByteArray::number(kept).replace('.', ',');
        QTest::addRow("factor %s", given)
            << QByteArray(given) << Unset << Unset << kept << Unset << Unset
            << QByteArrayList { "trefomat: QT_SCALE_FACTOR „" + QByteArray(given)
                                + "“ je mimo rozsah 0,5 až 8, hra běží v měřítku " + shown };
        QTest::addRow("screens %s", given)
            << Unset << QByteArray(given) << Unset << 0.0 << QByteArray::number(kept) << Unset
            << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „" + QByteArray(given)
                                + "“ je mimo rozsah 0,5 až 8, hra běží s „"
                                + QByteArray::number(kept) + "“" };
    }
    // Refused rather than bounded: zero, negative and non-finite values, and text that is not
    // wholly a number, such as a decimal comma or the trailing x of 2x. The setting is dropped, so
    // Unset or 0.0 is expected and no bound.
    for (const char *given : { "abc", "0", "-1", "nan", "inf", "-inf", "1,5", "2x" }) {
        QTest::addRow("factor %s", given)
            << QByteArray(given) << Unset << Unset << 0.0 << Unset << Unset
            << QByteArrayList { "trefomat: QT_SCALE_FACTOR „" + QByteArray(given) + "“ "
                                + refusedFactor };
        QTest::addRow("screens %s", given)
            << Unset << QByteArray(given) << Unset << 0.0 << Unset << Unset
            << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „" + QByteArray(given)
                                + "“ neudává kladná konečná čísla, hra běží bez nich" };
    }
    // An empty factor counts as not given and earns no line.
    QTest::newRow("factor empty") << QByteArray("") << Unset << Unset << 0.0 << Unset << Unset
                                  << QByteArrayList();
    // Entries without names go to the screens by position, so each is bounded in its place: 1
    // stays, 100 becomes 8 and 0.1 becomes 0.5.
    QTest::newRow("screens in order")
        << Unset << QByteArray("1;100;0.1") << Unset << 0.0 << QByteArray("1;8;0.5") << Unset
        << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „1;100;0.1“ je mimo rozsah 0,5 až "
                            "8, hra běží s „1;8;0.5“" };
    // Just the number after the equals sign is bounded; the screen's name and the entry already
    // within the bounds come through unchanged.
    QTest::newRow("screens named")
        << Unset << QByteArray("DP-1=100;HDMI-1=2") << Unset << 0.0 << QByteArray("DP-1=8;HDMI-1=2")
        << Unset
        << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „DP-1=100;HDMI-1=2“ je mimo "
                            "rozsah 0,5 až 8, hra běží s „DP-1=8;HDMI-1=2“" };
    // One unusable entry drops the whole list, the valid 2 included.
    QTest::newRow("screens one of them no number")
        << Unset << QByteArray("2;abc") << Unset << 0.0 << Unset << Unset
        << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „2;abc“ neudává kladná konečná "
                            "čísla, hra běží bez nich" };
    QTest::newRow("screens a named one no number")
        << Unset << QByteArray("DP-1=") << Unset << 0.0 << Unset << Unset
        << QByteArrayList { "trefomat: QT_SCREEN_SCALE_FACTORS „DP-1=“ neudává kladná konečná "
                            "čísla, hra běží bez nich" };

    // The font DPI: 96 is scale 1.
    for (const char *dpi : { "48", "49", "96", "192", "767", "768" }) {
        QTest::addRow("dpi %s", dpi) << Unset << Unset << QByteArray(dpi) << 0.0 << Unset
                                     << QByteArray(dpi) << QByteArrayList();
    }
    // 0x100 is 256 and within the bounds, so there is no line, yet the variable is rewritten in
    // decimal.
    QTest::newRow("dpi in hexadecimal, as Qt reads it")
        << Unset << Unset << QByteArray("0x100") << 0.0 << Unset << QByteArray("256")
        << QByteArrayList();
    // The longest value does not fit a 32-bit integer; it still has to count as too large and end
    // at 768, not as no number.
    const QList<std::pair<const char *, const char *>> dpiOutside {
        { "47", "48" },    { "769", "768" },    { "1", "48" },
        { "2000", "768" }, { "100000", "768" }, { "99999999999999", "768" }
    };
    for (const auto &[given, kept] : dpiOutside) {
        QTest::addRow("dpi %s", given)
            << Unset << Unset << QByteArray(given) << 0.0 << Unset << QByteArray(kept)
            << QByteArrayList { "trefomat: QT_FONT_DPI „" + QByteArray(given)
                                + "“ je mimo rozsah 48 až 768, hra běží s " + kept };
    }
    // A DPI has to be a whole number in plain digits, so 96.5 and 1e3 are refused although they
    // are numbers. The variable is then unset.
    for (const char *given : { "abc", "0", "-5", "96.5", "1e3" }) {
        QTest::addRow("dpi %s", given)
            << Unset << Unset << QByteArray(given) << 0.0 << Unset << Unset
            << QByteArrayList { "trefomat: QT_FONT_DPI „" + QByteArray(given)
                                + "“ není kladné celé číslo, hra běží s DPI obrazovky" };
    }

    // Each setting is held to its own bound, whatever they give together, and the lines come in
    // the order factor, screens, DPI.
    QTest::newRow("each past its bound")
        << QByteArray("100") << QByteArray("100") << QByteArray("100000") << 8.0 << QByteArray("8")
        << QByteArray("768")
        << QByteArrayList {
               "trefomat: QT_SCALE_FACTOR „100“ je mimo rozsah 0,5 až 8, hra běží v měřítku 8",
               "trefomat: QT_SCREEN_SCALE_FACTORS „100“ je mimo rozsah 0,5 až 8, hra běží s "
               "„8“",
               "trefomat: QT_FONT_DPI „100000“ je mimo rozsah 48 až 768, hra běží s 768"
           };
    QTest::newRow("a refused one leaves the others")
        << QByteArray("abc") << QByteArray("8") << QByteArray("192") << 0.0 << QByteArray("8")
        << QByteArray("192")
        << QByteArrayList { "trefomat: QT_SCALE_FACTOR „abc“ " + refusedFactor };
}

void TestScaleFactor::boundsTheSettings()
{
    QFETCH(const QByteArray, factor);
    QFETCH(const QByteArray, screens);
    QFETCH(const QByteArray, dpi);
    QFETCH(const double, factorLeft);
    QFETCH(const QByteArray, screensLeft);
    QFETCH(const QByteArray, dpiLeft);
    QFETCH(const QByteArrayList, lines);
    // All three are written for every row, a null one as unset, so nothing stays from the row
    // before or from the environment the test was started in.
    setOrUnset(Factor, factor);
    setOrUnset(ScreenFactors, screens);
    setOrUnset(FontDpi, dpi);

    const QByteArrayList said = boundScaleSettings();

    QCOMPARE(said, lines);
    // An exact comparison will do, as 0.0 is a marker from the table and not a computed value.
    if (factorLeft == 0) {
        QVERIFY2(qEnvironmentVariableIsEmpty(Factor), qgetenv(Factor).constData());
    } else {
        bool number = false;
        const double left = qgetenv(Factor).toDouble(&number);
        QVERIFY2(number, qgetenv(Factor).constData());
        // The tolerance is relative, 8e-12 for a factor of 8: enough for another spelling of the
        // same number, too little for another value.
        QVERIFY2(qAbs(left - factorLeft) < 1e-12 * factorLeft, qgetenv(Factor).constData());
    }
    // qgetenv gives an empty array for an unset variable and for an empty one alike, so whether it
    // is set is checked separately.
    QCOMPARE(qEnvironmentVariableIsSet(ScreenFactors), !screensLeft.isNull());
    QCOMPARE(qgetenv(ScreenFactors), screensLeft);
    QCOMPARE(qEnvironmentVariableIsSet(FontDpi), !dpiLeft.isNull());
    QCOMPARE(qgetenv(FontDpi), dpiLeft);
}

// Qt's offscreen screen has Qt's scale 1 of its own; the settings are given to Qt as they
// are, each within its bounds or past them as a screen's own ratio would take it.
void TestScaleFactor::boundsTheScreensScale_data()
{
    // said lacks the "trefomat: " in front and has %1 where the screen's name goes, which is known
    // once an application runs. An empty said means that no line may come.
    QTest::addColumn<QByteArray>("factor");
    QTest::addColumn<QByteArray>("screens");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QByteArray>("said");

    const QByteArray past = " mimo rozsah 0,5 až 8, hra běží v měřítku ";
    QTest::newRow("none") << Unset << Unset << 1.0 << QByteArray();
    QTest::newRow("1") << QByteArray("1") << Unset << 1.0 << QByteArray();
    QTest::newRow("0.5") << QByteArray("0.5") << Unset << 0.5 << QByteArray();
    QTest::newRow("8") << QByteArray("8") << Unset << 8.0 << QByteArray();
    // The factors multiply: 2 × 4 = 8 is just on the bound and passes.
    QTest::newRow("2 by 4") << QByteArray("2") << QByteArray("4") << 8.0 << QByteArray();
    QTest::newRow("0.5 by 1") << QByteArray("0.5") << QByteArray("1") << 0.5 << QByteArray();
    QTest::newRow("8.01") << QByteArray("8.01") << Unset << 8.0
                          << "QT_SCALE_FACTOR „8.01“ a obrazovka „%1“ dávají hře měřítko 8,01,"
            + past + "8";
    QTest::newRow("0.49") << QByteArray("0.49") << Unset << 0.5
                          << "QT_SCALE_FACTOR „0.49“ a obrazovka „%1“ dávají hře měřítko 0,49,"
            + past + "0,5";
    // Either 8 would pass alone; their product, 64, is what has to be bounded.
    QTest::newRow("8 by 8") << QByteArray("8") << QByteArray("8") << 8.0
                            << "QT_SCALE_FACTOR „8“ a QT_SCREEN_SCALE_FACTORS „8“ a obrazovka "
                               "„%1“ dávají hře měřítko 64,"
            + past + "8";
    QTest::newRow("2 by 4.01") << QByteArray("2") << QByteArray("4.01") << 8.0
                               << "QT_SCALE_FACTOR „2“ a QT_SCREEN_SCALE_FACTORS „4.01“ a "
                                  "obrazovka „%1“ dávají hře měřítko 8,02,"
            + past + "8";
    // Here the product is too small: 0.25 × 1.5 = 0.375, raised to 0.5.
    QTest::newRow("0.25 by 1.5") << QByteArray("0.25") << QByteArray("1.5") << 0.5
                                 << "QT_SCALE_FACTOR „0.25“ a QT_SCREEN_SCALE_FACTORS „1.5“ a "
                                    "obrazovka „%1“ dávají hře měřítko 0,375,"
            + past + "0,5";
    QTest::newRow("20") << Unset << QByteArray("20") << 8.0
                        << "QT_SCREEN_SCALE_FACTORS „20“ a obrazovka „%1“ dávají hře měřítko 20,"
            + past + "8";
    // The setting is quoted as given, 1e-9, but the scale is a formatted number and reads 1e-09.
    QTest::newRow("1e-9") << QByteArray("1e-9") << Unset << 0.5
                          << "QT_SCALE_FACTOR „1e-9“ a obrazovka „%1“ dávají hře měřítko 1e-09,"
            + past + "0,5";
}

void TestScaleFactor::boundsTheScreensScale()
{
    QFETCH(const QByteArray, factor);
    QFETCH(const QByteArray, screens);
    QFETCH(const double, scale);
    QFETCH(const QByteArray, said);
    // In place before the application is made, since Qt takes the variables in while starting.
    setOrUnset(Factor, factor);
    setOrUnset(ScreenFactors, screens);
    // Leaves the logical DPI to the screen, so that a DPI set by the other test does not enter the
    // scale.
    qunsetenv(FontDpi);
    // QGuiApplication keeps a reference to argc and the pointer argv, so these must outlive it.
    // They are declared first and therefore destroyed last.
    int argc = 1;
    char name[] = "tst_scalefactor";
    char *argv[] = { name, nullptr };
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    const QString screen = QGuiApplication::primaryScreen()->name();

    const std::optional<QByteArray> line = boundScreenScale();

    if (said.isEmpty()) {
        QVERIFY2(!line, line.value_or(QByteArray()).constData());
    } else {
        QVERIFY(line);
        // QVERIFY has returned where there is none.
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
        QCOMPARE(*line, "trefomat: " + QString::fromUtf8(said).arg(screen).toUtf8());
    }
    // One application may exist at a time. The assignment alone would build the second before
    // destroying the first, so the first goes explicitly.
    application.reset();
    application = std::make_unique<QGuiApplication>(argc, argv);
    const QScreen *made = QGuiApplication::primaryScreen();
    QVERIFY(qAbs(made->devicePixelRatio() - scale) < 1e-9 * scale);
    // Text grows with the pixel ratio times the logical DPI over 96. For a scale of 8 that is 8 ×
    // 96 / 96 = 8; a DPI of 192 would make it 16 though the ratio alone looked right.
    QVERIFY(qAbs((made->devicePixelRatio() * made->logicalDotsPerInch() / 96) - scale)
            < 1e-9 * scale);
}

// The tests of the screens make their own applications, so the main function must not hold one.
QTEST_APPLESS_MAIN(TestScaleFactor)
#include "tst_scalefactor.moc"

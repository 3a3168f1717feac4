/*
 * Runs QtRuntime against real Qt widgets, event loops and locales, and checks what the player
 * would see. ShowMessage blocks until its box is gone, so the box tests first set up something
 * that acts from inside the box's own loop: a BoxDismisser, which also records what it saw, or a
 * polling timer. The drawing tests then show Qt's own box through execQtsOwnBox and compare the
 * two recorded pictures. Cursor position, icon theme, default locale and environment variables
 * belong to the whole process, so their order around the making of a QtRuntime matters.
 */
#include "boxdismisser.h"
#include "contrastratio.h"
#include "localedata.h"

#include "runtime/focusringstyle.h"
#include "runtime/qtruntime.h"
#include "runtime/runtime.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QToolTip>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>

class TestQtRuntime : public QObject
{
    Q_OBJECT

private slots:
    void showsAModalBoxWithOnlyOk_data();
    void showsAModalBoxWithOnlyOk();
    void drawsBoxesAsQtDoes_data();
    void drawsBoxesAsQtDoes();
    void drawsAFocusRingOnOk();
    void givesOkTheIconThemesOwnIcon();
    void neverReadsBoxTextAsMarkup();
    void boxBelongsToTheWindowOnTheScreen_data();
    void boxBelongsToTheWindowOnTheScreen();
    void enterOrEscapeDismissesABox_data();
    void enterOrEscapeDismissesABox();
    void randomValuesLieInTheUnitInterval();
    void everyRunDrawsOtherValues();
    void showsTheTimeOfDayInTheUsersFormat_data();
    void showsTheTimeOfDayInTheUsersFormat();
    void readsNumbersInTheUsersLocale();
    void takesTheNumberLocaleFromTheEnvironment_data();
    void takesTheNumberLocaleFromTheEnvironment();
    void endRunLeavesTheLoopWithoutClosingTheWindow();
};

namespace {

// The colour most of the inside of a picture shows.
QColor mostOf(const QImage &picture, int margin)
{
    // Counts the pixels by colour, leaving out a border of the given margin on each side. The
    // margin must leave at least one pixel, as an empty map has no largest entry to return. Of two
    // colours equally frequent, the one with the lower QRgb value wins, since the map is ordered
    // and max_element keeps the first.
    std::map<QRgb, int> counts;
    for (int y = margin; y < picture.height() - margin; ++y) {
        for (int x = margin; x < picture.width() - margin; ++x)
            ++counts[picture.pixel(x, y)];
    }
    const auto most = std::ranges::max_element(
        counts, [](auto one, auto other) { return one.second < other.second; });
    return { most->first };
}

// How many pixels two pictures of the same size differ in; every one where the sizes differ.
qsizetype pixelsDiffering(const QImage &one, const QImage &other)
{
    // Counts the rectangle that would hold both pictures: 10 by 4 against 8 by 6 gives 10 * 6 =
    // 60. The result is therefore above 0 unless both are empty, and a size mismatch cannot pass
    // for equality.
    if (one.size() != other.size())
        return qsizetype(std::max(one.width(), other.width()))
            * std::max(one.height(), other.height());
    const QImage a = one.convertToFormat(QImage::Format_ARGB32);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32);
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

// Qt's own box of the kind, drawn in the application's style, for a box of ours to be held
// against; it waits, as ours does, for the player to dismiss it.
void execQtsOwnBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // Declared before the box so that it is destroyed after it: setStyle does not take ownership,
    // and the box must not outlive its style.
    FocusRingStyle ring;
    QMessageBox qts(icon, title, text, QMessageBox::Ok);
    qts.setTextFormat(Qt::PlainText);
    qts.setStyle(&ring);
    // Qt does not hand a widget's style down to its children, so the button box inside the message
    // box has to be given the ring style too.
    qts.findChild<QDialogButtonBox *>()->setStyle(&ring);
    qts.exec();
}

} // namespace

void TestQtRuntime::showsAModalBoxWithOnlyOk_data()
{
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<QMessageBox::Icon>("icon");

    QTest::newRow("0") << MessageStyle::NoIcon << QMessageBox::NoIcon;
    QTest::newRow("32") << MessageStyle::Question << QMessageBox::Question;
    QTest::newRow("48") << MessageStyle::Exclamation << QMessageBox::Warning;
    QTest::newRow("64") << MessageStyle::Information << QMessageBox::Information;
}

void TestQtRuntime::showsAModalBoxWithOnlyOk()
{
    QFETCH(const MessageStyle, style);
    QFETCH(const QMessageBox::Icon, icon);

    QtRuntime runtime;
    // Has to exist before ShowMessage is called: the call does not return while the box is up, so
    // nothing after it could dismiss the box.
    BoxDismisser player;
    runtime.ShowMessage(QStringLiteral("první\r\ndruhý"), style, QStringLiteral("Titulek"));

    QCOMPARE(player.seen.size(), 1);
    const BoxDismisser::Seen &box = player.seen.first();
    QCOMPARE(box.title, QStringLiteral("Titulek"));
    // The CR LF pair passed in must arrive as a single line feed, and the accented letters
    // unchanged.
    QCOMPARE(box.text, QStringLiteral("první\ndruhý"));
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.modality, Qt::ApplicationModal);
}

void TestQtRuntime::drawsBoxesAsQtDoes_data()
{
    showsAModalBoxWithOnlyOk_data();
}

// The box makes its icons its own way where no icon theme is set; it must look exactly as
// Qt's own box with the same text and the same focus ring, at any scale (this runs at scale 1,
// 1.5, 2 and 3).
void TestQtRuntime::drawsBoxesAsQtDoes()
{
    QFETCH(const MessageStyle, style);
    QFETCH(const QMessageBox::Icon, icon);

    // Away from the boxes, so that no button of either is drawn hovered.
    QCursor::setPos(0, 0);
    QtRuntime runtime;
    BoxDismisser player;
    runtime.ShowMessage(QStringLiteral("Tuto hru pro Vaše potěšení vyrobil\r\ntým Trefomat !"),
                        style, QStringLiteral("Start"));
    // The same dismisser is still alive and closes this box as well, so seen[0] is the runtime's
    // box and seen[1] is Qt's. The text has a bare line feed here because that is what the runtime
    // makes of CR LF.
    execQtsOwnBox(icon, QStringLiteral("Start"),
                  QStringLiteral("Tuto hru pro Vaše potěšení vyrobil\ntým Trefomat !"));

    QCOMPARE(player.seen.size(), 2);
    // Makes sure the picture was taken at the application's scale; otherwise equal pictures would
    // prove nothing about drawing at 1.5, 2 or 3.
    QCOMPARE(player.seen[0].picture.devicePixelRatio(), qApp->devicePixelRatio());
    // Comes before the comparison of the whole images so that a failure reports how many pixels
    // differ.
    QCOMPARE(pixelsDiffering(player.seen[0].picture, player.seen[1].picture), 0);
    QCOMPARE(player.seen[0].picture, player.seen[1].picture);
}

// OK, which has the focus, shows it by a ring 2 pixels of the layout wide all round, at 3:1
// against what it covers without the focus and against the button's face (this runs at
// scale 1, 1.5, 2 and 3 too).
void TestQtRuntime::drawsAFocusRingOnOk()
{
    QCursor::setPos(0, 0);
    QtRuntime runtime;
    QImage focused;
    QImage unfocused;
    QTimer player;
    player.setInterval(10);
    // Runs inside the box's event loop, every 10 ms, and does nothing until OK exists and has the
    // focus. A picture taken earlier could lack the ring.
    connect(&player, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QAbstractButton *ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!ok || !ok->hasFocus())
            return;
        focused = ok->grab().toImage();
        // The same button is grabbed again without the focus, so the two pictures have the same
        // size and can be compared point by point.
        ok->clearFocus();
        unfocused = ok->grab().toImage();
        // Sent to the box, as OK has just lost the focus; Return in a dialog still presses its
        // default button. This ends ShowMessage.
        QTest::keyClick(box, Qt::Key_Return);
    });
    player.start();
    runtime.ShowMessage(QStringLiteral("Tuto hru pro Vaše potěšení vyrobil\r\ntým Trefomat !"),
                        MessageStyle::NoIcon, QStringLiteral("Start"));

    QVERIFY(!focused.isNull());
    const qreal scale = focused.devicePixelRatio();
    // Leaves 4 pixels of the layout out at both ends of each side, where the ring turns the
    // corner. Rounded up to picture pixels, that is 4 at scale 1 and 6 at scale 1.5.
    const int corner = qCeil(4 * scale);
    // Read from the unfocused picture, inside the border, so that neither ring nor frame is
    // counted; the face covers more of the button than its text does.
    const QColor face = mostOf(unfocused, corner);
    // From each point along each side, inwards.
    struct Side
    {
        QPoint from;
        QPoint along;
        QPoint inwards;
        int length = 0;
    };
    const int right = focused.width() - 1;
    const int bottom = focused.height() - 1;
    // Left, right, top and bottom. With a width of 80 and a corner of 4, the top side has 80 - 8 =
    // 72 points, x from 4 to 75.
    const Side sides[] = {
        { { 0, corner }, { 0, 1 }, { 1, 0 }, focused.height() - (2 * corner) },
        { { right, corner }, { 0, 1 }, { -1, 0 }, focused.height() - (2 * corner) },
        { { corner, 0 }, { 1, 0 }, { 0, 1 }, focused.width() - (2 * corner) },
        { { corner, bottom }, { 1, 0 }, { 0, -1 }, focused.width() - (2 * corner) },
    };
    for (const Side &side : sides) {
        for (int i = 0; i < side.length; ++i) {
            int widest = 0;
            int run = 0;
            // Searches 6 pixels of the layout deep, 9 in the picture at scale 1.5, so the ring may
            // begin a little inside the button's edge.
            for (int in = 0; in < qCeil(6 * scale); ++in) {
                const QPoint at = side.from + side.along * i + side.inwards * in;
                const QColor ring = focused.pixelColor(at);
                const bool changed = contrast(ring, unfocused.pixelColor(at)) >= 3;
                // Counts neighbouring pixels that pass both contrasts and starts again at the
                // first that fails: pass, pass, fail, pass leaves widest at 2. Two thin lines with
                // a gap between them thus do not add up to a ring.
                run = changed && contrast(ring, face) >= 3 ? run + 1 : 0;
                widest = std::max(widest, run);
            }
            // Checked at each point, so a single gap in the ring fails the test. At scale 1.5 the
            // ring must be 3 picture pixels wide; the position in the message is in picture pixels
            // too.
            QVERIFY2(widest >= qFloor(2 * scale),
                     qPrintable(QStringLiteral("%1 px at %2,%3")
                                    .arg(widest)
                                    .arg((side.from + side.along * i).x())
                                    .arg((side.from + side.along * i).y())));
        }
    }
}

namespace {

// A theme of one icon, an OK that is magenta all over, in a folder of the test's own.
class OkIconTheme
{
public:
    static constexpr QRgb Magenta = 0xffff00ff;

    // The current search paths and theme name are saved before the body replaces them, because
    // they are global to the application and the destructor puts them back.
    OkIconTheme()
        : m_paths(QIcon::themeSearchPaths())
        , m_name(QIcon::themeName())
    {
        const QDir folder(m_folder.path());
        QFile index(folder.filePath(QStringLiteral("trefomat-test/index.theme")));
        folder.mkpath(QStringLiteral("trefomat-test"));
        QString directories;
        QString sections;
        for (const int size : { 16, 32 }) {
            const QString directory = QStringLiteral("%1x%1/actions").arg(size);
            folder.mkpath(QStringLiteral("trefomat-test/") + directory);
            QImage ok(size, size, QImage::Format_ARGB32);
            ok.fill(Magenta);
            ok.save(
                folder.filePath(QStringLiteral("trefomat-test/%1/dialog-ok.png").arg(directory)));
            // After both sizes this is "16x16/actions,32x32/actions,"; the last comma is chopped
            // off when the index is written. Each directory listed also needs its own section,
            // which the next statement adds.
            directories += directory + u',';
            sections += QStringLiteral("\n[%1]\nSize=%2\nType=Fixed\n").arg(directory).arg(size);
        }
        if (index.open(QIODevice::WriteOnly)) {
            index.write(QStringLiteral("[Icon Theme]\nName=trefomat-test\nDirectories=%1\n%2")
                            .arg(directories.chopped(1), sections)
                            .toUtf8());
        }
        // Closing flushes the index to disk, which has to happen before the theme is selected and
        // Qt reads it.
        index.close();
        QIcon::setThemeSearchPaths({ m_folder.path() });
        QIcon::setThemeName(QStringLiteral("trefomat-test"));
    }
    // The body runs before the members are destroyed, so Qt is pointed away from the folder before
    // QTemporaryDir deletes it.
    ~OkIconTheme()
    {
        QIcon::setThemeName(m_name);
        QIcon::setThemeSearchPaths(m_paths);
    }
    OkIconTheme(const OkIconTheme &) = delete;
    OkIconTheme &operator=(const OkIconTheme &) = delete;

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
    QString m_name;
};

// Looks for an exact match, alpha included, so one untouched pixel is enough and blended edge
// pixels do not count. Converting first brings the picture to the same unpremultiplied form as the
// constant.
bool shows(const QImage &picture, QRgb colour)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (argb.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

// Under an icon theme that has an OK icon of its own, the button shows that icon, as in
// Qt's own box, where buttons have icons at all (on X; offscreen they have none).
void TestQtRuntime::givesOkTheIconThemesOwnIcon()
{
    // Lives to the end of the test, so both boxes are made under the same theme.
    const OkIconTheme theme;
    QCursor::setPos(0, 0);
    QtRuntime runtime;
    BoxDismisser player;
    runtime.ShowMessage(QStringLiteral("Enjoy !"), MessageStyle::Question,
                        QStringLiteral("Nápověda"));
    execQtsOwnBox(QMessageBox::Question, QStringLiteral("Nápověda"), QStringLiteral("Enjoy !"));

    QCOMPARE(player.seen.size(), 2);
    QCOMPARE(player.seen[0].picture, player.seen[1].picture);
    const bool buttonsHaveIcons
        = QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons);
    // Checked both ways: magenta must be there where the style gives buttons icons and must be
    // absent where it does not. Equal pictures alone would also pass if both boxes lacked the
    // icon.
    QCOMPARE(shows(player.seen[0].picture, OkIconTheme::Magenta), buttonsHaveIcons);
}

void TestQtRuntime::neverReadsBoxTextAsMarkup()
{
    QtRuntime runtime;
    BoxDismisser player;
    // Under QMessageBox's default format, text like this would be taken for rich text, with the
    // tags interpreted and the image looked up.
    runtime.ShowMessage(QStringLiteral("<img src=\"/etc/passwd\"><b>x</b>"), MessageStyle::NoIcon,
                        QString());

    QCOMPARE(player.seen.size(), 1);
    QCOMPARE(player.seen.first().format, Qt::PlainText);
}

void TestQtRuntime::boxBelongsToTheWindowOnTheScreen_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("fromClosing");
    QTest::newRow("window not yet shown") << false << false;
    QTest::newRow("window shown") << true << false;
    QTest::newRow("window closing") << true << true;
}

// Once the window is on the screen, a box is transient for it and centred on it, the
// goodbye box that its closing shows too; before, it stands alone, centred on the screen. A
// tooltip, also a window on the screen, is none a box could belong to.
void TestQtRuntime::boxBelongsToTheWindowOnTheScreen()
{
    QFETCH(const bool, shown);
    QFETCH(const bool, fromClosing);

    QtRuntime runtime;
    class Window : public QWidget
    {
    public:
        std::function<void()> closing;

    protected:
        void closeEvent(QCloseEvent *event) override
        {
            // Called before the base class handles the event, so the window is still on the screen
            // while the goodbye box is up.
            closing();
            QWidget::closeEvent(event);
        }
    } window;
    const auto showBox = [&runtime] {
        runtime.ShowMessage(QStringLiteral("Nashledanou"), MessageStyle::Exclamation,
                            QStringLiteral("Konec"));
    };
    // A function is needed even where no box is wanted, because calling an empty std::function
    // throws.
    window.closing = fromClosing ? std::function<void()>(showBox) : [] {};
    window.setGeometry(150, 100, 400, 250);
    QToolTip::showText(QPoint(20, 20), QStringLiteral("tip"));
    if (shown) {
        window.show();
        // Waits until the window system has really put the window up; before that, its frame and
        // position may not be final.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    BoxDismisser player;
    if (fromClosing)
        window.close();
    else
        showBox();
    QToolTip::hideText();

    QCOMPARE(player.seen.size(), 1);
    const BoxDismisser::Seen &box = player.seen.first();
    const QPoint offset = box.frame.center()
        - (shown ? window.frameGeometry().center()
                 : QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(box.transientParent, shown ? window.windowHandle() : nullptr);
    // Leaves room for rounding when a centre falls between pixels: an offset of 1,-1 adds up to 2
    // and passes, 2,1 adds up to 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TestQtRuntime::enterOrEscapeDismissesABox_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Escape") << Qt::Key_Escape;
}

// ShowMessage only returns once the box is gone, so returning at all is the proof.
void TestQtRuntime::enterOrEscapeDismissesABox()
{
    QFETCH(const Qt::Key, key);

    QtRuntime runtime;
    const BoxDismisser player(nullptr, key);
    runtime.ShowMessage(QStringLiteral("Enjoy !"), MessageStyle::Question,
                        QStringLiteral("Nápověda"));
    QCOMPARE(player.seen.size(), 1);
}

void TestQtRuntime::randomValuesLieInTheUnitInterval()
{
    QtRuntime runtime;
    std::set<int> targets;
    for (int i = 0; i < 10000; ++i) {
        const double r = runtime.NextRandom();
        QVERIFY(r >= 0.0 && r < 1.0);
        // Sorts the draws into hundredths, so 0.073 falls into 7. The set drops duplicates, and
        // 100 entries mean that each of 0 to 99 was hit; with 10000 draws, an even generator
        // misses one with a chance of about 4 in 10^42.
        targets.insert(int(r * 100));
    }
    QCOMPARE(targets.size(), std::size_t(100));
}

void TestQtRuntime::everyRunDrawsOtherValues()
{
    // Two runtimes alive together stand for two runs, drawn from in turn. Eight values are
    // compared as a list, so a single chance match does not fail the test.
    QtRuntime first;
    QtRuntime second;
    QList<double> a;
    QList<double> b;
    for (int i = 0; i < 8; ++i) {
        a.append(first.NextRandom());
        b.append(second.NextRandom());
    }
    QVERIFY(a != b);
}

namespace {

QString twentyFourHours(const QTime &time)
{
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString czech(const QTime &time)
{
    return QString::asprintf("%d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString american(const QTime &time)
{
    // On a twelve-hour clock both 0 and 12 are shown as 12, and 13 becomes 1: 0:05:07 gives
    // 12:05:07 with AM, 12:05:07 gives the same digits with PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::asprintf("%d:%02d:%02d", hour, time.minute(), time.second())
        + BeforeTheDayPeriod + QLatin1String(time.hour() < 12 ? "AM" : "PM");
}

} // namespace

using TimeText = QString (*)(const QTime &);
// Lets a test table carry the function pointer as a column type; the alias gives the macro a
// simple name to work with.
Q_DECLARE_METATYPE(TimeText)

void TestQtRuntime::showsTheTimeOfDayInTheUsersFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TimeText>("expected");

    QTest::newRow("C") << QLocale::c() << &twentyFourHours;
    QTest::newRow("cs_CZ") << QLocale(QStringLiteral("cs_CZ")) << &czech;
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << &american;
}

// The time is read before and after, and the clock must show one of the two.
void TestQtRuntime::showsTheTimeOfDayInTheUsersFormat()
{
    QFETCH(const QLocale, locale);
    QFETCH(TimeText, expected);

    // The locale is in force only while the runtime is made and is reset before the time is asked
    // for, so the test passes only if the runtime keeps the locale it started with.
    QLocale::setDefault(locale);
    QtRuntime runtime;
    QLocale::setDefault(QLocale::c());
    QString shown;
    QTime before;
    QTime after;
    do {
        before = QTime::currentTime();
        shown = runtime.TimeOfDayText();
        after = QTime::currentTime();
    } while (after < before); // midnight
    // The second may turn between the two readings, so the texts for both ends are accepted.
    const QStringList either { expected(before), expected(after) };
    QVERIFY2(
        either.contains(shown),
        qPrintable(shown + QStringLiteral(" is none of ") + either.join(QStringLiteral(", "))));
}

void TestQtRuntime::readsNumbersInTheUsersLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    QtRuntime runtime;
    QCOMPARE(runtime.TextToNumber(QStringLiteral("7,5")), std::optional<double>(7.5));
    QCOMPARE(runtime.TextToNumber(QStringLiteral("nan")), std::nullopt);
    QCOMPARE(runtime.NumberToText(12), QStringLiteral("12"));
    QLocale::setDefault(QLocale::c());
}

void TestQtRuntime::takesTheNumberLocaleFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("numeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("decimalComma");

    // An empty value stands for a variable that is not set. The other variables name a locale with
    // a different decimal sign where precedence is tested, so reading the wrong one changes the
    // result.
    QTest::newRow("LC_ALL over the others")
        << QByteArray("cs_CZ.UTF-8") << QByteArray("C") << QByteArray("C") << true;
    QTest::newRow("LC_NUMERIC over LANG")
        << QByteArray() << QByteArray("cs_CZ.UTF-8") << QByteArray("en_US.UTF-8") << true;
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("cs_CZ.UTF-8")
                                << true;
    QTest::newRow("LC_ALL C") << QByteArray("C.UTF-8") << QByteArray("cs_CZ.UTF-8")
                              << QByteArray("cs_CZ.UTF-8") << false;
    QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << false;
}

// As Qt's system locale reads them, in the same order, but made once.
void TestQtRuntime::takesTheNumberLocaleFromTheEnvironment()
{
    QFETCH(const QByteArray, all);
    QFETCH(const QByteArray, numeric);
    QFETCH(const QByteArray, lang);
    QFETCH(const bool, decimalComma);

    const QByteArray saved[] = { qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG") };
    const char *names[] = { "LC_ALL", "LC_NUMERIC", "LANG" };
    const QByteArray values[] = { all, numeric, lang };
    // Takes a pointer to three values in the order of names. An empty value removes the variable
    // instead of setting it to nothing, both for the rows and when restoring.
    const auto setAll = [&](const QByteArray *to) {
        for (int i = 0; i < 3; ++i) {
            if (to[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], to[i]);
        }
    };
    setAll(values);
    // The order matters: the variables first, then the system locale read from them, then the
    // runtime that takes it up.
    QLocale::setDefault(QLocale::system());
    QtRuntime runtime;
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the changed environment to later tests.
    setAll(saved);
    QLocale::setDefault(QLocale::c());

    // Each locale must accept its own decimal sign and refuse the other, so a lenient parser that
    // takes both would fail one of the two checks.
    QCOMPARE(runtime.TextToNumber(QStringLiteral("7,5")),
             decimalComma ? std::optional<double>(7.5) : std::nullopt);
    QCOMPARE(runtime.TextToNumber(QStringLiteral("7.5")),
             decimalComma ? std::nullopt : std::optional<double>(7.5));
}

// Closing the windows here would run the unload handler, whose goodbye has already been said.
void TestQtRuntime::endRunLeavesTheLoopWithoutClosingTheWindow()
{
    class Window : public QWidget
    {
    public:
        int closes = 0;

    protected:
        void closeEvent(QCloseEvent *) override { ++closes; }
    } window;
    window.show();
    QtRuntime runtime;
    int deliveredAfterEnd = 0;
    // A zero timer fires once exec is running, so EndRun is called from inside the loop it has to
    // leave.
    QTimer::singleShot(0, &window, [&] {
        runtime.EndRun();
        // Queued after EndRun has returned, so it would run only if the loop went on to another
        // round; the count must stay 0.
        QTimer::singleShot(0, &window, [&] { ++deliveredAfterEnd; });
    });

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(window.closes, 0);
    // The window has to disappear even though it got no close event: hidden, not closed.
    QVERIFY(!window.isVisible());
    QCOMPARE(deliveredAfterEnd, 0);
}

// Supplies main with the QApplication that the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestQtRuntime)
#include "tst_qtruntime.moc"

/*
 * Builds a Form1 for each test and checks its window, the places, texts, colours and fonts of its
 * controls, and its answers to keys. Controls are reached as public members or by object name, and
 * painting is judged from grabbed pictures. Tests of focus and shortcuts call open() and wait
 * until the window is active, because keys are sent to the widget that has the focus; many others
 * work on a form that is never shown. The palette test is the one that changes state of the whole
 * application, and it puts it back.
 */
#include "contrastratio.h"

#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
// The casts of its labels to QLabel need the whole class; the include cleaner counts no cast.
#include "widgets/hiddenlabel.h" // NOLINT(misc-include-cleaner)
#include "window/form1.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>

// Each row of a _data slot gets a form of its own, so nothing a row sets or clicks reaches the
// next one.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void isAFixedGreenWindowTitledTrefomat();
    void opensCentredOnTheScreen();
    void staysUnseenWhileTheLoadHandlersBoxWaits();
    void iconHasTheSixteenVgaColoursAt32Pixels();
    void placesEveryControlOnItsTwips_data();
    void placesEveryControlOnItsTwips();
    void showsItsTextsAtCreation_data();
    void showsItsTextsAtCreation();
    void drawsTextsInTheirColoursAndFonts_data();
    void drawsTextsInTheirColoursAndFonts();
    void takesAHighContrastPalette_data();
    void takesAHighContrastPalette();
    void entryTakesAnyLength();
    void labelsNeverRenderMarkup();
    void statusLineWidensForALongAnswerKeepingItsLeftEdge();
    void statusBarAroundTheStatusLineIsNeverSeen();
    void hiddenLabelsNeverShowTheirText();
    void guessButtonStartsDisabled();
    void focusRunsThroughEntryAndButtons_data();
    void focusRunsThroughEntryAndButtons();
    void noButtonAnswersEnterOrEscape();
    void shortcutsClickTheirButtons_data();
    void shortcutsClickTheirButtons();
};

namespace {

// At 96 dots per inch a pixel is 15 twips, 1440 to the inch. The division drops fractions, but
// every measure in the table below divides evenly: 840, 0, 3135, 375 becomes 56, 0, 209, 25.
QRect fromTwips(int left, int top, int width, int height)
{
    return { left / 15, top / 15, width / 15, height / 15 };
}

// The search goes down through all descendants, which it must for Hlaska1, whose parent is not the
// form. An unknown name gives null, and most callers use the result unchecked.
QWidget *control(Form1 &form, const QString &name)
{
    return form.findChild<QWidget *>(name);
}

} // namespace

void TestForm1::isAFixedGreenWindowTitledTrefomat()
{
    Form1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Trefomat!"));
    QCOMPARE(form.size(), QSize(304, 125));
    // Equal limits are what makes the size fixed.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!form.windowIcon().isNull());
    const QImage picture = form.grab().toImage();
    // Both points lie between controls: (2, 80) is under Label2, which ends above y 73, and over
    // Command1, which starts at 88; (300, 60) is to the right of them all.
    QCOMPARE(picture.pixelColor(2, 80), QColor(0, 192, 0));
    QCOMPARE(picture.pixelColor(300, 60), QColor(0, 192, 0));
}

void TestForm1::opensCentredOnTheScreen()
{
    Form1 form;
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The offscreen platform draws a frame of 2 pixels, as a window manager would.
    QCOMPARE(form.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
    const QRect available = form.screen()->availableGeometry();
    // Tried repeatedly, since the window system may place the window only after it is exposed. The
    // frame measures 308 by 129 pixels here, and a centre in whole pixels may be off by one
    // through rounding.
    QTRY_VERIFY((form.frameGeometry().center() - available.center()).manhattanLength() <= 1);
}

// While a box of the load handler waits for the player, the window is made ready where
// nobody sees it: it is neither shown nor a native window that assistive technology could
// list before it is opened.
void TestForm1::staysUnseenWhileTheLoadHandlersBoxWaits()
{
    Form1 form;
    // Shows that the handler ran to its end. A failed check in the lambda leaves only the lambda,
    // and a signal that never came would check nothing; in both cases the flag stays false.
    bool waited = false;
    connect(&form, &Form1::Load, this, [&] {
        QWidget box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Lets anything the form may have queued happen before it is looked at.
        QCoreApplication::processEvents();
        QVERIFY(!form.isVisible());
        // A widget has a window handle only once its native window is being made, so null is a
        // stricter demand than being invisible.
        QVERIFY(!form.windowHandle());
        waited = true;
    });
    form.open();
    QVERIFY(waited);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

void TestForm1::iconHasTheSixteenVgaColoursAt32Pixels()
{
    // All sixteen are opaque, so a half transparent pixel, as smoothing leaves at an edge, is not
    // among them and fails.
    const QList<QRgb> palette { 0xff000000, 0xff800000, 0xff008000, 0xff808000,
                                0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
                                0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff };
    const Form1 form;
    const QImage icon = form.windowIcon().pixmap(32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> used;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            // Fully transparent pixels have no colour to judge; they are the surroundings of the
            // face.
            if (qAlpha(pixel) == 0)
                continue;
            QVERIFY2(palette.contains(pixel), qPrintable(QString::number(pixel, 16)));
            used.insert(pixel);
        }
    }
    // The yellow face and its black features, and nothing else.
    QCOMPARE(used, (QSet<QRgb> { 0xffffff00, 0xff000000 }));
}

void TestForm1::placesEveryControlOnItsTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");

    QTest::newRow("Label1") << "Label1" << fromTwips(840, 0, 3135, 375);
    QTest::newRow("Hlaska1") << "Hlaska1" << fromTwips(120, 360, 4485, 285);
    QTest::newRow("Text1") << "Text1" << fromTwips(1680, 840, 420, 315);
    QTest::newRow("Command1") << "Command1" << fromTwips(120, 1320, 1095, 285);
    // Each button in the bottom row starts on the last pixel column of the one before it: Command1
    // covers x 8 to 80 and Command2 starts at 80.
    QTest::newRow("Command2") << "Command2" << fromTwips(1200, 1320, 1095, 285);
    QTest::newRow("Command3") << "Command3" << fromTwips(2280, 1320, 1095, 285);
    QTest::newRow("Command4") << "Command4" << fromTwips(3360, 1320, 1095, 285);
    QTest::newRow("Label3") << "Label3" << fromTwips(2430, 1680, 2145, 195);
    QTest::newRow("Label4") << "Label4" << fromTwips(0, 1680, 1005, 195);
    QTest::newRow("Command5") << "Command5" << fromTwips(2100, 840, 615, 315);
    // The labels whose text is never seen share their places with others: Cislo1, x 8 to 48, lies
    // wholly inside Label5, x 0 to 64.
    QTest::newRow("Cislo1") << "Cislo1" << fromTwips(120, 0, 615, 375);
    QTest::newRow("Label5") << "Label5" << fromTwips(0, 0, 975, 375);
    QTest::newRow("Label2") << "Label2" << fromTwips(0, 720, 975, 375);
}

void TestForm1::placesEveryControlOnItsTwips()
{
    QFETCH(const QString, name);
    QFETCH(const QRect, box);

    Form1 form;
    const QWidget *placed = control(form, name);
    // Mapped to the form because geometry() counts from the parent, which for Hlaska1 is the
    // status bar around it.
    QCOMPARE(QRect(placed->mapTo(&form, QPoint(0, 0)), placed->size()), box);
}

void TestForm1::showsItsTextsAtCreation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << "Label1" << QStringLiteral("Myslím si číslo od 0 do 99 !");
    QTest::newRow("Hlaska1") << "Hlaska1" << QStringLiteral("Jaké je to číslo ?");
    QTest::newRow("Text1") << "Text1" << QStringLiteral("99");
    QTest::newRow("Command1") << "Command1" << QStringLiteral("Nová hra");
    QTest::newRow("Command2") << "Command2" << QStringLiteral("Nápověda");
    QTest::newRow("Command3") << "Command3" << QStringLiteral("About");
    QTest::newRow("Command4") << "Command4" << QStringLiteral("Konec hry");
    QTest::newRow("Label3") << "Label3" << QStringLiteral("© 2002 tým Trefomat");
    QTest::newRow("Label4") << "Label4" << QStringLiteral("Loading ...");
    QTest::newRow("Command5") << "Command5" << QStringLiteral("Zkus");
}

void TestForm1::showsItsTextsAtCreation()
{
    QFETCH(const QString, name);
    QFETCH(const QString, text);

    Form1 form;
    QWidget *widget = control(form, name);
    // Stays empty if the control is missing or of another kind, as each cast then gives null; no
    // row expects an empty text, so the comparison fails.
    QString shown;
    if (auto *label = qobject_cast<QLabel *>(widget))
        shown = label->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        shown = edit->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        shown = button->text();
    QCOMPARE(shown, text);
}

void TestForm1::drawsTextsInTheirColoursAndFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<Qt::Alignment>("alignment");

    const QColor green(0, 192, 0);
    // The typeface the window names, or the free one that stands in for it.
    const QStringList comic { QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue") };
    const QStringList verdana { QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") };
    QTest::newRow("Label1") << "Label1" << QColor(Qt::white) << comic << 12.0 << true
                            << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Hlaska1") << "Hlaska1" << QColor(Qt::white) << comic << 9.75 << true
                             << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Label3") << "Label3" << QColor(Qt::black) << verdana << 8.25 << true
                            << Qt::Alignment(Qt::AlignRight);
    QTest::newRow("Label4") << "Label4" << QColor(Qt::black) << verdana << 8.25 << true
                            << Qt::Alignment(Qt::AlignLeft);
    // The empty list of families ends the test after the colour and the background; the size,
    // weight and alignment in these rows are fillers that nothing compares.
    for (const char *hidden : { "Cislo1", "Label5", "Label2" })
        QTest::newRow(hidden) << hidden << green << QStringList() << 0.0 << false
                              << Qt::Alignment();
}

void TestForm1::drawsTextsInTheirColoursAndFonts()
{
    QFETCH(const QString, name);
    QFETCH(const QColor, colour);
    QFETCH(const QStringList, families);
    QFETCH(const qreal, points);
    QFETCH(const bool, bold);
    QFETCH(const Qt::Alignment, alignment);

    Form1 form;
    auto *label = qobject_cast<QLabel *>(control(form, name));
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    // Without a background of its own a label lets the window's colour through.
    QVERIFY(!label->autoFillBackground());
    if (families.isEmpty())
        return;
    // The mask drops the vertical part of the alignment, which the rows do not state.
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, alignment);
    // QFontInfo names the family really in use, where font() would only repeat the one asked for.
    QVERIFY2(families.contains(QFontInfo(label->font()).family()),
             qPrintable(QFontInfo(label->font()).family()));
    // Sizes keep their fractions: 9.75 points are 13 pixels at 96 dots per inch, 8.25 points are
    // 11.
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(label->font().bold(), bold);
}

void TestForm1::takesAHighContrastPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("selection");
    QTest::addColumn<QColor>("selectedText");

    // The selection has to pass as well, or the palette would not count as high contrast: black on
    // cyan is about 16.7:1.
    QTest::newRow("dark") << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::cyan)
                          << QColor(Qt::black);
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::darkBlue)
                           << QColor(Qt::white);
    QTest::newRow("yellow on black")
        << QColor(Qt::black) << QColor(Qt::yellow) << QColor(Qt::yellow) << QColor(Qt::black);
}

// A desktop theme's palette whose every text stands 7:1 from its background is a request
// for high contrast: every label is drawn 7:1 from the window, the hidden ones in the
// window's colour, in the layout's places. Without it the colours stay.
void TestForm1::takesAHighContrastPalette()
{
    QFETCH(const QColor, window);
    QFETCH(const QColor, text);
    QFETCH(const QColor, selection);
    QFETCH(const QColor, selectedText);

    // Kept to be put back, since the palette belongs to the whole application and later tests
    // build forms too.
    const QPalette platform = QApplication::palette();
    // Built before the theme is set, to compare places and colours with.
    Form1 plain;
    QPalette theme;
    for (const QPalette::ColorRole role : { QPalette::Window, QPalette::Base, QPalette::Button })
        theme.setColor(role, window);
    for (const QPalette::ColorRole role :
         { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        theme.setColor(role, text);
    theme.setColor(QPalette::Highlight, selection);
    theme.setColor(QPalette::HighlightedText, selectedText);
    QApplication::setPalette(theme);
    Form1 form;
    // Put back before the first check, so that a failure cannot leave the theme behind. It also
    // means that the themed form has to keep its colours after the application's palette has
    // changed again.
    QApplication::setPalette(platform);
    // Where no control lies.
    const QColor background = form.grab().toImage().pixelColor(300, 60);
    QCOMPARE(background, window);
    for (const char *visible : { "Label1", "Hlaska1", "Label3", "Label4" }) {
        const QColor colour = control(form, visible)->palette().color(QPalette::WindowText);
        QVERIFY2(contrast(colour, background) >= 7, visible);
    }
    // Text in exactly the background's colour cannot be seen, so these labels have to follow the
    // theme too.
    for (const char *hidden : { "Cislo1", "Label5", "Label2" })
        QCOMPARE(control(form, hidden)->palette().color(QPalette::WindowText), background);
    for (const char *name : { "Label1", "Hlaska1", "Text1", "Command1", "Label3", "Label4" })
        QCOMPARE(control(form, name)->geometry(), control(plain, name)->geometry());
    // The first form has lived through both changes of the palette and is still green.
    QCOMPARE(plain.grab().toImage().pixelColor(300, 60), QColor(0, 192, 0));
}

void TestForm1::entryTakesAnyLength()
{
    Form1 form;
    QCOMPARE(form.Text1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(form.Text1->toolTip(), QStringLiteral("Zkuste uhodnout, jaké číslo si myslím !"));
    // Longer than the 32767 characters a QLineEdit takes by default.
    const QString longGuess(40000, u'7');
    form.Text1->setText(longGuess);
    QCOMPARE(form.Text1->text().size(), longGuess.size());
}

void TestForm1::labelsNeverRenderMarkup()
{
    Form1 form;
    const QList<QLabel *> labels = form.findChildren<QLabel *>();
    // Four visible labels and three hidden ones. The count keeps the loop from passing on an empty
    // list, and has to change when a label is added.
    QCOMPARE(labels.size(), 7);
    for (QLabel *label : labels)
        QCOMPARE(label->textFormat(), Qt::PlainText);

    // Read as rich text the markup would shrink to the one bold "x".
    form.Hlaska1->setText(QStringLiteral("<b>x</b><img src=\"missing.png\">"));
    // The whole string must be wider than its first eight characters, so the image tag has to be
    // laid out as text too.
    QVERIFY(form.Hlaska1->sizeHint().width()
            > form.Hlaska1->fontMetrics().horizontalAdvance(QStringLiteral("<b>x</b>")));
}

void TestForm1::statusLineWidensForALongAnswerKeepingItsLeftEdge()
{
    Form1 form;
    const QRect box = form.Hlaska1->geometry();
    const QString longAnswer = QString(60, u'9') + QStringLiteral(" to není zkuste ubrat !");
    // Measured in the label's own font, whichever family the system supplied.
    const int needed = form.Hlaska1->fontMetrics().horizontalAdvance(longAnswer);
    // Set before the window is shown, fitted when it is.
    form.Hlaska1->setText(longAnswer);
    form.show();
    QCOMPARE(form.Hlaska1->x(), box.x());
    QVERIFY(form.Hlaska1->width() >= needed);

    // A short answer must bring back the original box, so the width is fitted to each text and
    // does not only grow.
    form.Hlaska1->setText(QStringLiteral("1 to není zkuste přidat !"));
    QCOMPARE(form.Hlaska1->geometry(), box);
    // Widened once more, this time in a window already shown.
    form.Hlaska1->setText(longAnswer);
    QCOMPARE(form.Hlaska1->x(), box.x());
    QVERIFY(form.Hlaska1->width() >= needed);
}

// Assistive technology finds the status line in a status bar; the player sees no bar, and
// clicks and the focus go by it.
void TestForm1::statusBarAroundTheStatusLineIsNeverSeen()
{
    Form1 form;
    form.show();
    QWidget *bar = form.Hlaska1->parentWidget();
    QVERIFY(bar != &form);
    // The bar covers the whole form, so places inside it equal places in the form. That is also
    // why the mouse has to pass through it: it would otherwise take clicks meant for the controls
    // it covers.
    QCOMPARE(bar->geometry(), form.rect());
    QVERIFY(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    // With no text in the label, anything painted would come from the bar.
    form.Hlaska1->setText(QString());
    QImage drawn(bar->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the inherited green off the image; what remains is
    // what the bar and its children paint themselves.
    bar->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // Filled like the first image, as a new QImage holds undefined pixels. The two are equal only
    // if the bar left no trace.
    QImage nothing(bar->size(), QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    QCOMPARE(drawn, nothing);
}

void TestForm1::hiddenLabelsNeverShowTheirText()
{
    Form1 form;
    const QImage empty = form.grab().toImage();
    for (QLabel *label : { static_cast<QLabel *>(form.Cislo1), static_cast<QLabel *>(form.Label5),
                           static_cast<QLabel *>(form.Label2) })
        label->setText(QStringLiteral("8888888888 88:88:88"));
    // The whole window is compared, so text running out of a label's box over its neighbours would
    // show as well.
    QCOMPARE(form.grab().toImage(), empty);
}

void TestForm1::guessButtonStartsDisabled()
{
    const Form1 form;
    QVERIFY(!form.Command5->isEnabled());
}

void TestForm1::focusRunsThroughEntryAndButtons_data()
{
    QTest::addColumn<bool>("guessAllowed");
    QTest::addColumn<QStringList>("order");

    // The order ends where it began, to show that Tab wraps round to the entry. Command5 comes
    // last when enabled and is passed over when disabled.
    QTest::newRow("Zkus disabled") << false << QStringList { "Text1",    "Command1", "Command2",
                                                             "Command3", "Command4", "Text1" };
    QTest::newRow("Zkus enabled") << true
                                  << QStringList { "Text1",    "Command1", "Command2", "Command3",
                                                   "Command4", "Command5", "Text1" };
}

void TestForm1::focusRunsThroughEntryAndButtons()
{
    QFETCH(const bool, guessAllowed);
    QFETCH(const QStringList, order);

    Form1 form;
    form.Command5->setEnabled(guessAllowed);
    form.open();
    // Until the window is active there may be no focus widget at all, and the next line uses it
    // unchecked.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList visited { QApplication::focusWidget()->objectName() };
    while (visited.size() < order.size()) {
        // Sent to whichever widget has the focus now, so every Tab starts where the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
}

void TestForm1::noButtonAnswersEnterOrEscape()
{
    Form1 form;
    // Disabled it could not be clicked by any key, and its silence would prove nothing.
    form.Command5->setEnabled(true);
    form.open();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    int clicks = 0;
    const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });

    QList<QWidget *> focusable { form.Text1 };
    focusable.append(QList<QWidget *>(buttons.begin(), buttons.end()));
    for (QWidget *widget : focusable) {
        widget->setFocus();
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape })
            QTest::keyClick(widget, key);
    }
    QCOMPARE(clicks, 0);
    // Space does click a button, which shows that the counter is connected and the zero above
    // means something.
    QTest::keyClick(form.Command1, Qt::Key_Space);
    QCOMPARE(clicks, 1);
}

void TestForm1::shortcutsClickTheirButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("button");

    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << "Command2";
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command1";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command4";
    // Ctrl+W and Ctrl+Q lead to the same button.
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command4";
}

// From wherever the focus is, the entry too, each key clicks its button once and no other.
// "Zkus" is disabled, as before the first round, and Ctrl+N still starts one.
void TestForm1::shortcutsClickTheirButtons()
{
    QFETCH(const int, key);
    QFETCH(const Qt::KeyboardModifiers, modifiers);
    QFETCH(const QString, button);

    Form1 form;
    form.open();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!form.Command5->isEnabled());
    QStringList clicked;
    const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
    // The lambda takes the button by value, as the loop variable is gone when a click comes, and
    // the list by reference.
    for (QPushButton *push : buttons)
        connect(push, &QPushButton::clicked, this,
                [&, push] { clicked.append(push->objectName()); });

    QList<QWidget *> focusable { form.Text1 };
    for (QPushButton *push : buttons) {
        // A disabled button does not take the focus, so no key could start from it.
        if (push->isEnabled())
            focusable.append(push);
    }
    for (QWidget *widget : focusable) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key(key), modifiers);
        // Comparing the whole list rules out a second click and a click on another button at once.
        QCOMPARE(clicked, QStringList { button });
        // Emptied for the next widget, whose click would otherwise be the second name in the list.
        clicked.clear();
    }
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"

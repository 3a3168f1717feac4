#include "form1.h"

#include "accessibility/controlaccessibility.h"
#include "accessibility/statusbar.h"
#include "authorship.h"
#include "contrast.h"
#include "face/trefomaticon.h"
#include "firstexposure.h"
#include "form1texts.h"
#include "log/trefomatlog.h"
#include "runtime/desktopcontrast.h"
#include "runtime/desktopfileonx.h"
#include "runtime/framedplacement.h"
#include "runtime/freedmemory.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

namespace {

const QColor Green(0, 192, 0);
constexpr int ClockInterval = 500;

// The layout is drawn in twips; 15 of them make a pixel.
QRect fromTwips(int left, int top, int width, int height)
{
    return { left / 15, top / 15, width / 15, height / 15 };
}

// Not QFontDatabase::hasFamily, which asks fontconfig to resolve aliases every time.
bool isInstalled(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont font(const QString &family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Each font is the typeface the window names where that is installed, and a free one of the
// same kind that stands in for it elsewhere: Comic Neue, a casual hand-lettered face like
// Comic Sans MS, and DejaVu Sans, a wide sans serif made for small sizes like Verdana.
// Choosing one family up front spares Qt the search for fallbacks of a family that is not
// there.
QFont standIn(const QString &named, const QString &free, qreal pointSize, bool bold)
{
    if (isInstalled(named))
        return font(named, pointSize, bold);
    qCDebug(lcTrefomat, "%s is not installed; %s stands in for it", qUtf8Printable(named),
            qUtf8Printable(free));
    return font(free, pointSize, bold);
}

QFont comicSans(qreal pointSize)
{
    return standIn(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), pointSize, true);
}

QFont verdanaBold()
{
    return standIn(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), 8.25, true);
}

// MS Sans Serif is a plain sans serif drawn for the captions of controls at 8.25 pt; where it
// is missing, the platform's own interface typeface stands in for it, at the same 8.25 pt:
// the window is measured in twips, so a larger desktop font would cut the captions. A player
// who wants larger text scales the whole window.
QFont msSansSerif()
{
    const QString family = QStringLiteral("MS Sans Serif");
    if (isInstalled(family))
        return font(family, 8.25, false);
    const QString platforms = QApplication::font().family();
    qCDebug(lcTrefomat, "%s is not installed; the platform's %s stands in for it",
            qUtf8Printable(family), qUtf8Printable(platforms));
    return font(platforms, 8.25, false);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

QLabel *headline(QWidget *parent)
{
    auto *label = new QLabel(Form1Texts::Headline, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(fromTwips(840, 0, 3135, 375));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(comicSans(12));
    setTextColour(label, Qt::white);
    return label;
}

AutoSizeLabel *autoSizeLabel(const QString &text, const QRect &box, const QFont &font,
                             const QColor &colour, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new AutoSizeLabel(QString(), box, parent);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setTextColour(label, colour);
    label->setText(text);
    return label;
}

// Inside a status bar that speaks every text of the status line to a screen reader, the same
// one again too, so that the player hears each answer without having to ask.
AutoSizeLabel *statusLine(QWidget *window)
{
    auto *bar = new StatusBar(window);
    auto *label = autoSizeLabel(Form1Texts::Question, fromTwips(120, 360, 4485, 285),
                                comicSans(9.75), Qt::white, Qt::AlignHCenter, bar);
    QObject::connect(label, &AutoSizeLabel::textSet, bar, &StatusBar::announce);
    return label;
}

GuessEdit *entry(QWidget *parent)
{
    auto *edit = new GuessEdit(Form1Texts::InitialGuess, parent);
    edit->setGeometry(fromTwips(1680, 840, 420, 315));
    edit->setFont(msSansSerif());
    edit->setAlignment(Qt::AlignCenter);
    edit->setToolTip(Form1Texts::GuessTip);
    edit->setAccessibleName(Form1Texts::GuessName);
    edit->setAccessibleDescription(Form1Texts::GuessDescription);
    return edit;
}

QPushButton *button(const QString &text, const QRect &box, QWidget *parent)
{
    auto *push = new QPushButton(text, parent);
    push->setGeometry(box);
    push->setFont(msSansSerif());
    // Enter in the entry field must not click a button for the player.
    push->setAutoDefault(false);
    push->setDefault(false);
    return push;
}

HiddenLabel *hiddenLabel(const QRect &box, QWidget *parent)
{
    auto *label = new HiddenLabel(Green, box, parent);
    // Beneath the visible labels, so that their text is never painted over in green.
    label->lower();
    return label;
}

QTimer *clock(QWidget *parent)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(ClockInterval);
    timer->start();
    return timer;
}

// The keys a desktop's own games answer. Each clicks its button, so that it takes the
// button's path and acts only where the button would; within the window alone, so that
// none acts while a box is open.
void addShortcut(const QKeySequence &keys, QPushButton *button, QWidget *window)
{
    auto *shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

// Installed before the first control exists, so that nothing asks for an interface early.
Qt::WindowFlags form1Flags()
{
    installControlAccessibility();
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

// Centred on the available area; where the window does not fit, its top-left corner stays
// on the area, with the title bar and the first controls.
QPoint centredTopLeft(const QRect &available, const QSize &window)
{
    const int left = available.left() + ((available.width() - window.width()) / 2);
    const int top = available.top() + ((available.height() - window.height()) / 2);
    return { std::max(left, available.left()), std::max(top, available.top()) };
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent, form1Flags())
    , Label1(headline(this))
    , Hlaska1(statusLine(this))
    , Text1(entry(this))
    , Command1(button(Form1Texts::NewGame, fromTwips(120, 1320, 1095, 285), this))
    , Command2(button(Form1Texts::Help, fromTwips(1200, 1320, 1095, 285), this))
    , Command3(button(Form1Texts::About, fromTwips(2280, 1320, 1095, 285), this))
    , Command4(button(Form1Texts::Quit, fromTwips(3360, 1320, 1095, 285), this))
    , Label3(autoSizeLabel(Authorship::Copyright, fromTwips(2430, 1680, 2145, 195), verdanaBold(),
                           Qt::black, Qt::AlignRight, this))
    , Label4(autoSizeLabel(Form1Texts::Loading, fromTwips(0, 1680, 1005, 195), verdanaBold(),
                           Qt::black, Qt::AlignLeft, this))
    , Command5(button(Form1Texts::Guess, fromTwips(2100, 840, 615, 315), this))
    , Cislo1(hiddenLabel(fromTwips(120, 0, 615, 375), this))
    , Label5(hiddenLabel(fromTwips(0, 0, 975, 375), this))
    , Label2(hiddenLabel(fromTwips(0, 720, 975, 375), this))
    , Timer1(clock(this))
    , m_background(Green)
{
    const std::pair<QObject *, const char *> names[] = {
        { Label1, "Label1" },     { Hlaska1, "Hlaska1" },   { Text1, "Text1" },
        { Command1, "Command1" }, { Command2, "Command2" }, { Command3, "Command3" },
        { Command4, "Command4" }, { Label3, "Label3" },     { Label4, "Label4" },
        { Command5, "Command5" }, { Cislo1, "Cislo1" },     { Label5, "Label5" },
        { Label2, "Label2" },     { Timer1, "Timer1" },
    };
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Form1Texts::Title);
    setWindowIcon(trefomatIcon());
    setFixedSize(fromTwips(0, 0, 4560, 1875).size());
    Command3->setAccessibleDescription(Form1Texts::AboutDescription);
    useDesktopColoursWhereAsked();
    Command5->setEnabled(false);
    // The clock runs from the start, but its ticks reach the label only once the window is
    // on the screen: a label that changes while its window is hidden is held by screen
    // readers for one that cannot be seen, and left out of their review of the window.
    Timer1->blockSignals(true);
    addShortcut(QKeySequence(Qt::Key_F1), Command2, this);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), Command1, this);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), Command4, this);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), Command4, this);
    QWidget *const tabOrder[] = { Text1, Command1, Command2, Command3, Command4, Command5 };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

Form1::~Form1() = default;

void Form1::open()
{
    // While a box of the load handler waits for the player, the window is drawn once where
    // nobody sees it, so that its fonts are open and their glyphs drawn when it is shown:
    // once the box has been drawn, which it is on being exposed.
    {
        const FirstExposure boxDrawn(
            QCoreApplication::instance(),
            [this](const QWindow *box) { return box != windowHandle(); },
            [this] { QMetaObject::invokeMethod(this, &Form1::drawUnseen, Qt::QueuedConnection); });
        emit Load();
    }
    askDesktopForContrast();
    // The window exists, unseen, for the window manager to say what frame it will get.
    winId();
    nameDesktopFileOnX(windowHandle());
    m_placement = std::make_unique<FramedPlacement>(windowHandle());
    m_placement->place([this](const QMargins &frame) { placeCentred(frame); });
    Text1->setFocus();
    show();
    new FirstExposure(
        windowHandle(), [](const QWindow *) { return true; },
        [this] {
            // Once the first paint is done.
            QMetaObject::invokeMethod(this, &giveBackFreedMemory, Qt::QueuedConnection);
        });
}

// Placed by what is inside the frame, as the boxes are: window managers read a frame's
// position each their own way, the inside's alike.
void Form1::placeCentred(const QMargins &frame)
{
    const QScreen *on = screen();
    if (!on) {
        qCDebug(lcTrefomat, "No screen to centre the window on; it stays where it is");
        return;
    }
    const QPoint framed = centredTopLeft(on->availableGeometry(), size().grownBy(frame));
    setGeometry(QRect(framed + QPoint(frame.left(), frame.top()), size()));
}

// Into an image of the window's own size and pixel ratio, so that the glyphs drawn are the
// ones its first paint needs. No native window is made for it, so assistive technology sees
// nothing of the window before it is shown.
void Form1::drawUnseen()
{
    if (isVisible())
        return;
    askDesktopForContrast();
    const QScreen *on = screen();
    const qreal ratio = on ? on->devicePixelRatio() : qApp->devicePixelRatio();
    QImage unseen(size() * ratio, QImage::Format_RGB32);
    unseen.setDevicePixelRatio(ratio);
    render(&unseen);
}

void Form1::showEvent(QShowEvent *event)
{
    Timer1->blockSignals(false);
    QWidget::showEvent(event);
}

// Asked once, before the window is first drawn: while a box of the load handler waits for
// the player where there is one, so that the asking delays neither the box nor the window.
void Form1::askDesktopForContrast()
{
    if (m_contrastAsked)
        return;
    m_contrastAsked = true;
    m_highContrastAsked = desktopAsksForHighContrast();
    if (m_highContrastAsked)
        useDesktopColoursWhereAsked();
}

// White on green stands 2.5:1 apart. Where the desktop asks for high contrast, by its
// setting or by a palette of its theme's, the window takes the desktop's own window colours,
// or black on white where those stand less than 7:1 apart; the hidden labels take the new
// background, so that they stay unseen.
void Form1::useDesktopColoursWhereAsked()
{
    QColor background = Green;
    QColor bright = Qt::white;
    QColor dark = Qt::black;
    const QPalette desktop = QApplication::palette();
    if (m_highContrastAsked || isHighContrast(desktop)) {
        background = desktop.color(QPalette::Window);
        bright = desktop.color(QPalette::WindowText);
        qCDebug(lcTrefomat, "High contrast, asked for by the desktop's %s: %s on %s",
                m_highContrastAsked ? "setting" : "theme", qUtf8Printable(bright.name()),
                qUtf8Printable(background.name()));
        if (contrastRatio(background, bright) < EnhancedContrast) {
            qCDebug(lcTrefomat, "The desktop's colours stand less than 7:1 apart; black on white");
            background = Qt::white;
            bright = Qt::black;
        }
        dark = bright;
    }
    m_background = background;
    for (QWidget *label : { static_cast<QWidget *>(Label1), static_cast<QWidget *>(Hlaska1) })
        setTextColour(label, bright);
    for (QWidget *label : { Label3, Label4 })
        setTextColour(label, dark);
    for (QWidget *label : { Cislo1, Label5, Label2 })
        setTextColour(label, background);
    update();
}

// Painted rather than set in the palette, which would pass the green on to the buttons and
// the entry field; those keep the platform's colours.
void Form1::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_background);
}

// Closing never asks and is never refused.
void Form1::closeEvent(QCloseEvent *event)
{
    emit Unload();
    event->accept();
}

#include "qtruntime.h"

#include "boxstyle.h"
#include "desktopfileonx.h"
#include "desktopnames.h"
#include "eventsound.h"
#include "framedplacement.h"
#include "freedmemory.h"
#include "kdesettings.h"
#include "log/trefomatlog.h"
#include "numbertext.h"
#include "runtime.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTime>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

QMessageBox::Icon iconFor(MessageStyle style)
{
    switch (style) {
    case MessageStyle::Question:
        return QMessageBox::Question;
    case MessageStyle::Exclamation:
        return QMessageBox::Warning;
    case MessageStyle::Information:
        return QMessageBox::Information;
    case MessageStyle::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

// The locale whose notation the user reads numbers in, from the variables Qt itself takes
// it from, in Qt's order. Made once: the system locale asks the system anew for its decimal
// point at every character it reads.
QLocale numberLocale()
{
    if (QLocale() != QLocale::system())
        return {}; // set for the whole program
    for (const char *variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return QLocale(name);
    }
    qCDebug(lcTrefomat, "No LC_ALL, LC_NUMERIC or LANG is set; numbers are read as in C");
    return QLocale::c();
}

// Qt looks a box's icon and its OK button's icon up in the icon theme first. Where no
// desktop sets a theme there is only hicolor, which holds none of them: Qt would read the
// whole of its index only to fall back to drawings of its own. Pointed at no theme while
// the box is made, the lookup falls back at once, to the very same drawings.
class WithoutIconTheme
{
public:
    WithoutIconTheme()
        : m_noTheme(QIcon::themeName() == QIcon::fallbackThemeName())
    {
        if (!m_noTheme)
            return;
        m_paths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({ QStringLiteral(":/trefomat/no-icon-theme") });
    }
    ~WithoutIconTheme()
    {
        if (m_noTheme)
            QIcon::setThemeSearchPaths(m_paths);
    }
    WithoutIconTheme(const WithoutIconTheme &) = delete;
    WithoutIconTheme &operator=(const WithoutIconTheme &) = delete;

private:
    bool m_noTheme;
    QStringList m_paths;
};

// The window on the screen that a box belongs to: the program's main window, not a box or a
// tooltip. Not the active window, which there is none of while the window manager closes
// the window, nor where the desktop has just given the focus away. Before the main window
// is shown there is none, and a box stands alone.
QWidget *boxOwner()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto owner = std::ranges::find_if(windows, [](const QWidget *window) {
        return window->windowType() == Qt::Window && window->isVisible()
            && !qobject_cast<const QDialog *>(window);
    });
    return owner == windows.cend() ? nullptr : *owner;
}

// On X a box without an owner is a window of its own, which Qt centres on the screen, and
// only X is told that it is a dialog: a dialog to Qt would be transient for Qt's hidden
// group leader, a window no window manager can keep it over.
constexpr Qt::WindowFlags aloneBoxFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Where the box's frame stands centred on the centre given, wholly on the area where it fits.
QPoint centredOn(const QPoint &centre, const QSize &framed, const QRect &area)
{
    QRect placed(QPoint(), framed);
    placed.moveCenter(centre);
    const int left
        = std::max(area.left(), std::min(placed.left(), area.right() + 1 - framed.width()));
    const int top
        = std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - framed.height()));
    return { left, top };
}

// The area of the screen a widget stands on that windows may take; where Qt knows no screen,
// the widget's own place, so that a box stays where it is.
QRect availableArea(const QWidget *widget)
{
    if (const QScreen *screen = widget->screen())
        return screen->availableGeometry();
    qCDebug(lcTrefomat, "No screen to centre a box on; it stays where it is");
    return widget->geometry();
}

// Owned by the window, a box is transient for it, so the window manager or compositor keeps
// it over the window. A box is centred here, where its size is settled and before it is
// mapped, rather than by QDialog, which guesses the frames and falls back to a fixed 10 by
// 40 pixels where a window manager reports no side borders or no window is on the screen.
// An owned box gets the same frame as its window, so centring the one inside on the other
// centres the frames too; a box alone is centred on the screen with the frame the window
// manager said it would get, or, where it said none, once its frame is known.
class Box : public QMessageBox
{
public:
    Box(const QString &text, const QString &title, QWidget *owner)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, owner)
    {
    }

    // After the modality, which makes the box a dialog again. Only on X: elsewhere a dialog
    // without an owner is transient for nothing.
    void standAloneWithoutOwner()
    {
        if (parentWidget() || QGuiApplication::platformName() != u"xcb")
            return;
        setWindowFlags(aloneBoxFlags);
        // The type reaches X only on a window that exists; the window manager frames a
        // window by its type.
        winId();
        setAttribute(Qt::WA_X11NetWmWindowTypeDialog);
        // Asked once the window manager knows the box's type, before the box is mapped.
        m_placement = std::make_unique<FramedPlacement>(windowHandle());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        nameDesktopFileOnX(windowHandle());
        if (const QWidget *owner = parentWidget()) {
            const QRect area = availableArea(owner);
            setGeometry(QRect(centredOn(owner->geometry().center(), size(), area), size()));
            return;
        }
        if (!m_placement)
            m_placement = std::make_unique<FramedPlacement>(windowHandle());
        m_placement->place([this](const QMargins &frame) { placeAlone(frame); });
    }

private:
    // Placed by what is inside the frame: window managers read a frame's position each
    // their own way, the inside's alike.
    void placeAlone(const QMargins &frame)
    {
        const QRect area = availableArea(this);
        const QPoint framed = centredOn(area.center(), size().grownBy(frame), area);
        setGeometry(QRect(framed + QPoint(frame.left(), frame.top()), size()));
    }

    std::unique_ptr<FramedPlacement> m_placement;
};

} // namespace

// Seeded once from the system's entropy, so every run plays other targets.
QtRuntime::QtRuntime()
    : m_random(QRandomGenerator::system()->generate())
    , m_timeFormat(timeOfDayFormat(QLocale()))
    , m_numbers(numberLocale())
    , m_sound(QGuiApplication::applicationDisplayName(), QGuiApplication::desktopFileName())
{
}

QtRuntime::~QtRuntime() = default;

// On X the desktop rings its bell in the user's alert sound; Qt's Wayland platform has no
// bell, so there the desktop's event sound stands in for it. KDE Plasma sounds no X bell
// unless asked to (its default is the X server's own, which few machines have), and alerts
// with its workspace's event sound instead: on KDE the game plays that, on X too, and rings
// the X bell only where a visual bell is set, which Plasma flashes.
void QtRuntime::SoundBeep()
{
    const bool onX = !QGuiApplication::platformName().startsWith(u"wayland");
    if (!onDesktop("KDE")) {
        if (onX)
            QApplication::beep();
        else
            m_sound.play();
        return;
    }
    if (onX
        && kdeTrue(kdeSetting(QStringLiteral("kaccessrc"), QStringLiteral("Bell"),
                              QStringLiteral("VisibleBell")),
                   false))
        QApplication::beep();
    m_sound.play();
}

void QtRuntime::ShowMessage(const QString &text, MessageStyle style, const QString &title)
{
    showBox(text, style, title);
    giveBackFreedMemory();
}

void QtRuntime::showBox(const QString &text, MessageStyle style, const QString &title)
{
    if (!m_boxStyle)
        m_boxStyle = std::make_unique<BoxStyle>();
    Box box(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), title, boxOwner());
    box.setStyle(m_boxStyle.get());
    // QMessageBox's buttons stand in a button box of its own, which does not take the box's
    // style; a Qt that lays its boxes out otherwise keeps its own style for them.
    if (auto *buttons = box.findChild<QDialogButtonBox *>())
        buttons->setStyle(m_boxStyle.get());
    else
        qCDebug(lcTrefomat, "The message box has no button box; its buttons keep Qt's style");
    {
        const WithoutIconTheme quickIcons;
        box.setIcon(iconFor(style));
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The texts can carry what the player typed; it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.standAloneWithoutOwner();
    box.exec();
}

double QtRuntime::NextRandom()
{
    return m_random.generateDouble();
}

QString QtRuntime::TimeOfDayText()
{
    return QLocale().toString(QTime::currentTime(), m_timeFormat);
}

std::optional<double> QtRuntime::TextToNumber(const QString &text)
{
    return textToNumber(text, m_numbers);
}

QString QtRuntime::NumberToText(double number)
{
    return numberToText(number);
}

// QCoreApplication::quit() would first close every window and so run the unload handler;
// exit() only leaves the event loop, and hiding the windows takes them off the screen now.
void QtRuntime::EndRun()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

#include "qtruntime.h"

#include "boxstyle.h"
#include "numbertext.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QTime>
#include <QWidget>

#include <algorithm>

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
    const auto owner = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->windowType() == Qt::Window && window->isVisible()
            && !qobject_cast<const QDialog *>(window);
    });
    return owner == windows.cend() ? nullptr : *owner;
}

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
// bell, so there the desktop's event sound stands in for it.
void QtRuntime::SoundBeep()
{
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        m_sound.play();
    else
        QApplication::beep();
}

void QtRuntime::ShowMessage(const QString &text, MessageStyle style, const QString &title)
{
    if (!m_boxStyle)
        m_boxStyle = std::make_unique<BoxStyle>();
    // Owned by the window, the box is transient for it: the window manager or compositor
    // keeps it over the window and places it there, and Qt centres it on it.
    QMessageBox box(QMessageBox::NoIcon, title,
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    QMessageBox::NoButton, boxOwner());
    box.setStyle(m_boxStyle.get());
    box.findChild<QDialogButtonBox *>()->setStyle(m_boxStyle.get());
    {
        const WithoutIconTheme quickIcons;
        box.setIcon(iconFor(style));
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The texts can carry what the player typed; it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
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

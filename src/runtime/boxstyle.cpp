#include "boxstyle.h"

#include "fallbackokicon.h"
#include "focusringstyle.h"
#include "log/trefomatlog.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

// The application's style once more, for the boxes alone, since a proxy owns its base. The
// game's own proxy has no name: over it, as where Qt's factory makes no style of the name,
// the boxes' proxy is made over the desktop's style, as the game's own proxy is.
QStyle *applicationStyleAgain()
{
    const QString name = QApplication::style()->name();
    if (name.isEmpty())
        return nullptr;
    QStyle *style = QStyleFactory::create(name);
    if (!style)
        qCDebug(lcTrefomat, "Qt makes no style %s again; the boxes take the desktop's style",
                qUtf8Printable(name));
    return style;
}

} // namespace

BoxStyle::BoxStyle()
    : FocusRingStyle(applicationStyleAgain())
    , m_ok(fallbackOkIcon())
{
}

QIcon BoxStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                             const QWidget *widget) const
{
    if (icon == SP_DialogOkButton && QIcon::themeName() == QIcon::fallbackThemeName()) {
        qCDebug(lcTrefomat, "No icon theme is set; the OK button takes Qt's own drawing");
        return m_ok;
    }
    return FocusRingStyle::standardIcon(icon, option, widget);
}

/*
 * Adds one icon rule to the focus ring style, which it sets on a new instance of the application's
 * current style.
 */
#include "boxstyle.h"

#include "fallbackokicon.h"

#include <QApplication>
#include <QStyleFactory>

// The proxy takes ownership of its base, so it gets an instance of its own.
BoxStyle::BoxStyle()
    : FocusRingStyle(QStyleFactory::create(QApplication::style()->name()))
    , m_ok(fallbackOkIcon())
{
}

QIcon BoxStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                             const QWidget *widget) const
{
    if (icon == SP_DialogOkButton && QIcon::themeName() == QIcon::fallbackThemeName())
        return m_ok;
    return FocusRingStyle::standardIcon(icon, option, widget);
}

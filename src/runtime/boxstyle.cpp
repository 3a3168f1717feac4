#include "boxstyle.h"

#include <QApplication>
#include <QStyleFactory>

BoxStyle::BoxStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    for (const int size : { 16, 32, 128 })
        m_ok.addFile(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-%1.png")
                .arg(size),
            QSize(size, size));
}

QIcon BoxStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                             const QWidget *widget) const
{
    if (icon == SP_DialogOkButton && QIcon::themeName() == QIcon::fallbackThemeName())
        return m_ok;
    return QProxyStyle::standardIcon(icon, option, widget);
}

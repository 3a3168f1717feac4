/*
 * Asks the desktop's settings only after the environment names GNOME, and takes an unreadable
 * setting as no.
 */
#include "desktopcontrast.h"

#include "desktopsettings.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace {

bool onGnome()
{
    // The variable is a list: "ubuntu:GNOME" splits into "ubuntu" and "gnome" and matches. Unset,
    // it matches nothing.
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    return desktops.contains("gnome");
}

} // namespace

bool desktopAsksForHighContrast()
{
    if (!onGnome())
        return false;
    return DesktopSettings("org.gnome.desktop.a11y.interface")
        .boolean("high-contrast")
        .value_or(false);
}

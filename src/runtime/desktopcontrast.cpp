/*
 * Reads one desktop setting, giving false off GNOME or without a value.
 */
#include "desktopcontrast.h"

#include "desktopnames.h"
#include "desktopsettings.h"

bool desktopAsksForHighContrast()
{
    if (!onDesktop("GNOME"))
        return false;
    return DesktopSettings("org.gnome.desktop.a11y.interface")
        .boolean("high-contrast")
        .value_or(false);
}

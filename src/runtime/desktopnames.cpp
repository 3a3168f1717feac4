/*
 * Entries are compared whole, ignoring case: under "ubuntu:GNOME" the name "gnome" matches, but
 * "gno" does not.
 */
#include "desktopnames.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <algorithm>

bool onDesktop(const char *name)
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return std::ranges::any_of(desktops, [name](const QByteArray &desktop) {
        return qstricmp(desktop.constData(), name) == 0;
    });
}

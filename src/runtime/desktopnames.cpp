#include "desktopnames.h"

#include <QByteArrayList>
#include <QtGlobal>

bool onDesktop(const char *name)
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    for (const QByteArray &desktop : desktops)
        if (qstricmp(desktop.constData(), name) == 0)
            return true;
    return false;
}

#pragma once

#include <QIcon>

// The game's icon, the face of trefomatface.h at whatever size is asked for.
QIcon trefomatIcon();

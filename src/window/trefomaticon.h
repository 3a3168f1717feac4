#pragma once

#include <QIcon>
#include <QImage>

// The game's icon, a smiling yellow face: a yellow disc with a black outline, two upright
// oval eyes and a short stroke for a mouth. Every size comes from this one drawing; at the
// classic 32 x 32 it is reduced to the 16 colours of the old palette.
QImage trefomatIconImage(int size);
QIcon trefomatIcon();

#pragma once

#include <QImage>

// The game's face, a smiling yellow disc with a black outline, two upright oval eyes and a
// short stroke for a mouth, drawn at any size. At 32 x 32 it is reduced to the 16 colours of
// the VGA palette.
QImage trefomatFace(int size);

#pragma once

#include <QImage>
#include <QList>

// The face as trefomatFace() draws it at the sizes offered to the window manager, drawn at
// build time into the program: every window shows its icon without drawing it. A null
// image for any other size.
QImage prerenderedFace(int size);
QList<int> prerenderedFaceSizes();

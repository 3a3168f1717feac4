#pragma once

#include <QIcon>

// The icon Qt gives an OK button where no icon theme has one: its drawing in three sizes
// from Qt's own resources. Qt reads all three through its image plugins as it makes a box,
// only to learn their sizes. This icon reads the one a button is drawn with, when it is
// drawn, and hands anything else to an icon Qt makes the usual way.
QIcon fallbackOkIcon();

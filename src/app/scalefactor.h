#pragma once

// Keeps Qt's QT_SCALE_FACTOR to a scale at which the window can be seen and fits a screen,
// saying so in one line on stderr where it has to.
void boundScaleFactor();

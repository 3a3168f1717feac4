#pragma once

// Whether the player's desktop asks for high contrast: GNOME's accessibility setting, read
// where the desktop is GNOME or built on it. Elsewhere the setting means nothing, and
// reading it would load GIO and the settings backend for nothing at every start.
bool desktopAsksForHighContrast();

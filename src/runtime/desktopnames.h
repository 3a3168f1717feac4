#pragma once

// Whether the player's desktop is the one named, or built on it: XDG_CURRENT_DESKTOP lists
// the desktop and those it derives from, separated by colons ("ubuntu:GNOME",
// "Budgie:GNOME"), in any case. Without the variable the desktop is none.
bool onDesktop(const char *name);

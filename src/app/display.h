#pragma once

class QGuiApplication;

// Picks the display the game runs on before Qt starts: the user's choice of Qt platform
// where there is one, X where an X server answers (under XWayland too, where the desktop
// centres the window, rings its own bell and keeps boxes over the window), and native
// Wayland where only a compositor answers. Without any display it says so on stderr and
// gives false.
bool chooseDisplay();

// What the game settles with the X server once Qt is connected to it.
void setUpX(QGuiApplication &application);

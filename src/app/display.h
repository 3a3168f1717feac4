#pragma once

#include <memory>

class QApplication;

// Picks the display the game runs on before Qt starts: the user's choice of Qt platform
// where there is one (QT_QPA_PLATFORM, which -platform and -display set), X where an X
// server answers (under XWayland too, where the desktop centres the window, rings its own
// bell and keeps boxes over the window), and native Wayland where only a compositor
// answers. Where what was asked for, or any display at all, cannot be reached, it says so
// in one line on stderr and gives false.
bool chooseDisplay();

// The application on the platform chosen, settled with its X server where it runs on X.
// Where the platform fails to start, the game ends there with one line and status 1.
std::unique_ptr<QApplication> startApplication(int &argc, char *argv[]);

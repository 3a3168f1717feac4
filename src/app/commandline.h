#pragma once

#include <optional>

// Answers --help and --version, and refuses what the game does not take, before any display
// is opened, as package tools and users expect of any program: the status to exit with then.
// -platform and -display go where Qt and the choice of display read them, QT_QPA_PLATFORM
// and DISPLAY; what stays in argv is what Qt alone reads: the session a session manager
// restores.
std::optional<int> answerCommandLine(int &argc, char *argv[]);

#pragma once

#include <optional>

// Answers --help and --version without opening a display, as package tools and users
// expect of any program; the status to exit with, or nothing where the game is to start.
std::optional<int> answerCommandLine(int argc, char *argv[]);

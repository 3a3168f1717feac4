#include "commandline.h"

#include <cstdio>
#include <cstring>

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("trefomat %s\n", TREFOMAT_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: trefomat [--help | --version]\n"
                        "Guess the number from 0 to 99 that the computer thinks of.\n"
                        "The game takes no other arguments.\n");
            return 0;
        }
    }
    return std::nullopt;
}

#include "commandline.h"

#include "oneline.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The game speaks Czech whatever the locale, on the command line too.
constexpr char Usage[]
    = "Použití: trefomat [-h | --help | --version]\n"
      "        trefomat [-platform PLATFORMA] [-display DISPLEJ]\n"
      "Počítač si myslí celé číslo od 0 do 99 a vy ho hádáte.\n"
      "\n"
      "  -h, --help                      vypíše tuto nápovědu a skončí\n"
      "  --version                       vypíše verzi hry a skončí\n"
      "  -platform, --platform PLATFORMA platforma Qt, na které hra běží, například xcb,\n"
      "                                  wayland nebo offscreen; bez ní hra běží na\n"
      "                                  Waylandu, kde okno orámuje kompozitor, jinak\n"
      "                                  na X, kde odpovídá X server, a na Waylandu,\n"
      "                                  kde odpovídá jen kompozitor\n"
      "  -display, --display DISPLEJ     X server, na kterém hra běží, místo toho z DISPLAY\n"
      "  -session, --session SEZENÍ      sezení, které obnovuje správce sezení\n"
      "\n"
      "-h, --help a --version se zadávají samy, bez dalších argumentů. Jiné argumenty\n"
      "hra nebere.\n";
constexpr char Version[] = "trefomat %s\n";
constexpr char UnknownArgument[] = "trefomat: neznámý argument „%s“, viz trefomat --help\n";
constexpr char MissingValue[] = "trefomat: za „%s“ chybí hodnota, viz trefomat --help\n";
constexpr char NotAlone[]
    = "trefomat: „%s“ se zadává bez dalších argumentů, ne s „%s“, viz trefomat --help\n";

// Differs from the 1 that main returns where no display can be used.
constexpr int Refused = 2;

// Qt takes its options with one dash or two, the value as the next argument.
bool isOption(const char *argument, const char *name)
{
    if (argument[0] != '-')
        return false;
    // Steps over the first of two dashes, so "-platform" and "--platform" both compare as
    // "platform"; a lone "-" compares as an empty string and matches no option.
    const char *withOneDash = argument[1] == '-' ? argument + 1 : argument;
    return std::strcmp(withOneDash + 1, name) == 0;
}

bool asksForUsage(const char *argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool asksForVersion(const char *argument)
{
    return std::strcmp(argument, "--version") == 0;
}

// What ends the run with an answer is the only argument, so that a typing slip or a script
// that meant something else is told so, instead of answered as if nothing followed.
int answer(int argc, char *argv[], int i)
{
    if (argc > 2) {
        const char *other = argv[i == 1 ? 2 : 1];
        std::fprintf(stderr, NotAlone, argv[i], inOneLine(other).constData());
        return Refused;
    }
    if (asksForVersion(argv[i]))
        std::printf(Version, TREFOMAT_VERSION);
    else
        std::fputs(Usage, stdout);
    return 0;
}

} // namespace

std::optional<int> answerCommandLine(int &argc, char *argv[])
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (asksForVersion(argument) || asksForUsage(argument))
            return answer(argc, argv, i);
        const bool platform = isOption(argument, "platform");
        const bool display = isOption(argument, "display");
        const bool session = isOption(argument, "session");
        if (!platform && !display && !session) {
            std::fprintf(stderr, UnknownArgument, inOneLine(argument).constData());
            return Refused;
        }
        if (i + 1 == argc || !*argv[i + 1]) {
            std::fprintf(stderr, MissingValue, inOneLine(argument).constData());
            return Refused;
        }
        const char *value = argv[++i];
        if (platform) {
            qputenv("QT_QPA_PLATFORM", value);
        } else if (display) {
            qputenv("DISPLAY", value);
            // An X server named is X asked for, where no platform is.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            argv[kept++] = argv[i - 1];
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return std::nullopt;
}

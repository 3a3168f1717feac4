#include "commandline.h"

#include "oneline.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace {

// The game speaks Czech whatever the locale, on the command line too.
constexpr char Usage[]
    = "Použití: trefomat [--help | --version] [-platform PLATFORMA] [-display DISPLEJ]\n"
      "Počítač si myslí celé číslo od 0 do 99 a vy ho hádáte.\n"
      "\n"
      "  --help               vypíše tuto nápovědu a skončí\n"
      "  --version            vypíše verzi hry a skončí\n"
      "  -platform PLATFORMA  platforma Qt, na které hra běží, například xcb, wayland\n"
      "                       nebo offscreen; bez ní hra běží na Waylandu, kde okno\n"
      "                       orámuje kompozitor, jinak na X, kde odpovídá X server,\n"
      "                       a na Waylandu, kde odpovídá jen kompozitor\n"
      "  -display DISPLEJ     X server, na kterém hra běží, místo toho z DISPLAY\n"
      "\n"
      "Jiné argumenty hra nebere; -session jí předává správce sezení.\n";
constexpr char Version[] = "trefomat %s\n";
constexpr char UnknownArgument[] = "trefomat: neznámý argument „%s“, viz trefomat --help\n";
constexpr char MissingValue[] = "trefomat: za „%s“ chybí hodnota, viz trefomat --help\n";

constexpr int Refused = 2;

// Qt takes its options with one dash or two, the value as the next argument.
bool isOption(const char *argument, const char *name)
{
    if (argument[0] != '-')
        return false;
    const char *withOneDash = argument[1] == '-' ? argument + 1 : argument;
    return std::strcmp(withOneDash + 1, name) == 0;
}

} // namespace

std::optional<int> answerCommandLine(int &argc, char *argv[])
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--version") == 0) {
            std::printf(Version, TREFOMAT_VERSION);
            return 0;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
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

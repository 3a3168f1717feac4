#include "runtime/desktopsettings.h"

// Reads a key of the schema named, which no desktop installs, and ends with 0 where it reads
// as unset: all it says is the game's log, on standard error.
int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const DesktopSettings settings(argv[1]);
    return settings.boolean("enabled").has_value() ? 1 : 0;
}

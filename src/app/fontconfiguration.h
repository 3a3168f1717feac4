#pragma once

#include <QByteArray>

#include <optional>

// Loads fontconfig's configuration for the game before Qt asks for it: the same files,
// rules and fonts that fontconfig would load itself, FONTCONFIG_FILE and the user's own
// configuration included, but without also reading every template that the distribution
// ships unlinked, which serve only fontconfig's own listing tools. Where the configuration
// cannot be loaded so, or fontconfig is asked to debug, it is left to load it its own way.
// A FONTCONFIG_FILE that is no regular file of a sane size, or that fontconfig cannot read,
// is not used, so that nothing can hang the start or fill the terminal: fontconfig's own
// defaults are, and the line saying so is given.
std::optional<QByteArray> loadFontConfiguration();

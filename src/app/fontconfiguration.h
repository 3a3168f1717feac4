#pragma once

// Loads fontconfig's configuration for the game before Qt asks for it: the same files,
// rules and fonts that fontconfig would load itself, FONTCONFIG_FILE and the user's own
// configuration included, but without also reading every template that the distribution
// ships unlinked, which serve only fontconfig's own listing tools. Where the configuration
// cannot be loaded so, or fontconfig is asked to debug, it is left to load it its own way.
void loadFontConfiguration();

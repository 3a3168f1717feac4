#!/bin/sh
# Builds the Debian package as scripts/package does, with Debian's build flags, and checks
# it with lintian: no error, no warning, and no hardening tag even among the pedantic and
# informational ones; and that it depends on what the game loads at run time.
# Usage: check_package.sh SOURCE_DIR
set -eu
top=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

package=$("$top/scripts/package" "$dir/build")
findings=$(lintian --pedantic -I --suppress-tags-from-file /dev/null "$package" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian --pedantic -I: ${findings:-no tags}"
if echo "$findings" | grep -E '^(E|W):|hardening'; then
    exit 1
fi
depends=$(dpkg-deb -f "$package" Depends)
for needed in qt6-qpa-plugins qt6-wayland qt6-translations-l10n libcanberra0 libcanberra-pulse \
    sound-theme-freedesktop fonts-comic-neue fonts-dejavu-core; do
    echo "$depends" | grep -q "$needed" || { echo "the package does not depend on $needed"; exit 1; }
done
echo "package: $(basename "$package") built with Debian's flags, lintian clean, depends complete"

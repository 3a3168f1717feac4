#!/bin/sh
# Builds the Debian package as scripts/package does, with Debian's build flags, and checks
# it with lintian: no error, no warning, and no hardening tag even among the pedantic and
# informational ones; that hardening-check finds every hardening feature in its binary, or
# where it cannot see one, that every part of the game was built with it; that
# no RUNPATH of the package or its build sends the loader to the current folder; and that
# it depends on what the game loads at run time.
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

root=$dir/root
dpkg-deb -x "$package" "$root"
game=$root/usr/games/trefomat
# It exits non-zero for any feature it does not find; each is judged below.
report=$(hardening-check "$game" || true)
echo "$report"
for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding" "Stack clash protection" \
    "Control flow integrity"; do
    echo "$report" | grep -q "^ $feature: yes" && continue
    # hardening-check finds the stack probes only in a function whose frame is larger than
    # a page, and the control-flow marks only where the C start-up files carry them too,
    # which neither bookworm's nor trixie's do. Then every part of the game must have been
    # compiled with them, as the debugging information of the unstripped build says.
    case "$feature" in
    "Stack clash protection")
        expected="unknown, no -fstack-clash-protection instructions found"
        flag=-fstack-clash-protection ;;
    "Control flow integrity")
        expected="no, not found"
        flag=-fcf-protection ;;
    *) expected="" ;;
    esac
    if [ -n "$expected" ] && echo "$report" | grep -q "^ $feature: $expected"; then
        units=$(readelf --debug-dump=info "$dir/build/src/trefomat" | grep -c "DW_AT_producer")
        built=$(readelf --debug-dump=info "$dir/build/src/trefomat" | grep "DW_AT_producer" \
            | grep -c -- "$flag")
        if [ "$units" -gt 0 ] && [ "$built" -eq "$units" ]; then
            echo "$feature: all $units compilation units of the game built with $flag"
            continue
        fi
    fi
    echo "hardening-check does not find \"$feature\" in the package's binary"
    exit 1
done
"$top/tests/install/check_runpath.sh" "$root" "$dir/build"

depends=$(dpkg-deb -f "$package" Depends)
for needed in qt6-qpa-plugins qt6-wayland qt6-translations-l10n libcanberra0 libcanberra-pulse \
    sound-theme-freedesktop fonts-comic-neue fonts-dejavu-core; do
    echo "$depends" | grep -q "$needed" || { echo "the package does not depend on $needed"; exit 1; }
done
echo "package: $(basename "$package") built with Debian's flags and the two it leaves out, lintian clean, hardened, depends complete"

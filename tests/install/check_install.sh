#!/bin/sh
# Builds the game into a folder of its own, so that nothing a build folder still holds from
# before can stand in for what the build makes, installs it into a temporary prefix, and
# checks that every file lands where the freedesktop and Debian conventions look for it, and
# that the metadata validates.
# Usage: check_install.sh SOURCE_DIR APP_ID
set -eu
top=$1
id=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
build=$dir/build
prefix=$dir/prefix

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null

expected="games/trefomat
share/applications/$id.desktop
share/metainfo/$id.metainfo.xml
share/man/man6/trefomat.6.gz
share/doc/trefomat/copyright
share/doc/trefomat/changelog.gz"
for size in 16 22 24 32 48 64 128 256; do
    expected="$expected
share/icons/hicolor/${size}x${size}/apps/$id.png"
done

actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
if [ "$actual" != "$(echo "$expected" | sort)" ]; then
    echo "installed files differ from the expected ones:"
    echo "$actual" | diff -u - "$(printf '%s\n' "$expected" | sort > "$dir/expected"; echo "$dir/expected")" || true
    exit 1
fi
for size in 16 32 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" \
        || { echo "icon $size is not a $size x $size PNG"; exit 1; }
done
gzip -t "$prefix/share/man/man6/trefomat.6.gz"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --strict --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed files: all in place and valid"

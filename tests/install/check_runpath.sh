#!/bin/sh
# Reads the RUNPATH and RPATH of every ELF binary under a folder: an entry that is empty or
# relative makes the loader look for libraries in whatever folder the program was started
# from, so none may be.
# Usage: check_runpath.sh FOLDER...
set -eu
read_binaries=0
bad=""
for folder in "$@"; do
    for file in $(find "$folder" -type f \( -perm -u+x -o -name '*.so*' \)); do
        [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        read_binaries=$((read_binaries + 1))
        paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
        for path in $paths; do
            # An empty entry stands at either end of the list or between two colons.
            case ":$path:" in
            *::*) bad="$bad\n$file: empty entry in \"$path\"" ;;
            esac
            old_ifs=$IFS
            IFS=:
            for entry in $path; do
                case $entry in
                /* | '$ORIGIN' | '$ORIGIN/'*) ;;
                ?*) bad="$bad\n$file: relative entry \"$entry\"" ;;
                esac
            done
            IFS=$old_ifs
        done
    done
done
[ "$read_binaries" -gt 0 ] || { echo "FAIL: no binary found under $*"; exit 1; }
[ -z "$bad" ] || { printf "FAIL: libraries would be looked for in the current folder:%b\n" "$bad"; exit 1; }
echo "PASS: $read_binaries binaries read, no empty or relative RUNPATH or RPATH entry"

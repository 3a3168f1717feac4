#!/bin/sh
# The real program without a display: asked for its version and usage, given arguments it
# does not take, and sent to displays and platforms that cannot be used. Each time one
# clear line, in Czech as the game speaks, and an exit status, never a crash; what is
# answered from the command line opens no display.
# Usage: command_line.sh GAME VERSION README
set -u
game=$1
version=$2
readme=$3
fail() { echo "FAIL: $*"; exit 1; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# Runs the game with no display but what the arguments set; gives its status and what it said.
run() {
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$runtime" "$@" 2>&1)
    status=$?
}

# expect STATUS TEXT ARGUMENT...: the game ends with STATUS and says one line holding TEXT.
expect() {
    want=$1
    text=$2
    shift 2
    run "$@"
    [ "$status" -eq "$want" ] || fail "$* ended with $status, not $want: $out"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$* said more than one line: $out"
    case $out in
    trefomat:*"$text"*) ;;
    *) fail "$* said no \"$text\": $out" ;;
    esac
    echo "PASS: $*: exit $status and \"$out\""
}

expect 1 "žádný grafický displej" "$game"
expect 1 "„:9999“" DISPLAY=:9999 WAYLAND_DISPLAY=nowhere "$game"
expect 1 "„nowhere“" DISPLAY=:9999 WAYLAND_DISPLAY=nowhere "$game"

# Arguments the game does not take, Qt's own among them: named, with the way to --help.
for argument in --bogus -v -V extra - -- --platform=xcb -style -reverse -geometry -title \
    -platformtheme -plugin -qwindowgeometry -nograb -name -qmljsdebugger=port:1234; do
    expect 2 "„$argument“, viz trefomat --help" "$game" "$argument"
done
expect 2 "„-style“, viz trefomat --help" "$game" -style fusion
# With an X server named that does not answer, the argument is still what is answered.
expect 2 "„extra“" DISPLAY=:9999 "$game" extra
# Those it takes, without their value.
for option in -platform --platform -display --display -session --session; do
    expect 2 "za „$option“ chybí hodnota" "$game" "$option"
    expect 2 "za „$option“ chybí hodnota" "$game" "$option" ""
done

# Displays and platforms that name nothing usable: status 1 and a line naming what was
# asked for, and only what was tried.
expect 1 "„bogus“" "$game" -display bogus
expect 1 "X server „bogus“ neodpovídá" "$game" --display bogus
expect 1 "„bogus“" QT_QPA_PLATFORM=bogus "$game"
expect 1 "platformu Qt „bogus“" "$game" -platform bogus
expect 1 "platformu Qt „bogus“" QT_QPA_PLATFORM=xcb "$game" --platform bogus
expect 1 "kompozitor Waylandu „wayland-0“ neodpovídá" QT_QPA_PLATFORM=wayland "$game"
expect 1 "kompozitor Waylandu „nowhere“ neodpovídá" WAYLAND_DISPLAY=nowhere "$game" -platform wayland
expect 1 "X server „:9999“ neodpovídá" DISPLAY=:9999 "$game" -platform xcb
expect 1 "platformu Qt „wayland;xcb“" DISPLAY=:9999 QT_QPA_PLATFORM="wayland;xcb" "$game"
run QT_QPA_PLATFORM=wayland "$game"
case $out in *"X server"*) fail "asked for Wayland it spoke of X: $out" ;; esac

run "$game" --version
[ "$status" -eq 0 ] && [ "$out" = "trefomat $version" ] || fail "--version gave $status: $out"
echo "PASS: --version: $out"
grep -q "\`trefomat $version\`" "$readme" || fail "the README does not give the version $version"

for help in --help -h; do
    run DISPLAY=:9999 "$game" "$help"
    [ "$status" -eq 0 ] || fail "$help ended with $status: $out"
    echo "$out" | grep -q "^Použití: trefomat" || fail "$help does not begin with its usage: $out"
    for taken in --help --version "-platform PLATFORMA" "-display DISPLEJ" -session; do
        echo "$out" | grep -q -- "$taken" || fail "$help does not name $taken: $out"
    done
done
echo "PASS: --help: $(echo "$out" | head -n 1)"

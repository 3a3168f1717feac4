#!/bin/sh
# The real program without a display: asked for its version and usage, given arguments it
# does not take, and sent to displays and platforms that cannot be used. Each time one
# clear line, in Czech as the game speaks, and an exit status, never a crash; what is
# answered from the command line opens no display.
# Usage: command_line.sh GAME VERSION README MANPAGE
set -u
game=$1
version=$2
readme=$3
manpage=$4
fail() { echo "FAIL: $*"; exit 1; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# Runs the game with no display but what the arguments set; gives its status and what it said.
run() {
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u FONTCONFIG_FILE \
        XDG_RUNTIME_DIR="$runtime" "$@" 2>&1)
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

# The options and the environment together: what each combination gives. An answer asked
# for takes no other argument, before or after it; Qt's and fontconfig's words never join
# the game's line, in the C locale too, where Qt 6.8 speaks of the locale it switches to.
expect 2 "„--version“ se zadává bez dalších argumentů, ne s „extra“" "$game" --version extra
expect 2 "„--help“ se zadává bez dalších argumentů, ne s „extra“" "$game" --help extra
expect 2 "„-h“ se zadává bez dalších argumentů, ne s „--version“" "$game" -h --version
expect 2 "„--version“ se zadává bez dalších argumentů, ne s „-platform“" "$game" -platform xcb --version
expect 2 "„--help“ se zadává bez dalších argumentů, ne s „-display“" DISPLAY=:9999 "$game" -display :9999 --help
expect 2 "neznámý argument „extra“" "$game" extra --version
expect 2 "„--version“ se zadává bez dalších argumentů, ne s „-platform“" "$game" --version -platform
expect 2 "„--version“ se zadává bez dalších argumentů, ne s „“" "$game" --version ""
expect 1 "platformu Qt „bogus“" DISPLAY=:9999 "$game" -display :9999 -platform bogus
expect 1 "platformu Qt „bogus“" "$game" -platform bogus -display :9999
expect 1 "X server „:9999“ neodpovídá" "$game" -platform xcb -display :9999
expect 1 "X server „:9998“ neodpovídá" DISPLAY=:9999 "$game" -display :9998
expect 1 "X server „:9999“ neodpovídá" QT_QPA_PLATFORM=bogus "$game" -platform xcb -display :9999
expect 1 "kompozitor Waylandu „nowhere“ neodpovídá" WAYLAND_DISPLAY=nowhere "$game" -display :9999 -platform wayland
expect 1 "platformu Qt „bogus“" LC_ALL=C LANG= QT_QPA_PLATFORM=bogus "$game"
expect 1 "platformu Qt „bogus“" LC_ALL=C LANG= "$game" -platform bogus
expect 1 "platformu Qt „linuxfb:fb=/dev/null“ se nepodařilo spustit: nemá žádnou obrazovku" "$game" -platform linuxfb:fb=/dev/null
expect 1 "platformu Qt „bogus“" QT_SCALE_FACTOR=abc QT_FONT_DPI=100000 QT_QPA_PLATFORM=bogus "$game"
expect 1 "platformu Qt „bogus“" FONTCONFIG_FILE=/dev/zero QT_QPA_PLATFORM=bogus "$game"
expect 1 "platformu Qt „bogus“" FONTCONFIG_FILE=/nowhere/fonts.conf QT_QPA_PLATFORM=bogus "$game"
expect 1 "platformu Qt „bogus“" FONTCONFIG_FILE=/dev/null QT_QPA_PLATFORM=bogus "$game"
# What the game echoes is valid UTF-8, whatever it was given, with nothing that ends the line
# or moves the cursor: invalid bytes, C1 controls and the line separator as their numbers.
expect 2 "„a\\xffb\\u0085c\\u009bd\\u2028e\\x1b[2Jf\\x0ag“" "$game" \
    "$(printf 'a\377b\302\205c\302\233d\342\200\250e\033[2Jf\ng')"
expect 2 "neznámý argument „\\xc5-platform“" "$game" "$(printf '\305-platform')" ""

run "$game" --version
[ "$status" -eq 0 ] && [ "$out" = "trefomat $version" ] || fail "--version gave $status: $out"
echo "PASS: --version: $out"
grep -q "\`trefomat $version\`" "$readme" || fail "the README does not give the version $version"

# Every spelling the game takes, named in its usage and in its manual page.
manual=$(sed 's/\\f[BIRP]//g; s/\\-/-/g' "$manpage")
for help in --help -h; do
    run DISPLAY=:9999 "$game" "$help"
    [ "$status" -eq 0 ] || fail "$help ended with $status: $out"
    echo "$out" | grep -q "^Použití: trefomat" || fail "$help does not begin with its usage: $out"
    for taken in -h --help --version -platform --platform -display --display -session --session; do
        echo "$out" | grep -q -e "^ *$taken[ ,]" -e " $taken[ ,]" || fail "$help does not name $taken: $out"
        echo "$manual" | grep -q -E "(^\.B[IR]? |[ \"])$taken([ \",]|\$)" ||
            fail "the manual page does not name $taken"
    done
done
echo "PASS: --help: $(echo "$out" | head -n 1)"

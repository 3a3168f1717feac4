#!/bin/sh
# The real program without a display, and asked for its version and usage: one clear line
# and an exit status, never a crash; --help and --version open no display.
# Usage: command_line.sh GAME VERSION README
set -u
game=$1
version=$2
readme=$3
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$game" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "without a display the game ended with $status: $out"
echo "$out" | grep -q "no graphical display found" || fail "without a display it said: $out"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "without a display it said more than one line: $out"
echo "PASS: without a display: exit 1 and \"$out\""

out=$(env -u QT_QPA_PLATFORM DISPLAY=:9999 WAYLAND_DISPLAY=nowhere "$game" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "with displays that do not answer the game ended with $status: $out"
echo "PASS: with DISPLAY and WAYLAND_DISPLAY that do not answer: exit 1"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$out" = "trefomat $version" ] || fail "--version gave $status: $out"
echo "PASS: --version: $out"
grep -q "\`trefomat $version\`" "$readme" || fail "the README does not give the version $version"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help 2>&1)
status=$?
[ "$status" -eq 0 ] && echo "$out" | grep -q "^Usage: trefomat" || fail "--help gave $status: $out"
echo "PASS: --help: $(echo "$out" | head -n 1)"

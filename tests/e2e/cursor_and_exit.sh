#!/usr/bin/env bash
# The real game on a folder of files made here, driven by real X input. With
# no files at all, Escape quits with status 0: the missing mouse cursor costs
# only the paw, in one line, and the missing start screen is told as every
# missing picture is. With the paw and the start screen's pictures, a click on
# Exit shuts the game down with status 0, the paw loaded.
#   tests/e2e/cursor_and_exit.sh BIN_DIR
# Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: cursor_and_exit.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"

require Xvfb xdotool convert

# A game folder of our own: --datadir keeps the game on its files rather than
# on the ones beside its binary.
data=$work/game
mkdir -p "$data/bin" "$data/Engine/Assets"
start_screen 1920x1080

# Waits at most 30 s for the game to end after $1; fails unless its status is 0.
# The game's other lines are the missing files', so they are not looked at here.
ends_with_status_zero() {
  local how=$1 deadline=$((SECONDS + 30))
  until game_has_ended; do
    ((SECONDS < deadline)) || fail "the game was still running 30 s after $how"
    sleep 0.05
  done
  wait "$game_pid"
  local status=$?
  game_pid=""
  ((status == 0)) || fail "the game ended with status $status after $how"
}

# A picture of one colour, WIDTHxHEIGHT, under the game folder's Engine/Assets.
add_image() {
  convert -size "$2" "xc:$3" "$data/Engine/Assets/$1" || fail "cannot write the picture $1"
}

start_game_in "$data/bin" "$bin/peaflare" --datadir ..
xdotool key Escape
ends_with_status_zero "Escape with no files"
said_on_stderr "../Engine/Assets/CatpawMouseScale.png: could not load the mouse cursor" \
  || fail "no line says the mouse cursor could not be loaded"
grep -qxF "Fehler beim Laden der Textur startScreen aus der Datei ../Engine/Assets/Startscreen.png" "$work/stdout.txt" \
  || fail "the missing start screen was not reported on standard output"
pass "with no files, Escape quits with status 0 and the missing paw is one line"

add_image CatpawMouseScale.png 16x16 yellow
add_image Startscreen.png 1920x1080 black
add_image Play.png 200x80 green
add_image Options.png 200x80 blue
add_image Exit.png 200x80 red
start_game_in "$data/bin" "$bin/peaflare" --datadir ..
click_until 400 770 game_has_ended
ends_with_status_zero "a click on Exit"
! said_on_stderr "could not load the mouse cursor" || fail "the paw was there, but the game could not load it"
pass "a click on Exit shuts the game down with status 0, the paw loaded"

echo "e2e: all checks passed"

#!/usr/bin/env bash
# A level designer's loop on the real game: --level FILE (named from the folder the game is
# started in) plays that file, a file that cannot be played keeps the start screen with the
# reason on standard error, and F5 reloads the file as it is now.
#   tests/e2e/designer_level.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: designer_level.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
tiled="$assets/Tiled"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify

compose_start_screen "$assets" "$work/start-expected.png"

start_game() {
  start_game_in "$work" "$bin/peaflare" --level "$1"
  wait_for_screen start-expected 0.03
  cp "$work/screen.png" "$work/start.png"
}

quit_game() {
  xdotool key Escape
  wait_for_exit Escape 15
}

reason() { echo "Cannot play the level $work/levels/$1: $2"; }

expect_reason() {
  said_on_stderr "$(reason "$1" "$2")" || fail "no line on standard error saying why $1 cannot be played"
}

# The designer's copy of the shipped level lives outside the game's folders, its tilesets beside it.
mkdir -p "$work/levels"
cp "$tiled/game.tmj" "$work/levels/mine.tmj"
ln -s "$tiled/terrain.png" "$tiled/props.png" "$work/levels/"
printf '{"layers": [' >"$work/levels/broken.tmj"

start_game levels/broken.tmj
# The line on standard error is the game's answer to the click.
click_until 560 490 said_on_stderr "$(reason broken.tmj "cannot read the map")"
screenshot after
below "$(difference after start)" 0.03 || fail "Play left the start screen for a level that cannot be read"
expect_reason broken.tmj "cannot read the map"
pass "a level that cannot be read keeps the start screen and says why on standard error"
quit_game

start_game levels/mine.tmj
click_until 560 490 shows_change_from start
pass "--level with a name relative to the working directory plays that file"

mv "$work/levels/mine.tmj" "$work/levels/mine.good"
printf '<?xml version="1.0"?>\n<map/>\n' >"$work/levels/mine.tmj"
xdotool key F5
wait_for_screen start 0.03
expect_reason mine.tmj "cannot read the map: $work/levels/mine.tmj: a TMX (XML) map: export it from Tiled as JSON (.tmj)"
pass "F5 on a file that cannot be read leads to the start screen and says why"

mv "$work/levels/mine.good" "$work/levels/mine.tmj"
xdotool key F5
wait_for_change_from start
pass "F5 reads the mended file and plays it"
quit_game

echo "e2e: all checks passed"

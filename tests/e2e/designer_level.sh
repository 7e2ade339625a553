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
tiled="$bin/../Engine/Assets/Tiled"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

work=$(mktemp -d)
# The game's records go to the test's own folder, never to the real home.
export XDG_DATA_HOME=$work/data
game_pid=""
cleanup() {
  if [[ -n $game_pid ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/stderr.txt ]] && { echo "--- the game's stderr:" >&2; cat "$work/stderr.txt" >&2; }
  exit 1
}
pass() { echo "ok: $*"; }

for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test)"
done

screenshot() { import -window root "$work/$1.png" 2>/dev/null; }
difference() {
  compare -metric RMSE "$work/$1.png" "$work/$2.png" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Waits until the screen is (same=1) or is not (same=0) the picture `reference`.
wait_for_screen() {
  local reference=$1 same=$2 what=$3 deadline=$((SECONDS + 20)) d
  while :; do
    screenshot screen
    d=$(difference screen "$reference")
    if [[ -n $d ]]; then
      if ((same)) && below "$d" 0.03; then return; fi
      if ((!same)) && ! below "$d" 0.15; then return; fi
    fi
    ((SECONDS < deadline)) || fail "$what (difference ${d:-none})"
    sleep 0.2
  done
}

start_game() {
  : >"$work/stderr.txt"
  (cd "$work" && exec "$bin/peaflare" --level "$1" >/dev/null 2>"$work/stderr.txt") &
  game_pid=$!
  local deadline=$((SECONDS + 30))
  until xdotool search --name '^Peaflare$' >/dev/null 2>&1; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before opening its window"
    ((SECONDS < deadline)) || fail "no window titled Peaflare within 30 s"
    sleep 0.1
  done
  # The start screen is the first picture that stays.
  sleep 1.5
  screenshot start
}

quit_game() {
  xdotool key Escape
  wait "$game_pid"
  local status=$?
  game_pid=""
  ((status == 0)) || fail "the game ended with status $status"
}

press_play() { xdotool mousemove 560 490 mousedown 1 sleep 0.2 mouseup 1; }

expect_reason() {
  grep -qF "Cannot play the level $work/levels/$1: $2" "$work/stderr.txt" \
    || fail "no line on standard error saying why $1 cannot be played"
}

# The designer's copy of the shipped level lives outside the game's folders, its tilesets beside it.
mkdir -p "$work/levels"
cp "$tiled/game.tmj" "$work/levels/mine.tmj"
ln -s "$tiled/terrain.png" "$tiled/props.png" "$work/levels/"
printf '{"layers": [' >"$work/levels/broken.tmj"

start_game levels/broken.tmj
press_play
sleep 1.5
screenshot after
below "$(difference after start)" 0.03 || fail "Play left the start screen for a level that cannot be read"
expect_reason broken.tmj "cannot read the map"
pass "a level that cannot be read keeps the start screen and says why on standard error"
quit_game

start_game levels/mine.tmj
press_play
wait_for_screen start 0 "Play did not show the designer's level"
pass "--level with a name relative to the working directory plays that file"

mv "$work/levels/mine.tmj" "$work/levels/mine.good"
printf '<?xml version="1.0"?>\n<map/>\n' >"$work/levels/mine.tmj"
xdotool key F5
wait_for_screen start 1 "F5 on a broken file did not lead to the start screen"
expect_reason mine.tmj "cannot read the map: $work/levels/mine.tmj: a TMX (XML) map: export it from Tiled as JSON (.tmj)"
pass "F5 on a file that cannot be read leads to the start screen and says why"

mv "$work/levels/mine.good" "$work/levels/mine.tmj"
xdotool key F5
wait_for_screen start 0 "F5 after mending the file did not start the level again"
pass "F5 reads the mended file and plays it"
quit_game

echo "e2e: all checks passed"

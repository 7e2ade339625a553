#!/usr/bin/env bash
# A level designer's loop on the real game: --level FILE (named from the folder the game is
# started in) plays that file, a file that cannot be played keeps the start screen with the
# reason on it for a few seconds and on standard error, and F5 reloads the file as it is now.
# Installed with `cmake --install`, the checker and the game give a level's objects their
# kind's defaults.
#   tests/e2e/designer_level.sh BIN_DIR
# Needs xdotool, ImageMagick and python3; without a DISPLAY it starts a virtual one.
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
require xdotool import compare composite identify python3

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

# The start screen's picture above the strip along its bottom edge, and the strip, where the
# reason a level was refused is shown.
split_at_notice() {
  convert "$work/$1.png" -crop 1920x990+0+0 +repage "$work/$1-above.png" \
    && convert "$work/$1.png" -crop 1920x90+0+990 +repage "$work/$1-strip.png" \
    || fail "cannot cut the picture $1"
}

notice_shown() {
  screenshot after && split_at_notice after && ! below "$(difference after-strip start-strip)" 0.02
}

start_game levels/broken.tmj
split_at_notice start
click_until 560 490 notice_shown
below "$(difference after-above start-above)" 0.03 || fail "Play left the start screen for a level that cannot be read"
expect_reason broken.tmj "cannot read the map"
pass "a level that cannot be read keeps the start screen and says why, on it and on standard error"
wait_for_screen start 0.03
pass "the reason leaves the start screen after a few seconds"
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

# Installed, the game folder <prefix>/share/peaflare/bin does not exist; the kinds' defaults
# beside it, in Engine/Assets/Tiled/objecttypes.json, are found all the same.
prefix=$work/prefix
cmake --install "$(dirname "$bin")" --prefix "$prefix" >"$work/install.txt" 2>&1 \
  || { cat "$work/install.txt" >&2; fail "cmake --install failed"; }
python3 - "$work/levels/mine.tmj" "$work/levels/defaults.tmj" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
for layer in level["layers"]:
    for thing in layer.get("objects", []):
        if thing.get("type") == "Cow":
            thing["properties"] = [p for p in thing.get("properties", []) if p["name"] != "Texture"]
json.dump(level, open(sys.argv[2], "w"))
PY
grep -q '"type": "Cow"' "$work/levels/defaults.tmj" || fail "defaults.tmj has no cows"
grep -q 'Characters/Cow.png' "$work/levels/defaults.tmj" && fail "the cows of defaults.tmj still name their Texture"
(cd "$work" && "$prefix/bin/peaflare-levelcheck" levels/defaults.tmj) >"$work/levelcheck.txt"
status=$?
((status == 0)) || { cat "$work/levelcheck.txt" >&2; fail "the installed peaflare-levelcheck exited with status $status on a level whose cows take their kind's Texture"; }
if grep -F "Note: object types file" "$work/levelcheck.txt" >&2; then
  fail "the installed peaflare-levelcheck did not find the object types file"
fi
pass "the installed peaflare-levelcheck gives the cows their kind's default Texture"

start_game_in "$work" "$prefix/bin/peaflare" --level levels/defaults.tmj
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
click_until 560 490 shows_change_from start
grep -F "Cannot play the level" "$work/stderr.txt" >&2 && fail "the installed game refused the level"
pass "the installed game plays a level whose cows take their kind's default Texture"
quit_game

echo "e2e: all checks passed"

#!/usr/bin/env bash
# A whole game on the real game, from the start screen through the garden and the end screen back
# to the start screen, which must show what it showed the first time (the best time's line aside)
# without a key pressed or the pointer moved. The garden is the shipped level with three beds of
# four plants, as few as a garden the game starts may have, so the first plant lost ends it: an
# untended garden loses one within about a minute. (With fewer it would not start at all.)
#   tests/e2e/whole_game.sh BIN_DIR
# Needs xdotool, python3 and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: whole_game.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool python3 import compare composite convert identify

# The game's files, but for a shipped level that keeps only its first three beds.
data="$work/game"
mkdir -p "$data/Engine/Assets/Tiled"
for entry in "$assets"/*; do
  [[ $(basename "$entry") == Tiled ]] || ln -s "$entry" "$data/Engine/Assets/"
done
for entry in "$assets"/Tiled/*; do
  [[ $(basename "$entry") == game.tmj ]] || ln -s "$entry" "$data/Engine/Assets/Tiled/"
done
python3 - "$assets/Tiled/game.tmj" "$data/Engine/Assets/Tiled/game.tmj" <<'PY' || fail "cannot make the three-bed level"
import json, sys
level = json.load(open(sys.argv[1]))
for layer in level["layers"]:
    if layer.get("type") == "objectgroup":
        layer["objects"] = [o for o in layer["objects"]
                            if o.get("type", o.get("class")) != "Patch" or o.get("name") in ("Patch1", "Patch2", "Patch3")]
json.dump(level, open(sys.argv[2], "w"))
PY

# The best time's line is written somewhere below the Exit button.
without_best_line() { convert "$work/$1.png" -fill black -draw "rectangle 0,915 1919,1079" "$work/$2.png"; }

compose_start_screen "$assets" "$work/start-expected.png"
start_game_in "$bin" ./peaflare --datadir "$data"
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/first.png"
without_best_line first first-masked
pass "the first start screen is shown (difference $shown_difference)"

click_until 560 490 shows_change_from first
choose_garden 1
pass "Play, and the second garden in the choice it opens, lead into the garden (difference $shown_difference)"

# The garden is lost within about a minute of game time, and the end screen stays seven seconds;
# nothing is pressed or moved until the start screen is back.
deadline=$((SECONDS + 300))
while :; do
  screenshot screen
  without_best_line screen screen-masked
  returned=$(difference screen-masked first-masked)
  [[ -n $returned ]] && below "$returned" 0.002 && break
  game_still_runs "waiting for the start screen to come back"
  ((SECONDS < deadline)) || fail "the start screen after the game differs from the first (difference $returned)"
  sleep 0.3
done
pass "the start screen after the game is the first one, the best time's line aside (difference $returned)"

xdotool key Escape
expect_clean_exit "Escape on the start screen after a game"

echo "e2e: all checks passed"

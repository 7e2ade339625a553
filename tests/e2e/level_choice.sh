#!/usr/bin/env bash
# The choice of garden on the real game: Return on Play opens it, Return there
# plays the garden it opens on (the gentle one on a first start), and Play,
# Down, Return plays the second one. The first frames of the second garden
# differ from the first garden's by far more than two starts of the first
# garden differ from each other, so the check cannot pass by a plant's wander.
#   tests/e2e/level_choice.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: level_choice.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify convert

compose_start_screen "$assets" "$work/start-expected.png"

# A fresh start, Play, Down $1 times, Return: the garden's first frame as picture $2.
play_garden() {
  start_game_in "$bin" ./peaflare
  wait_for_screen start-expected 0.03
  cp "$work/screen.png" "$work/start.png"
  xdotool key Return
  wait_for_change_from start
  # Nothing was played to the end, so every start opens the same choice.
  if [[ -f $work/choice-first.png ]]; then
    local seen
    seen=$(difference screen choice-first)
    below "$seen" 0.01 || fail "the choice of garden looks other than at the first start (difference $seen)"
  else
    cp "$work/screen.png" "$work/choice-first.png"
  fi
  choose_garden "$1"
  cp "$work/screen.png" "$work/$2.png"
  xdotool key Escape
  expect_clean_exit "Escape in the garden"
}

play_garden 0 gentle
pass "Return on Play and Return on the choice it opens play a garden"
play_garden 0 gentle-again
play_garden 1 second
same=$(difference gentle-again gentle)
other=$(difference second gentle)
below "$same" 0.05 || fail "two starts of the first garden differ by $same: the comparison tells nothing"
below 0.1 "$other" || fail "Down and Return played no other garden (difference $other, $same between two starts of the first)"
pass "Play, Down, Return plays the second garden (difference from the first $other, between two starts of the first $same)"

echo "e2e: all checks passed"

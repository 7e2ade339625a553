#!/usr/bin/env bash
# The real game at 1920 x 1080 on The Pond Garden (--level game.tmj, Return on
# the start screen plays it): the farmer walks east until the view stops
# scrolling, and at the east fence the screen's right fifth shows the map, with
# nothing of the dark beyond it.
#   tests/e2e/view_at_the_edge.sh BIN_DIR
# Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: view_at_the_edge.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"

require Xvfb xdotool import compare composite convert identify

# The right fifth of the last screenshot, as picture $1: what lies beyond the east edge of a
# view that does not stop there.
crop_east() { convert "$work/screen.png" -crop 384x1080+1536+0 +repage "$work/$1.png"; }

# True once the right fifth is the same as in the screenshot before: the view has stopped.
view_stopped() {
  screenshot screen
  crop_east east
  local stopped=1
  if [[ -e $work/east-before.png ]]; then
    shown_difference=$(difference east east-before)
    [[ -n $shown_difference ]] && below "$shown_difference" 0.01 && stopped=0
  fi
  cp "$work/east.png" "$work/east-before.png"
  sleep 0.5
  return $stopped
}

start_screen 1920x1080
compose_start_screen "$bin/../Engine/Assets" "$work/start-expected.png"
start_game_in "$bin" ./peaflare --level "$bin/../Engine/Assets/Tiled/game.tmj"
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
xdotool key Return
wait_for_change_from start
pass "Return on the start screen plays The Pond Garden"

screenshot level
screen_wait=60 hold_key_until d moved_from level
pass "holding D walks the farmer east and the view follows (difference $shown_difference)"
rm -f "$work/east-before.png"
screen_wait=60 hold_key_until d view_stopped
pass "walking on east, the view stops"

screenshot screen
crop_east east
convert "$work/screen.png" -crop 8x1080+1912+0 +repage "$work/edge.png"
below "$(brightness east)" 0.15 && fail "the screen's right fifth is dark at the east fence (brightness $(brightness east))"
below "$(brightness edge)" 0.1 && fail "the screen's last columns are dark at the east fence (brightness $(brightness edge))"
pass "at the east fence the screen shows the map to its right edge (brightness $(brightness east))"

xdotool key Escape
expect_clean_exit "Escape at the east fence"

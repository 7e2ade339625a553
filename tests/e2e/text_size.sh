#!/usr/bin/env bash
# The real game on a handheld's 1280 x 800 screen with "textSize": "largest" in
# its settings: the start screen, its options and the play strip are written
# larger than at the normal size, the game reads the setting without a word on
# standard error, and the options' Up from their first row comes round to the last, Back.
#   tests/e2e/text_size.sh BIN_DIR
# With PEAFLARE_E2E_KEEP set to a folder, the screenshots are copied there.
# Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: text_size.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require Xvfb xdotool import compare convert identify

keep() {
  if [[ -n ${PEAFLARE_E2E_KEEP:-} ]]; then
    mkdir -p "$PEAFLARE_E2E_KEEP" && cp "$work"/*.png "$PEAFLARE_E2E_KEEP/"
  fi
}

settings=$XDG_CONFIG_HOME/peaflare/settings.json
mkdir -p "$(dirname "$settings")"
start_screen 1280x800

printf '{"textSize": "normal"}\n' >"$settings"
start_game_in "$bin" ./peaflare
wait_for_still_screen "the start screen at the normal text size"
cp "$work/screen.png" "$work/start-normal.png"
xdotool key Escape
expect_clean_exit "Escape on the start screen"

printf '{"textSize": "largest"}\n' >"$settings"
start_game_in "$bin" ./peaflare
wait_for_still_screen "the start screen at the largest text size"
cp "$work/screen.png" "$work/start-largest.png"
# The How-to-play panel, the right half of the screen: its own larger panel, larger words.
convert "$work/start-normal.png" -crop 640x800+640+0 +repage "$work/panel-normal.png"
convert "$work/start-largest.png" -crop 640x800+640+0 +repage "$work/panel-largest.png"
grown=$(difference panel-largest panel-normal)
below 0.05 "$grown" || { keep; fail "the start screen's panel at the largest text size is the normal one (difference $grown)"; }
pass "at the largest text size the start screen writes its How-to-play panel larger (difference $grown)"

xdotool key Down Return
wait_for_change_from start-largest
wait_for_still_screen "the options at the largest text size"
cp "$work/screen.png" "$work/options-largest.png"
# Up from the first row comes round to the last, Back, and the rows scroll to show it.
xdotool key Up
wait_until "Up from the first row did not scroll the options to their last row" differs_from options-largest
wait_for_still_screen "the options scrolled to their last row"
cp "$work/screen.png" "$work/options-end-largest.png"
xdotool key Return
wait_for_change_from options-end-largest
wait_for_still_screen "the start screen after the options"
cp "$work/screen.png" "$work/start-after-options.png"
pass "the options open, scroll round to Back with Up, and Back closes them"

xdotool key Up Return
wait_for_change_from start-after-options
cp "$work/screen.png" "$work/choice-largest.png"
choose_garden 0
cp "$work/screen.png" "$work/play-largest.png"
# The strip's dark panel along the top, 1000 x 40 design pixels at the normal
# size and 1500 x 60 at the largest: its right end, clear of its words, lies
# where the normal strip shows the garden.
strip=$(convert "$work/play-largest.png" -crop 20x16+975+28 +repage -colorspace gray -format '%[fx:mean]' info:)
below "$strip" 0.2 || { keep; fail "no dark strip at the top's right of the middle at the largest text size (mean $strip)"; }
pass "the play strip at the largest text size reaches its larger size (mean grey $strip at its end)"

xdotool key Escape
expect_clean_exit "Escape in the garden"
! grep -v 'vertical sync' "$work/stderr.txt" | grep -q . || { keep; fail "the game said: $(cat "$work/stderr.txt")"; }
pass "the largest text size is read without a word on standard error"
keep

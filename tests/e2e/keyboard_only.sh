#!/usr/bin/env bash
# The real game played without the pointer: Return on the start screen's
# first focus opens the choice of garden and Return there starts a game, the
# arrows walk the farmer, Escape quits; then, started again, Down twice (past
# Options) and Return reach Exit, which ends the game with status 0.
#   tests/e2e/keyboard_only.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: keyboard_only.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify convert

compose_start_screen "$assets" "$work/start-expected.png"

start_game_in "$bin" ./peaflare
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
pass "the start screen opens with Play focused (difference $shown_difference)"

xdotool key Return
wait_for_change_from start
pass "Return on Play shows the choice of garden (difference $shown_difference)"
choose_garden
pass "Return there shows the first garden (difference $shown_difference)"

# The walk is told by the view scrolling, which the creatures' own moves never do.
screenshot level
hold_key_until Right moved_from level
cp "$work/screen.png" "$work/walked.png"
pass "holding the right arrow walks the farmer and the view follows (difference $shown_difference)"
hold_key_until Down moved_from walked
pass "holding the down arrow walks him on (difference $shown_difference)"

xdotool key Escape
expect_clean_exit "Escape in the level"

start_game_in "$bin" ./peaflare
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
xdotool key Down
wait_until "Down did not move the focus off Play" differs_from start
cp "$work/screen.png" "$work/options.png"
xdotool key Down
wait_until "a second Down did not move the focus off Options" differs_from options
pass "Down and Down move the focus to Exit (difference $shown_difference)"
xdotool key Return
expect_clean_exit "Return on Exit"

echo "e2e: all checks passed"

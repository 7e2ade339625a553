#!/usr/bin/env bash
# The player's own keys: a settings.json in the folder given with --config-dir
# binds "right" to L alone, so L walks the farmer right and D no longer does.
#   tests/e2e/rebound_key.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: rebound_key.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify convert

config="$work/config"
mkdir -p "$config"
cat >"$config/settings.json" <<'JSON'
{ "keys": { "right": ["L"] } }
JSON

compose_start_screen "$assets" "$work/start-expected.png"
start_game_in "$bin" ./peaflare --config-dir "$config"
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
xdotool key Return
wait_for_change_from start
choose_garden
pass "Return on Play and on the first garden shows the level"

# D held for three seconds: a walk would scroll the view within the first.
screenshot level
xdotool keydown d
for _ in $(seq 15); do
  moved_from level && { xdotool keyup d; fail "D still walks the farmer (difference $shown_difference)"; }
  sleep 0.2
done
xdotool keyup d
pass "D, bound no more, leaves the farmer standing (difference $shown_difference)"

hold_key_until l moved_from level
pass "L walks the farmer and the view follows (difference $shown_difference)"

xdotool key Escape
expect_clean_exit "Escape in the level"

echo "e2e: all checks passed"

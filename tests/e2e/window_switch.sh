#!/usr/bin/env bash
# The real game's window across switches of its mode: every window it opens tells the desktop the
# game's process (_NET_WM_PID beside WM_CLIENT_MACHINE), and F11 during play, to a window and back
# to full screen, leaves the garden running, not paused; and quick taps of F11 all count, an odd
# number ending in the other mode.
#   tests/e2e/window_switch.sh BIN_DIR
# Needs xdotool, xprop and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: window_switch.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool xprop import compare composite identify convert

# Waits for the game's window of the given size ("WIDTH HEIGHT"), the one a switch made.
wait_for_window_of() {
  local size=$1 deadline=$((SECONDS + 20))
  while :; do
    window=$(xdotool search --name '^Peaflare$' 2>/dev/null | head -n 1)
    if [[ -n $window ]]; then
      read -r width height _ < <(window_geometry)
      [[ "$width $height" == "$size" ]] && return
    fi
    game_still_runs "waiting for a $size window"
    ((SECONDS < deadline)) || fail "no $size window of the game within 20 s"
    sleep 0.1
  done
}

# The game names itself just after the window appears, so the property is waited for.
expect_identity() {
  local which=$1 pid machine deadline=$((SECONDS + 10))
  while :; do
    pid=$(xprop -id "$window" _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')
    [[ -n $pid ]] && break
    game_still_runs "waiting for the $which's _NET_WM_PID"
    ((SECONDS < deadline)) || break
    sleep 0.1
  done
  [[ $pid == "$game_pid" ]] || fail "the $which's _NET_WM_PID is '${pid}', not the game's $game_pid"
  machine=$(xprop -id "$window" WM_CLIENT_MACHINE | sed -n 's/^WM_CLIENT_MACHINE(STRING) = "\(.*\)"$/\1/p')
  [[ $machine == "$(uname -n)" ]] || fail "the $which's WM_CLIENT_MACHINE is '${machine}', not $(uname -n)"
  pass "the $which names the game's process $pid on $machine"
}

# Takes screenshots 0.3 s apart until two steps in a row show the garden $1 ("still" or
# "moving"); fails after 15 s with message $2.
wait_until_garden() {
  local how=$1 message=$2 deadline=$((SECONDS + 15)) row=0 change seen
  screenshot before
  while ((row < 2)); do
    sleep 0.3
    screenshot later
    change=$(difference before later)
    seen=""
    if [[ -n $change ]]; then
      if below "$change" 0.0005; then seen=still; elif ! below "$change" 0.002; then seen=moving; fi
    fi
    if [[ $seen == "$how" ]]; then row=$((row + 1)); else row=0; fi
    cp "$work/later.png" "$work/before.png"
    game_still_runs "waiting for the garden to be $how"
    ((SECONDS < deadline)) || fail "$message (last difference $change)"
  done
}

# P stills a garden that runs; a garden that the switch had paused, P would set going instead.
expect_running() {
  local after=$1
  xdotool key p
  wait_until_garden still "P after $after never stilled the garden: it was paused already"
  xdotool key p
  wait_until_garden moving "a second P after $after did not set the garden going again"
  pass "the garden ran on after $after, and P paused and resumed it"
}

compose_start_screen "$assets" "$work/start-expected.png"
start_game_in "$bin" ./peaflare
expect_identity "full-screen window"
wait_for_screen start-expected 0.03
cp "$work/screen.png" "$work/start.png"
click_until 560 490 shows_change_from start
choose_garden
expect_running "entering the garden"

xdotool key F11
wait_for_window_of "1280 720"
expect_identity "1280 x 720 window"
expect_running "F11 to a window"

xdotool key F11
wait_for_window_of "1920 1080"
expect_identity "full-screen window made by the second switch"
expect_running "F11 back to full screen"

# Taps 30 ms apart: one lost, or answered while the next comes, ends in the wrong mode.
expect_taps_end_in() {
  local taps=$1 size=$2 keys=()
  for ((i = 0; i < taps; i++)); do keys+=(F11); done
  xdotool key --delay 30 "${keys[@]}"
  wait_for_window_of "$size"
  expect_running "$taps quick taps of F11"
  window=$(xdotool search --name '^Peaflare$' | head -n 1)
  read -r width height _ < <(window_geometry)
  [[ "$width $height" == "$size" ]] || fail "$taps quick taps of F11 ended in a $width x $height window, not $size"
  pass "$taps quick taps of F11 ended in the $size window"
}
expect_taps_end_in 3 "1280 720"
expect_taps_end_in 5 "1920 1080"

xdotool key Escape
expect_clean_exit "Escape after the switches"

echo "e2e: all checks passed"

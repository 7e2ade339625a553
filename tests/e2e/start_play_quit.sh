#!/usr/bin/env bash
# The real game on the X display, driven as a person drives it: the start
# screen fills the screen, a quick tap on Play leads into the level, the farmer
# walks, Escape quits with status 0, and so does the window's close button.
#   tests/e2e/start_play_quit.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: start_play_quit.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite identify convert

start_game() { start_game_in "$bin" ./peaflare; }

wait_for_start_screen() {
  wait_for_screen start-expected 0.03
  start_difference=$shown_difference
}

# True when less than 0.15 of the pixels change over half a second: the view
# is at rest, though the plants bounce while the farmer stands.
stands_still() {
  screenshot before
  sleep 0.5
  screenshot still
  idle=$(changed_share before still)
  shown_difference=$idle
  below "$idle" 0.15
}

# The middle of the screen, where the panel is and the farmer stands.
middle() { convert "$work/$1.png" -crop 440x150+740+465 +repage "$work/$1-middle.png"; }

# True once the middle of a screenshot differs from that of picture $1 by at least 0.1.
middle_changed_from() {
  screenshot screen
  middle screen
  shown_difference=$(difference screen-middle "$1-middle")
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.1
}

# True when nothing changes over a second, not even the farmer's idle
# animation, and the middle differs from that of picture $1 by at least 0.1:
# the garden is paused under its panel.
paused_under_panel() {
  screenshot paused
  sleep 1
  screenshot paused-later
  frozen=$(difference paused paused-later)
  middle paused
  shown=$(difference paused-middle "$1-middle")
  shown_difference="panel $shown, frozen $frozen"
  below "$frozen" 0.0005 && [[ -n $shown ]] && ! below "$shown" 0.1
}

# What the start screen should show: the picture with the two buttons on it.
compose_start_screen "$assets" "$work/start-expected.png"

start_game
read -r width height x y < <(window_geometry)
[[ "$width $height $x $y" == "1920 1080 0 0" ]] || fail "the window is ${width}x${height} at $x,$y, not 1920x1080 at 0,0"
pass "the window covers the 1920x1080 screen"

wait_for_start_screen
cp "$work/screen.png" "$work/start.png"
pass "the start screen is shown full screen (difference $start_difference)"

tap_at 560 490
wait_for_change_from start
cp "$work/screen.png" "$work/choice.png"
pass "a tap on Play shows the choice of garden (difference from the start screen $shown_difference)"
# The first garden's card, across the screen's middle.
tap_at 960 275
wait_for_change_from choice
pass "a tap on the first garden shows the level (difference from the choice $shown_difference)"

# Standing still only the farmer and the creatures move; walking scrolls the view.
# The plants wander and bounce while he stands, so what tells a still view is
# how much of the screen changes, not by how much.
wait_until "the view keeps changing while the farmer stands still" stands_still
hold_key_until d moved_from still
cp "$work/screen.png" "$work/walked.png"
pass "holding D walks the farmer and the view follows (difference $shown_difference; standing still, $idle of the pixels changed)"
hold_key_until Left moved_from walked
pass "holding the left arrow walks the farmer too (difference $shown_difference)"

# A tap of P, however short, pauses: the panel shows and nothing moves, not
# even the farmer's idle animation; another tap lets the garden run on.
screenshot running
middle running
xdotool key p
wait_until "P did not pause the garden under its panel" paused_under_panel running
xdotool key p
wait_until "a second P did not take the pause panel away" middle_changed_from paused
pass "P pauses the garden under its panel and resumes it (panel $shown, paused $frozen)"

xdotool key Escape
expect_clean_exit "Escape in the level"

if command -v python3 >/dev/null; then
  start_game
  wait_for_start_screen
  # What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
  python3 - "$window" <<'EOF' || fail "could not send the close request"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
  expect_clean_exit "the window's close request on the start screen"
else
  echo "skipped: the close button (python3 is not installed to send the close request)"
fi

echo "e2e: all checks passed"

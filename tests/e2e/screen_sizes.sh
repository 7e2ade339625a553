#!/usr/bin/env bash
# The real game on screens other than 1920 x 1080, each a virtual screen of
# its own: it fills the screen at the screen's own size, shows the whole start
# screen scaled (the 1920 x 1080 screenshot, scaled), and Play, a garden of the
# choice Play opens, and Exit work at their scaled places. --window opens a 1280 x 720 window showing the same; a
# resized window keeps the fit between dark bars; F11 makes it full screen, and
# Alt+Enter brings the window back at the size it was given.
#   tests/e2e/screen_sizes.sh BIN_DIR
# Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: screen_sizes.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"

require Xvfb xdotool import compare composite convert identify

# The design space's rectangle in a WIDTH x HEIGHT window: "width height left top".
fit() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    s = w / 1920; if (h / 1080 < s) s = h / 1080
    fw = int(1920 * s + 0.5); if (fw > w) fw = w
    fh = int(1080 * s + 0.5); if (fh > h) fh = h
    print fw, fh, int((w - fw) / 2), int((h - fh) / 2) }'
}

# Picture $1: the 1920 x 1080 screenshot scaled into a WIDTH x HEIGHT window, bars around it.
scaled_start_screen() {
  local name=$1 width=$2 height=$3 fw fh left top
  read -r fw fh left top < <(fit "$width" "$height")
  # The words are drawn at each screen's own size, not scaled with the
  # picture: their places are left out of the comparison (wait_for_screen
  # blacks out what $name.mask names in both pictures).
  awk -v s="$fw" -v l="$left" -v t="$top" 'function p(x, o) { return int(o + x * s / 1920) }
    BEGIN { n = split("270 230 930 320  440 420 750 570  440 670 750 820  1208 360 1856 1016", r, " ")
      for (i = 1; i <= n; i += 4)
        printf "rectangle %d,%d %d,%d\n", p(r[i], l), p(r[i + 1], t), p(r[i + 2], l), p(r[i + 3], t) }' \
    >"$work/$name.mask"
  convert "$work/full.png" -filter point -resize "${fw}x${fh}!" -background 'rgb(24,24,24)' \
    -extent "${width}x${height}-${left}-${top}" -fill black -draw "$(cat "$work/$name.mask")" "$work/$name.png" \
    || fail "cannot scale the start screen"
}

# Waits until the game's window has the geometry $1 ("WIDTH HEIGHT" or "WIDTH HEIGHT X Y").
wait_for_geometry() {
  local deadline=$((SECONDS + 20))
  while :; do
    # A switch makes a new X window.
    window=$(xdotool search --onlyvisible --name '^Peaflare$' 2>/dev/null | head -n 1)
    [[ -n $window && "$(window_geometry) " == "$1 "* ]] && return
    ((SECONDS < deadline)) || fail "$2 (the window is $(window_geometry))"
    sleep 0.2
  done
}

# True when a screenshot's window part is neither the start screen in a window nor dark.
window_shows_level() {
  screenshot screen
  crop_window
  shown_difference=$(difference window start-window)
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.15 && ! below "$(brightness window)" 0.15
}

start_screen 1920x1080
compose_start_screen "$bin/../Engine/Assets" "$work/composed.png"
start_game_in "$bin" ./peaflare
wait_for_screen composed 0.03
cp "$work/screen.png" "$work/full.png"
xdotool key Escape
expect_clean_exit "Escape on the 1920x1080 start screen"

for size in 1366x768 2560x1440; do
  width=${size%x*}
  height=${size#*x}
  start_screen "$size"
  scaled_start_screen "start-$size" "$width" "$height"
  read -r fw fh left top < <(fit "$width" "$height")
  scaled() { awk -v at="$1" -v s="$fw" -v o="$2" 'BEGIN { print int(o + at * s / 1920) }'; }

  start_game_in / "$bin/peaflare"
  [[ $(window_geometry) == "$width $height 0 0" ]] || fail "on $size the window is $(window_geometry), not the screen"
  wait_for_screen "start-$size" 0.03
  cp "$work/screen.png" "$work/start.png"
  pass "on $size the game fills the screen with the whole start screen, scaled (difference $shown_difference)"

  # Play and Exit are 420 x 180 at (350, 330) and (350, 730) in the design space.
  click_until "$(scaled 560 "$left")" "$(scaled 490 "$top")" shows_change_from start
  cp "$work/screen.png" "$work/choice.png"
  # The first garden's card lies across the design space's middle, 230 high from y 160.
  click_until "$(scaled 960 "$left")" "$(scaled 275 "$top")" shows_change_from choice
  pass "on $size a click on Play, then on the first garden, at their scaled places shows the level"
  if [[ $size == 1366x768 ]]; then
    # The game goes on through a switch to a window and back.
    xdotool key F11
    wait_for_geometry "1280 720" "F11 in the level did not switch to a 1280x720 window"
    scaled_start_screen start-window 1280 720
    deadline=$((SECONDS + 20))
    until window_shows_level; do
      ((SECONDS < deadline)) \
        || fail "after F11 in the level the window does not show the level (difference from the start screen $shown_difference)"
      sleep 0.2
    done
    xdotool key F11
    wait_for_geometry "$width $height 0 0" "a second F11 did not switch back to full screen"
    wait_for_change_from start
    pass "F11 in the level switches to a window and back, and the level goes on"
  fi
  xdotool key Escape
  expect_clean_exit "Escape in the level on $size"

  start_game_in / "$bin/peaflare"
  wait_for_screen "start-$size" 0.03
  click_until "$(scaled 560 "$left")" "$(scaled 820 "$top")" game_has_ended
  expect_clean_exit "a click on Exit at its scaled place on $size"
done

# Still on the 2560 x 1440 screen: a window, resized, then made full screen.
start_game_in / "$bin/peaflare" --window
read -r width height x y < <(window_geometry)
[[ "$width $height" == "1280 720" ]] || fail "--window opened ${width}x${height}, not 1280x720"
scaled_start_screen start-window 1280 720
wait_for_screen start-window 0.03 window
pass "--window opens a 1280x720 window showing the whole start screen (difference $shown_difference)"

xdotool windowsize "$window" 1280 900
scaled_start_screen start-tall 1280 900
wait_for_screen start-tall 0.03 window
bar=$(convert "$work/window.png" -alpha off -format '%[pixel:p{10,10}]' info:)
[[ $bar == "srgb(24,24,24)" ]] || fail "the bar above the start screen is $bar, not the dark grey"
pass "a window resized to 1280x900 keeps the start screen fitted between dark bars (difference $shown_difference)"

xdotool key F11
wait_for_geometry "2560 1440 0 0" "F11 did not make the window full screen"
wait_for_screen start-2560x1440 0.03
pass "F11 switches the window to full screen, still showing the start screen (difference $shown_difference)"

xdotool keydown alt key Return keyup alt
wait_for_geometry "1280 900" "Alt+Enter did not switch back to the 1280x900 window the player made"
wait_for_screen start-tall 0.03 window
pass "Alt+Enter switches back to the 1280x900 window showing the start screen (difference $shown_difference)"
xdotool key Escape
expect_clean_exit "Escape after switching modes on the start screen"

echo "e2e: all checks passed"

#!/usr/bin/env bash
# The real game in the player's language, and its words sharp on a big screen:
# under LANGUAGE=de the start screen shows other words on the same picture;
# a language no font of the system can write falls back to English with one
# line on standard error; on a 3840x2160 screen the play strip's letters hold
# as much fine detail as the same text drawn at that size directly.
#   tests/e2e/languages.sh BIN_DIR
# Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: languages.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require Xvfb xdotool import compare convert identify

start_screen 1920x1080
compose_start_screen "$bin/../Engine/Assets" "$work/english.png"

start_game_in "$bin" env LANGUAGE=de ./peaflare
wait_for_still_screen "German start screen"
german=$(difference screen english)
below 0.03 "$german" || fail "under LANGUAGE=de the start screen is the English one (difference $german)"
below "$german" 0.15 || fail "under LANGUAGE=de the start screen is not the start screen (difference $german)"
xdotool key Escape
expect_clean_exit "Escape on the German start screen"
! grep -v 'vertical sync' "$work/stderr.txt" | grep -q . || fail "in German the game said: $(cat "$work/stderr.txt")"
pass "under LANGUAGE=de the start screen shows other words on the same picture (difference $german)"

# A fontconfig that knows no fonts: Chinese cannot be written.
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc-cache</cachedir></fontconfig>\n' "$work" >"$work/no-fonts.conf"
start_game_in "$bin" env LANGUAGE=zh_CN FONTCONFIG_FILE="$work/no-fonts.conf" ./peaflare
wait_for_screen english 0.03
xdotool key Escape
wait_for_exit "Escape on the start screen without a Chinese font" 15
lines=$(grep -vc 'vertical sync' "$work/stderr.txt")
((lines == 1)) || fail "without a Chinese font standard error holds $lines lines: $(cat "$work/stderr.txt")"
said_on_stderr "peaflare: no font has the letters of zh_CN, so the game speaks English" \
  || fail "without a Chinese font the game said: $(cat "$work/stderr.txt")"
pass "without a font for Chinese the game speaks English and says so in one line"

# How much fine detail picture $1 holds: what is lost when it is shrunk to a
# quarter and blown up again. Letters drawn at the screen's own size lose
# much; letters drawn small and scaled up by four lose nearly nothing.
detail() {
  convert "$work/$1.png" -filter box -resize 25% -filter point -resize 400% "$work/$1-coarse.png"
  difference "$1" "$1-coarse"
}

start_screen 3840x2160
start_game_in / "$bin/peaflare"
screen_wait=30 wait_for_still_screen "start screen on 3840x2160"
cp "$work/screen.png" "$work/start.png"
# Play is 420 x 180 at (350, 330) in the design space, twice that here.
click_until 1120 980 shows_change_from start
# The second garden, whose strip the one drawn below names.
choose_garden 1
sleep 1
screenshot screen
# The strip is 720 x 32 at (24, 24) in the design space; its inside, on whole
# groups of four pixels.
convert "$work/screen.png" -crop 1424x48+56+56 +repage "$work/strip.png"
xdotool key Escape
expect_clean_exit "Escape in the level on 3840x2160"

convert -size 1424x48 'xc:rgb(16,24,14)' -font "$bin/../Engine/Assets/Fonts/arial.ttf" -pointsize 44 \
  -fill 'rgb(250,244,220)' -gravity center -annotate +0+0 'Time 1 s    Plants 24 of 24, game over below 12    Water 5/5' \
  "$work/direct.png" || fail "cannot draw the text directly"
shown=$(detail strip)
direct=$(detail direct)
awk -v s="$shown" -v d="$direct" 'BEGIN { exit !(s > 0.5 * d) }' \
  || fail "on 3840x2160 the strip's letters are blocky or blurred: detail $shown, drawn directly $direct"
pass "on 3840x2160 the strip's letters are as sharp as text drawn at that size (detail $shown, directly $direct)"

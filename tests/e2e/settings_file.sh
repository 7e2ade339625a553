#!/usr/bin/env bash
# The real game and its settings file, in a settings folder of the test's own:
# "fullscreen": false opens a window smaller than the screen, at "windowSize"
# when the file gives one, and --fullscreen overrides it without writing it;
# F11 during play writes "fullscreen" and the next start follows it; and with
# "musicVolume": 0 the music is silent in OpenAL's wave output while the axe
# is heard, where the default settings play the music out loud.
#   tests/e2e/settings_file.sh BIN_DIR
# Needs Xvfb, xdotool, ImageMagick and python3.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: settings_file.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
unset ALSOFT_CONF

# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require Xvfb xdotool import compare composite convert identify python3

settings=$XDG_CONFIG_HOME/peaflare/settings.json
write_settings() {
  mkdir -p "$(dirname "$settings")"
  printf '%s\n' "$1" >"$settings"
}
# The JSON text of key $1 in the settings file; empty without one.
setting() {
  python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1])).get(sys.argv[2])))' \
    "$settings" "$1" 2>/dev/null
}
wait_for_setting() {
  local key=$1 value=$2 deadline=$((SECONDS + 20))
  until [[ $(setting "$key") == "$value" ]]; do
    game_still_runs "waiting for \"$key\": $value in the settings"
    ((SECONDS < deadline)) || fail "the settings file never held \"$key\": $value (it holds $(setting "$key"))"
    sleep 0.1
  done
}

start_game() { start_game_in "$bin" env ALSOFT_DRIVERS=null ./peaflare "$@"; }
quit() {
  xdotool key Escape
  wait_for_exit "$1: Escape" 15
}
expect_size() {
  local size
  size=$(window_geometry | cut -d' ' -f1-2)
  [[ $size == "$1" ]] || fail "$2: the window is $size, not $1"
}

start_screen 1920x1080
screenshot_size=240x135
compose_start_screen "$assets" "$work/start-full.png"
convert "$work/start-full.png" -resize "$screenshot_size!" "$work/start.png" || fail "cannot scale the start screen"

write_settings '{"fullscreen": false}'
start_game
expect_size "1280 720" '"fullscreen": false'
quit '"fullscreen": false'
pass '"fullscreen": false opens a 1280x720 window on the 1920x1080 screen'

write_settings '{"fullscreen": false, "windowSize": [1000, 600], "fromANewerVersion": [1, 2]}'
cp "$settings" "$work/settings-before.json"
start_game
expect_size "1000 600" '"windowSize": [1000, 600]'
quit '"windowSize": [1000, 600]'
start_game --fullscreen --mute --volume 20
expect_size "1920 1080" "--fullscreen over the file"
quit "--fullscreen over the file"
cmp -s "$settings" "$work/settings-before.json" || fail "a run with --fullscreen, --mute and --volume rewrote the settings file"
pass '"windowSize" sizes the window; --fullscreen, --mute and --volume hold for their run and are not written'

# F11 during play writes the mode, and the next start follows it.
rm -rf "$XDG_CONFIG_HOME"
start_game
expect_size "1920 1080" "no settings file"
wait_for_screen start 0.1
click_until 560 490 shows_change_from start
choose_garden
xdotool key F11
wait_for_setting fullscreen false
quit "F11 during play"
start_game
expect_size "1280 720" "the start after F11"
xdotool key F11
wait_for_setting fullscreen true
quit "F11 back to full screen"
start_game
expect_size "1920 1080" "the start after the second F11"
quit "the start after the second F11"
pass 'F11 during play writes "fullscreen", and the next start follows it either way'

# The wave file $1 so far, as "WRITTEN MAX_BEFORE RMS_AFTER": the seconds written, the loudest
# sample before second $2 and the root-mean-square of the 0.3 s from the first sample heard after
# it (0 before one is heard).
wave_so_far() {
  python3 - "$1" "$2" "$here/lib" <<'EOF'
import math, sys
sys.path.insert(0, sys.argv[3])
from wave_frames import RATE as rate, loudness_per_frame
frames = loudness_per_frame(sys.argv[1])
if frames is None:
    print("0 0 0")
    sys.exit()
mark = int(float(sys.argv[2]) * rate)
before = max(frames[:mark], default=0)
onset = next((i for i in range(mark, len(frames)) if frames[i] > 1e-4), None)
rms = 0
if onset is not None and len(frames) >= onset + int(0.3 * rate):
    part = frames[onset:onset + int(0.3 * rate)]
    rms = math.sqrt(sum(v * v for v in part) / len(part))
print(f"{len(frames) / rate:.2f} {before:.6f} {rms:.6f}")
EOF
}
# Waits until wave_so_far FILE MARK meets the awk condition $3; fails after 60 s.
wait_for_wave() {
  local file=$1 mark=$2 condition=$3 deadline=$((SECONDS + 60))
  while :; do
    so_far=$(wave_so_far "$file" "$mark")
    awk "{ exit !($condition) }" <<<"$so_far" && return
    game_still_runs "waiting for $file to hold $condition"
    ((SECONDS < deadline)) || fail "$file never came to hold $condition (written, loudest before, heard after: $so_far)"
    sleep 0.2
  done
}
listen_to() {
  printf '[wave]\nfile=%s\n' "$1" >"$work/wave.conf"
  start_game_in "$bin" env ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/wave.conf" ./peaflare
}

# The default settings: the start screen's music is heard.
rm -rf "$XDG_CONFIG_HOME"
listen_to "$work/music.wav"
wait_for_wave "$work/music.wav" 2 '$1 >= 2'
quit "the music at the default settings"
read -r _ music_first_seconds _ < <(wave_so_far "$work/music.wav" 2)
music_rms=$(wave_so_far "$work/music.wav" 0 | cut -d' ' -f3)
below 0 "$music_first_seconds" || fail "the music at the default settings is not heard in its first two seconds"
below 0.001 "$music_rms" || fail "the music at the default settings is hardly heard (RMS $music_rms)"

# "musicVolume": 0: two seconds of the start screen's music are silent; in the garden the axe
# is heard.
write_settings '{"musicVolume": 0}'
listen_to "$work/silent-music.wav"
wait_for_screen start 0.1
wait_for_wave "$work/silent-music.wav" 0 '$1 >= 2'
mark=$(wave_so_far "$work/silent-music.wav" 0 | cut -d' ' -f1)
click_until 560 490 shows_change_from start
choose_garden
deadline=$((SECONDS + 60))
until awk '{ exit !($3 > 0) }' <<<"$(wave_so_far "$work/silent-music.wav" "$mark")"; do
  xdotool mousedown 1 sleep 0.15 mouseup 1
  game_still_runs "swinging the axe"
  ((SECONDS < deadline)) || fail "the axe was never heard with \"musicVolume\": 0"
  sleep 0.3
done
read -r _ loudest_before axe_rms < <(wave_so_far "$work/silent-music.wav" "$mark")
quit '"musicVolume": 0'
awk -v m="$loudest_before" 'BEGIN { exit !(m == 0) }' \
  || fail "with \"musicVolume\": 0 the start screen's music is heard (loudest sample $loudest_before)"
below 0.001 "$axe_rms" || fail "with \"musicVolume\": 0 the axe is hardly heard (RMS $axe_rms)"
pass "\"musicVolume\": 0 leaves the music silent (it is heard at RMS $music_rms by default) while the axe is heard at RMS $axe_rms"

echo "e2e: all checks passed"

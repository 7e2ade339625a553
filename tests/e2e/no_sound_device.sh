#!/usr/bin/env bash
# The real game on a machine without a sound device, as a new user starts it:
# with no audio driver forced, and with OpenAL told to use a driver that
# cannot open. Over and over: start screen, play with input, Escape; every run
# ends with status 0 soon after Escape, and standard error holds a handful
# of lines. Then a device that stops working while the game runs, one whole
# game to the end screen and back, and what the player hears with --volume,
# --mute and M, written by OpenAL's wave driver.
#   tests/e2e/no_sound_device.sh BIN_DIR
# Needs xdotool, ImageMagick and python3; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: no_sound_device.sh BIN_DIR}" && pwd)
assets="$bin/../Engine/Assets"
# The test suite forces OpenAL's silent output; this test is about the machine without it.
unset ALSOFT_DRIVERS ALSOFT_CONF

runs=${PEAFLARE_NO_SOUND_RUNS:-20}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"
require xdotool import compare composite convert identify python3

# OpenAL's configuration for the runs that name a driver: none at all, or the
# wave driver writing to a file.
: >"$work/no-wave-file.conf"
wave_to() { printf '[wave]\nfile=%s\n' "$1" >"$work/wave.conf"; }

# Pictures are compared at a sixteenth of their size: enough to tell the
# screens apart, and quick on a loaded machine.
screenshot_size=240x135

compose_start_screen "$assets" "$work/start-1.png"
convert "$work/start-1.png" -resize "$screenshot_size!" "$work/start.png" \
  && convert "$assets/Endscreen.png" -resize "$screenshot_size!" "$work/end.png" \
  || fail "cannot make the expected screens from $assets"

# start_game ENV... -- ARGS...: starts the game from its folder with that environment.
start_game() {
  local environment=()
  while [[ $# -gt 0 && $1 != -- ]]; do environment+=("$1"); shift; done
  [[ ${1:-} == -- ]] && shift
  start_game_in "$bin" env "${environment[@]}" ./peaflare "$@"
}

# enter_level: the start screen, a click on Play, the first garden chosen, and the level on the screen.
enter_level() {
  wait_for_screen start 0.1
  click_until 560 490 shows_change_from start
  choose_garden
}

# A couple of seconds of a player: walking, watering, the axe, petting, and M twice.
play_a_little() {
  xdotool keydown d sleep 0.4 keyup d key space
  xdotool mousedown 1 sleep 0.15 mouseup 1
  xdotool keydown e sleep 0.3 keyup e key m
  xdotool keydown s sleep 0.3 keyup s key space key m
  xdotool keydown a sleep 0.3 keyup a
}

# quit_by_escape HOW: Escape, then status 0 (a game that has not ended 15 s
# later hangs: a loaded machine may take seconds to close it), nothing on standard
# output, and at most a handful of lines on standard error.
quit_by_escape() {
  xdotool key Escape
  wait_for_exit "$1: Escape" 15
  local lines
  lines=$(wc -l <"$work/stderr.txt")
  ((lines <= 4)) || fail "$1: $lines lines on standard error"
}

# Each line that says the game plays without sound, and nothing from SFML's OpenAL checks.
expect_silent_start() {
  local said
  said=$(grep -c '^playing without sound: ' "$work/stderr.txt")
  ((said == 1)) || fail "$1: $said lines say the game plays without sound, not one"
  ! grep -q 'OpenAL\|Failed to open the audio device' "$work/stderr.txt" || fail "$1: audio errors on standard error"
}

no_device_run() {
  local label=$1
  shift
  start_game "$@"
  enter_level
  play_a_little
  quit_by_escape "$label"
}

for ((run = 1; run <= runs; run++)); do
  if ((run % 2)); then
    no_device_run "run $run (no driver forced)"
    # Where the machine has a sound card after all, this run played with sound.
    grep -q '^playing without sound: ' "$work/stderr.txt" && expect_silent_start "run $run"
  else
    no_device_run "run $run (ALSOFT_DRIVERS=wave without a file)" \
      ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/no-wave-file.conf"
    expect_silent_start "run $run"
    grep -q '^playing without sound: no audio device could be opened' "$work/stderr.txt" \
      || fail "run $run: the line does not say that no device could be opened"
  fi
done
pass "$runs runs in a row through the start screen, play and Escape end with status 0 and a handful of lines"

# A device that stops working: the wave driver's writes fail as soon as they reach the disk.
wave_to /dev/full
no_device_run "a device that stops working" ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/wave.conf"
expect_silent_start "a device that stops working"
grep -q '^playing without sound: the audio device stopped working' "$work/stderr.txt" \
  || fail "a device that stops working: no line says so"
pass "a device that stops working while the game runs: one line, and a clean quit"

# One whole game by an idle player, with M pressed on every screen.
start_game
xdotool key m
enter_level
xdotool key m
screen_wait=150 wait_for_screen end 0.12
xdotool key m
wait_for_screen start 0.1
quit_by_escape "a whole game"
pass "a whole game to the end screen and back to the start screen, then Escape"

# What the wave file $1 holds so far: "WRITTEN HEARD SILENT_TAIL", the seconds
# written, the seconds since the first sample heard (0 before it), and 1 when
# the last half second is silent.
wave_so_far() {
  python3 - "$1" "$here/lib" <<'EOF'
import sys
sys.path.insert(0, sys.argv[2])
from wave_frames import RATE as rate, loudness_per_frame
frames = loudness_per_frame(sys.argv[1])
if frames is None:
    print("0 0 0")
    sys.exit()
onset = next((i for i, v in enumerate(frames) if v > 1e-4), None)
heard = 0 if onset is None else (len(frames) - onset) / rate
silent_tail = len(frames) >= rate // 2 and max(frames[-rate // 2:]) == 0
print(f"{len(frames) / rate:.2f} {heard:.2f} {int(silent_tail)}")
EOF
}

# Waits until the wave file $1 meets the awk condition $2 on what wave_so_far
# says of it ($1 written, $2 heard, $3 silent tail); fails after 60 s.
wait_for_wave() {
  local file=$1 condition=$2 deadline=$((SECONDS + 60)) so_far
  while :; do
    so_far=$(wave_so_far "$file")
    awk "{ exit !($condition) }" <<<"$so_far" && return
    game_still_runs "waiting for $file to hold $condition"
    ((SECONDS < deadline)) || fail "$file never came to hold $condition (written, heard, silent tail: $so_far)"
    sleep 0.2
  done
}

# What the player hears of the start screen's music: the wave driver writes
# exactly what OpenAL mixes, as fast as the machine lets it, so each run
# waits for what its check needs to have been written.
listen() {
  local name=$1 file=$work/$1.wav
  shift
  wave_to "$file"
  # The game remembers M; every listening run starts from the default settings.
  rm -rf "$XDG_CONFIG_HOME"
  start_game ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/wave.conf" -- "$@"
  case $name in
    muted) wait_for_wave "$file" '$1 >= 2' ;;
    toggled)
      wait_for_wave "$file" '$2 >= 0.5'
      xdotool key m
      wait_for_wave "$file" '$3 == 1'
      ;;
    *) wait_for_wave "$file" '$2 >= 1.5' ;;
  esac
  quit_by_escape "listening with ${*:-no options}"
}
listen full
listen half --volume 50
listen muted --mute
listen toggled
python3 - "$work" <<'EOF' || fail "what the player hears does not follow --volume, --mute and M"
import array, math, sys
work = sys.argv[1]
rate = 44100
def samples(name):
    data = open(f"{work}/{name}.wav", "rb").read()
    start = data.index(b"data") + 8
    values = array.array("f", data[start:start + (len(data) - start) // 4 * 4])
    return [max(abs(values[i]), abs(values[i + 1])) for i in range(0, len(values) - 1, 2)]
def onset(frames):
    return next((i for i, v in enumerate(frames) if v > 1e-4), None)
def rms(frames):
    return math.sqrt(sum(v * v for v in frames) / max(1, len(frames)))
full, half, muted, toggled = (samples(n) for n in ("full", "half", "muted", "toggled"))
ok = True
def check(condition, text):
    global ok
    print(("ok: " if condition else "FAIL: ") + text)
    ok = ok and condition
start_full, start_half = onset(full), onset(half)
check(start_full is not None and start_half is not None, "the music is heard at full and at half volume")
if start_full is not None and start_half is not None:
    ratio = rms(half[start_half:start_half + rate]) / rms(full[start_full:start_full + rate])
    check(0.4 < ratio < 0.6, f"--volume 50 plays the music at {ratio:.2f} of full volume")
check(max(muted, default=0) == 0, "--mute: every sample written is silent")
start_toggled = onset(toggled)
check(start_toggled is not None and max(toggled[-rate // 2:]) == 0,
      "M during the music: heard before, silent in the last half second")
sys.exit(0 if ok else 1)
EOF
pass "--volume, --mute and M reach what the player hears"

echo "e2e: all checks passed"

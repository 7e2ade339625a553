# Helpers the end-to-end scripts share: a scratch folder, failure reports, a
# virtual screen of a chosen size, the game started on it, screenshots and
# their comparison. Sourced, not run, after the script has set `bin`.

work=$(mktemp -d)
# The game's records and settings go to the test's own folder, never to the real home.
export XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME=$work/config
# The game speaks English here, whatever the machine's language, unless a test says otherwise.
export LANGUAGE=en
game_pid=""
xvfb_pid=""
cleanup() {
  stop_game
  stop_screen
  rm -rf "$work"
}
trap cleanup EXIT

# Says what failed, with the start of the game's output and the screenshots
# taken so far. The output is cut short: a game that floods it is what some
# scripts look for.
fail() {
  echo "FAIL: $*" >&2
  for stream in out err; do
    if [[ -s $work/std$stream.txt ]]; then
      echo "--- the game's std$stream (first lines of $(wc -c <"$work/std$stream.txt") bytes):" >&2
      head -c 4000 "$work/std$stream.txt" >&2
    fi
  done
  if [[ -f $work/screen.png ]]; then
    mkdir -p "$bin/e2e-failure"
    cp "$work"/*.png "$bin/e2e-failure/" 2>/dev/null
    echo "--- screenshots kept in $bin/e2e-failure" >&2
  fi
  exit 1
}
phase_start=$SECONDS
# Says what passed and how long it took since the last pass.
pass() {
  echo "ok: $* ($((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
}

# Fails unless every tool named is installed and the game is built.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test)"
  done
  [[ -x $bin/peaflare ]] || fail "no game binary at $bin/peaflare"
}

# Starts Xvfb with one screen of the given size and makes it the DISPLAY. Xvfb
# takes the first free number itself and says which (-displayfd), so scripts
# run side by side never pick the same one.
start_screen() {
  local size=$1 number=""
  stop_screen
  : >"$work/display-number"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display-number" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    number=$(head -n 1 "$work/display-number")
    [[ -n $number ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $number && -e /tmp/.X11-unix/X$number ]] || fail "Xvfb did not start a ${size} screen"
  export DISPLAY=":$number"
}

stop_screen() {
  if [[ -n ${xvfb_pid:-} ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}

# Starts the game from folder $1 as command $2 with the further arguments; waits
# until its window is on the screen, where the keys and the pointer reach it.
start_game_in() {
  local folder=$1 command=$2
  shift 2
  : >"$work/stdout.txt"
  : >"$work/stderr.txt"
  (cd "$folder" && exec "$command" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
  window=""
  local deadline=$((SECONDS + 30))
  while [[ -z $window ]]; do
    kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; fail "the game ended with status $? before opening its window"; }
    ((SECONDS < deadline)) || fail "no window titled Peaflare within 30 s"
    window=$(xdotool search --onlyvisible --name '^Peaflare$' 2>/dev/null | head -n 1)
    [[ -n $window ]] || sleep 0.1
  done
}

# Ends the game if it still runs: asked first, then killed, so that a game
# that hangs cannot hang the test with it.
stop_game() {
  if [[ -n ${game_pid:-} ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    local waited
    for ((waited = 0; waited < 50; waited++)); do
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
}

# Waits at most $2 seconds for the game to end by itself after $1; fails unless
# it ended with status 0 and wrote nothing on standard output.
wait_for_exit() {
  local how=$1 seconds=$2 waited
  for ((waited = 0; waited < seconds * 20; waited++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game was still running $seconds s after $how"
  wait "$game_pid"
  local status=$?
  game_pid=""
  ((status == 0)) || fail "the game ended with status $status after $how"
  [[ ! -s $work/stdout.txt ]] || fail "the game reported on standard output after $how"
}

# Waits for the game to end by itself; fails unless its status is 0 and it said nothing.
expect_clean_exit() {
  local how=$1
  wait_for_exit "$how" 15
  # Under Xvfb SFML notes that vertical sync is not available; nothing else is expected.
  if grep -v '^Setting vertical sync not supported$' "$work/stderr.txt" >/dev/null; then
    fail "the game reported on standard error after $how"
  fi
  pass "$how ends the game with status 0 and no message"
}

# With screenshot_size set (WIDTHxHEIGHT), pictures are taken at that size:
# enough to tell the screens apart, and quick on a loaded machine.
screenshot() { import -window root ${screenshot_size:+-resize "$screenshot_size!"} "$work/$1.png" 2>/dev/null; }

# Root-mean-square difference of two pictures, 0 (same) to 1.
difference() {
  compare -metric RMSE "$work/$1.png" "$work/$2.png" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'
}
# The share of pixels, 0 to 1, that differ noticeably between pictures $1 and $2:
# a few sprites that move change little of the screen, a view that scrolls nearly all.
changed_share() {
  local changed
  changed=$(compare -metric AE -fuzz 10% "$work/$1.png" "$work/$2.png" null: 2>&1)
  identify -format "%[fx:$changed / (w * h)]" "$work/$1.png"
}
brightness() { identify -format '%[fx:mean]' "$work/$1.png"; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Takes screenshots until one differs from picture $1 by less than $2; fails
# after screen_wait seconds (20 unless set), or when the game has ended.
# With a third argument, compares only the game window's part of the screen.
# Where $work/$1.mask exists, what it names is left out of the comparison.
wait_for_screen() {
  local expected=$1 limit=$2 part=${3:-} deadline=$((SECONDS + ${screen_wait:-20}))
  while :; do
    screenshot screen
    local shown=screen
    if [[ -n $part ]]; then
      crop_window
      shown=window
    fi
    # Parts the expected picture leaves out, as ImageMagick rectangles in $expected.mask.
    if [[ -f $work/$expected.mask ]]; then
      convert "$work/$shown.png" -fill black -draw "$(cat "$work/$expected.mask")" "$work/$shown.png"
    fi
    shown_difference=$(difference "$shown" "$expected")
    [[ -n $shown_difference ]] && below "$shown_difference" "$limit" && return
    game_still_runs "waiting for the $expected screen"
    ((SECONDS < deadline)) || fail "the screen never showed $expected (difference ${shown_difference:-none})"
    sleep 0.2
  done
}

# Takes a screenshot; true when it differs from picture $1 by at least 0.15 and is not dark.
shows_change_from() {
  screenshot screen
  shown_difference=$(difference screen "$1")
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.15 && ! below "$(brightness screen)" 0.15
}

# Takes screenshots until two in a row are the same and not dark: a still screen.
wait_for_still_screen() {
  local deadline=$((SECONDS + ${screen_wait:-20}))
  screenshot still-before
  while :; do
    sleep 0.3
    screenshot screen
    if below "$(difference screen still-before)" 0.001 && ! below "$(brightness screen)" 0.15; then
      return
    fi
    cp "$work/screen.png" "$work/still-before.png"
    game_still_runs "waiting for a still screen"
    ((SECONDS < deadline)) || fail "the screen never stood still ($1)"
  done
}

# True once a screenshot differs from picture $1 at all, as a focus that moved does.
differs_from() {
  screenshot screen
  shown_difference=$(difference screen "$1")
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.005
}
# Waits until the command after message $1 succeeds; fails with the message after 20 s.
wait_until() {
  local message=$1 deadline=$((SECONDS + 20))
  shift
  until "$@"; do
    game_still_runs "$message"
    ((SECONDS < deadline)) || fail "$message (last difference ${shown_difference:-none})"
    sleep 0.2
  done
}

# Play opens the choice of garden. Call once it shows (the last screenshot is
# of it): presses Down $1 times (none for the garden it opens on, the gentle
# one on a first start), then Return, and waits for the level to show.
choose_garden() {
  local downs=${1:-0} i
  cp "$work/screen.png" "$work/choice.png"
  for ((i = 0; i < downs; i++)); do
    xdotool key Down
  done
  xdotool key Return
  wait_for_change_from choice
}

# True once a screenshot differs from picture $1 by at least 0.1: the view has scrolled.
moved_from() {
  screenshot screen
  shown_difference=$(difference screen "$1")
  [[ -n $shown_difference ]] && ! below "$shown_difference" 0.1
}

# Takes screenshots until one differs from picture $1 by at least 0.15 and is not dark.
wait_for_change_from() {
  local before=$1 deadline=$((SECONDS + ${screen_wait:-20}))
  while :; do
    shows_change_from "$before" && return
    game_still_runs "waiting for the screen to change from $before"
    ((SECONDS < deadline)) || fail "the screen did not change from $before (difference $shown_difference)"
    sleep 0.2
  done
}

game_still_runs() {
  if [[ -n ${game_pid:-} ]] && ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    local status=$?
    game_pid=""
    fail "the game ended with status $status while $1"
  fi
}

# The start screen as the game shows it in English on a 1920x1080 screen,
# with no best time yet: the picture, the two signs and the words on them.
# Taken from the game itself (tests/e2e/screens/); the assets' folder $1 must
# hold the pictures it was taken with. After changing the start screen, take
# it again: on a 1920x1080 Xvfb, LANGUAGE=en XDG_DATA_HOME=<an empty folder>
# build/bin/peaflare, then import -window root tests/e2e/screens/start-en.png.
compose_start_screen() {
  local assets=$1 out=$2 reference
  reference="$(dirname "${BASH_SOURCE[0]}")/../screens/start-en.png"
  [[ -f $assets/Startscreen.png && -f $assets/Play.png && -f $assets/Exit.png ]] \
    || fail "no start screen's pictures in $assets"
  cp "$reference" "$out" || fail "cannot copy the expected start screen $reference"
}

# Clicks the left button at ($1, $2) until the command after them succeeds:
# each press is held until the command succeeds or ten tries have passed, and
# the command is tried ten times more after the release, since some clicks
# act on the release. However slowly the game's frames come, one of them sees
# the button held. Fails after screen_wait seconds (20 unless set).
click_until() {
  local x=$1 y=$2 deadline=$((SECONDS + ${screen_wait:-20})) try
  shift 2
  xdotool mousemove "$x" "$y"
  while :; do
    xdotool mousedown 1
    for ((try = 0; try < 10; try++)); do
      "$@" && break
      sleep 0.1
    done
    xdotool mouseup 1
    for ((try = 0; try < 10; try++)); do
      "$@" && return
      sleep 0.1
    done
    ((SECONDS < deadline)) || fail "a click at $x,$y: no sign of it after ${screen_wait:-20} s ($*)"
  done
}

# A quick click, as a touchpad tap gives: xdotool releases the button a few
# milliseconds after pressing it, often before the game's next frame.
tap_at() {
  xdotool mousemove "$1" "$2" click 1
}

# Holds key $1 down until the command after it succeeds; fails after screen_wait seconds.
hold_key_until() {
  local key=$1 deadline=$((SECONDS + ${screen_wait:-20}))
  shift
  xdotool keydown "$key"
  until "$@"; do
    if ((SECONDS >= deadline)); then
      xdotool keyup "$key"
      fail "holding $key: no sign of it after ${screen_wait:-20} s ($*)"
    fi
    sleep 0.1
  done
  xdotool keyup "$key"
}

# True once the game has ended by itself.
game_has_ended() { ! kill -0 "$game_pid" 2>/dev/null; }

# True when standard error holds the line $1.
said_on_stderr() { grep -qF "$1" "$work/stderr.txt"; }

# The game window's part of the last screenshot, as the picture "window".
crop_window() {
  local width height x y
  read -r width height x y < <(window_geometry)
  convert "$work/screen.png" -crop "${width}x${height}+${x}+${y}" +repage "$work/window.png"
}

# The window's geometry as "WIDTH HEIGHT X Y".
window_geometry() {
  xdotool getwindowgeometry --shell "$window" \
    | awk -F= '/^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} /^X/ {x=$2} /^Y/ {y=$2} END {print w, h, x, y}'
}

#!/usr/bin/env bash
# Takes the README's pictures from the real game on a virtual display of its
# own: the start screen, the choice of garden a click on Play opens, and the
# second garden after a short walk.
# Builds nothing: run scripts/build.sh (or scripts/play.sh) first.
#   scripts/screenshots.sh [BUILD_DIR]   writes docs/images/start.png, choice.png and play.png
#                                        with BUILD_DIR/bin/peaflare (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" != --on-display ]]; then
  bin=$(cd "${1:-build}/bin" 2>/dev/null && pwd) || { echo "no ${1:-build}/bin: run scripts/build.sh first" >&2; exit 1; }
  [[ -x $bin/peaflare ]] || { echo "$bin/peaflare is missing: run scripts/build.sh first" >&2; exit 1; }
  for tool in Xvfb xdotool import mogrify; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh --test" >&2; exit 1; }
  done
  # Always a display of its own, so nothing else on a desktop ends up in the pictures.
  exec env -u DISPLAY scripts/with-display.sh "$0" --on-display "$bin"
fi
bin=$2

export ALSOFT_DRIVERS=null
images=docs/images
mkdir -p "$images"
shots=$(mktemp -d)
# A records folder of its own, so no player's best time shows in the pictures.
export XDG_DATA_HOME=$shots/data
game_pid=""
cleanup() {
  if [[ -n $game_pid ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$shots"
}
trap cleanup EXIT

(cd "$bin" && exec ./peaflare >"$shots/stdout.txt" 2>"$shots/stderr.txt") &
game_pid=$!
for _ in $(seq 300); do
  xdotool search --name '^Peaflare$' >/dev/null 2>&1 && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before opening its window:" >&2; cat "$shots/stderr.txt" >&2; exit 1; }
  sleep 0.1
done
xdotool search --name '^Peaflare$' >/dev/null 2>&1 || { echo "no game window within 30 s" >&2; exit 1; }

# The first frames are drawn once the menu has loaded; a screen that is still black is not ready.
for _ in $(seq 100); do
  import -window root "$shots/start.png"
  [[ $(identify -format '%[fx:mean>0.1]' "$shots/start.png") == 1 ]] && break
  sleep 0.2
done
sleep 1
import -window root "$shots/start.png"

# A click is a press held for a moment: the game reads the button as held during a frame.
xdotool mousemove 560 490 mousedown 1 sleep 0.2 mouseup 1
sleep 1
import -window root "$shots/choice.png"
# The second garden, the one the pictures have always shown.
xdotool key Down
sleep 0.3
xdotool key Return
sleep 1
# Up into the rose bed, the peas to the west and the cows' pen beyond the fence.
xdotool keydown w sleep 0.5 keyup w
# Long enough for the plants to leave their starting spot and wander about the bed.
sleep 5
import -window root "$shots/play.png"

xdotool key Escape
wait "$game_pid" || { echo "the game ended with status $?" >&2; exit 1; }
game_pid=""

for name in start choice play; do
  mogrify -strip -filter Box -resize 960x540 "$shots/$name.png"
  cp "$shots/$name.png" "$images/$name.png"
  echo "wrote $images/$name.png"
done

#!/usr/bin/env bash
# The game finds its files wherever it is started from: from the repository's
# root, from /, through a symlink in another folder, and a copy of the binary
# away from the data with --datadir; without --datadir that copy says in one
# line where it looked and exits 1 without opening a window. The level checker
# and the benchmark find the data from / as well.
#   tests/e2e/start_anywhere.sh BIN_DIR
# Needs xdotool and ImageMagick; without a DISPLAY it starts a virtual one.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: start_anywhere.sh BIN_DIR}" && pwd)
root=$(cd "$here/../.." && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# shellcheck source=lib/game.sh
source "$here/lib/game.sh"

require xdotool import compare composite convert identify

compose_start_screen "$bin/../Engine/Assets" "$work/composed.png"

# Starts the game as command $2 from folder $1 (further arguments passed on),
# waits for the start screen and quits with Escape.
plays_from() {
  local how=$1
  shift
  start_game_in "$@"
  wait_for_screen composed 0.03
  pass "started $how, the game shows the start screen"
  xdotool key Escape
  expect_clean_exit "Escape ($how)"
}

plays_from "from the repository's root" "$root" "./$(realpath --relative-to="$root" "$bin/peaflare")"
plays_from "from /" / "$bin/peaflare"

mkdir -p "$work/links"
ln -s "$bin/peaflare" "$work/links/peaflare"
plays_from "through a symlink in another folder" "$work" ./links/peaflare

mkdir -p "$work/away/bin"
cp "$bin/peaflare" "$work/away/bin/peaflare"
plays_from "as a copy away from the data, with --datadir" / "$work/away/bin/peaflare" --datadir "$root"

(cd "$work/away" && exec ./bin/peaflare >"$work/stdout.txt" 2>"$work/stderr.txt")
status=$?
((status == 1)) || fail "the copy without data exited with status $status, not 1"
[[ ! -s $work/stdout.txt ]] || fail "the copy without data wrote to standard output"
[[ $(wc -l <"$work/stderr.txt") -eq 1 ]] || fail "the copy without data did not say it in one line"
grep -q "^peaflare: .*looked in .*$work/away" "$work/stderr.txt" || fail "the copy's message does not say where it looked"
# SFML's note on vertical sync comes only with an open window.
! grep -q 'vertical sync' "$work/stderr.txt" || fail "the copy without data opened a window"
pass "a copy without data says where it looked, in one line, and exits 1: $(cat "$work/stderr.txt")"

(cd / && exec "$bin/peaflare-levelcheck" "$root/Engine/Assets/Tiled/game.tmj" >"$work/stdout.txt" 2>"$work/stderr.txt")
status=$?
((status == 0)) || fail "peaflare-levelcheck started from / finds the shipped level unplayable (status $status)"
pass "peaflare-levelcheck started from / checks the shipped level with its tiles"

(cd / && exec "$bin/peaflare-bench" --frames 5 >"$work/stdout.txt" 2>"$work/stderr.txt")
status=$?
((status == 0)) || fail "peaflare-bench started from / exited with status $status"
pass "peaflare-bench started from / plays the level"

echo "e2e: all checks passed"

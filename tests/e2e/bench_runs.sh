#!/usr/bin/env bash
# A short run of the frame benchmark: it plays a few frames of the shipped level, then runs its
# whole-process mode for a few seconds, and prints every figure once as "name: value". Times are
# not checked; the benchmark measures them.
#   tests/e2e/bench_runs.sh BIN_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec "$here/../../scripts/with-display.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
bin=$(cd "${1:?usage: bench_runs.sh BIN_DIR}" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# Nothing of the player's data may land in the real home.
data_home=$(mktemp -d)
export XDG_DATA_HOME=$data_home/data
export XDG_CONFIG_HOME=$data_home/config
trap 'rm -rf "$data_home"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[[ -x $bin/peaflare-bench ]] || fail "no peaflare-bench in $bin"
cd "$bin" || fail "cannot enter $bin"

out=$(./peaflare-bench --frames 20 2>bench-stderr.txt)
status=$?
errors=$(cat bench-stderr.txt)
rm -f bench-stderr.txt
[[ $status -eq 0 ]] || fail "peaflare-bench --frames 20 exited with $status: $errors"

for name in frames load_ms update_us draw_cpu_us frame_ms draw_calls tile_draw_calls \
            pertile_draw_cpu_us pertile_draw_calls onearray_draw_cpu_us onearray_draw_calls \
            speedup_vs_pertile speedup_vs_onearray notiles_draw_cpu_us tiles_speedup_vs_pertile \
            tiles_speedup_vs_onearray speedup_ceiling_vs_pertile rss_window_mb rss_loaded_mb rss_played_mb; do
  count=$(grep -cE "^$name: [0-9]+(\.[0-9]+)?$" <<<"$out")
  [[ $count -eq 1 ]] || fail "expected one line '$name: <number>', found $count in:"$'\n'"$out"
done
grep -qx "frames: 20" <<<"$out" || fail "the run did not play 20 frames:"$'\n'"$out"
# Every pass draws the tiles, and the per-tile pass draws each one on its own.
awk -F': ' '
  { v[$1] = $2 }
  END {
    if (!(v["tile_draw_calls"] > 0)) exit 1
    if (!(v["draw_calls"] > v["tile_draw_calls"])) exit 1
    if (!(v["pertile_draw_calls"] > 1000)) exit 1
  }' <<<"$out" || fail "implausible draw call counts:"$'\n'"$out"

# Started from another folder it still finds the assets beside its binary;
# a copy of it with no assets anywhere near says where it looked and fails.
elsewhere=$(mktemp -d)
(cd "$elsewhere" && "$bin/peaflare-bench" --frames 5 >"$elsewhere/out.txt" 2>"$elsewhere/err.txt") || {
  cat "$elsewhere/err.txt" >&2
  rm -rf "$elsewhere"
  fail "peaflare-bench did not run from another folder"
}
mkdir -p "$elsewhere/bin"
cp "$bin/peaflare-bench" "$elsewhere/bin/"
if (cd "$elsewhere" && "$elsewhere/bin/peaflare-bench" --frames 5 >"$elsewhere/out.txt" 2>"$elsewhere/err.txt"); then
  rm -rf "$elsewhere"
  fail "peaflare-bench succeeded without the assets"
fi
grep -q "Could not find the game's files" "$elsewhere/err.txt" || {
  cat "$elsewhere/err.txt" >&2
  rm -rf "$elsewhere"
  fail "peaflare-bench did not say why it failed without the assets"
}
rm -rf "$elsewhere"

if ./peaflare-bench --frames nonsense >/dev/null 2>&1; then
  fail "peaflare-bench accepted --frames nonsense"
fi

# The whole-process mode, with phases of half a second: the real window, paced and unpaced, with
# the software renderer's threads as the game sets them and as the renderer would choose.
out=$(env -u LP_NUM_THREADS ./peaflare-bench --cpu --seconds 0.5 2>bench-stderr.txt)
status=$?
errors=$(cat bench-stderr.txt)
rm -f bench-stderr.txt
[[ $status -eq 0 ]] || fail "peaflare-bench --cpu exited with $status: $errors"
for name in menu_cpu_pct play_cpu_pct play_frame_cpu_ms frame_interval_p50_ms frame_interval_p99_ms; do
  for figure in "$name" "${name}_unpaced" "${name}_default_threads" "${name}_unpaced_default_threads"; do
    count=$(grep -cE "^$figure: [0-9]+(\.[0-9]+)?$" <<<"$out")
    [[ $count -eq 1 ]] || fail "expected one line '$figure: <number>', found $count in:"$'\n'"$out"
  done
done
# Two threads on the virtual display's 1920 x 1080 screen.
grep -qx "renderer_threads: 2" <<<"$out" || fail "the run did not set the renderer's threads:"$'\n'"$out"
for name in rss_first_menu_mb rss_after_cycles_mb; do
  count=$(grep -cE "^$name: [0-9]+(\.[0-9]+)?$" <<<"$out")
  [[ $count -eq 1 ]] || fail "expected one line '$name: <number>', found $count in:"$'\n'"$out"
done
# Play against the floor, in turns in one window the size of the screen.
out=$(./peaflare-bench --floor --seconds 0.3 2>bench-stderr.txt)
status=$?
errors=$(cat bench-stderr.txt)
rm -f bench-stderr.txt
[[ $status -eq 0 ]] || fail "peaflare-bench --floor exited with $status: $errors"
for name in play_cpu_pct floor_cpu_pct play_vs_floor play_fps floor_fps play_frame_interval_p99_ms \
            floor_frame_interval_p99_ms; do
  count=$(grep -cE "^$name: [0-9]+(\.[0-9]+)?$" <<<"$out")
  [[ $count -eq 1 ]] || fail "expected one line '$name: <number>', found $count in:"$'\n'"$out"
done
grep -qx "window_width: 1920" <<<"$out" && grep -qx "window_height: 1080" <<<"$out" \
  || fail "the floor was not measured on the whole screen:"$'\n'"$out"
awk -F': ' '{ v[$1] = $2 } END { if (!(v["play_cpu_pct"] > 0 && v["floor_cpu_pct"] > 0 && v["play_vs_floor"] > 0)) exit 1 }' \
  <<<"$out" || fail "play or the floor cost nothing:"$'\n'"$out"
if ./peaflare-bench --cpu --seconds 0 >/dev/null 2>&1; then
  fail "peaflare-bench accepted --seconds 0"
fi
echo "peaflare-bench ran 20 frames, a short whole-process run and one against the floor, and printed every figure"

#!/usr/bin/env bash
# Runs the benchmark once in each of its modes on the build in BUILD (default
# build/) and prints the tables of docs/performance.md from that run, with its
# date and the machine's load before and after; with --update it writes them
# into docs/performance.md in place of the last run's.
#   scripts/bench-figures.sh [--update] [BUILD]
# Takes about eight minutes. Needs a display, or starts a virtual one; play
# against the floor runs on virtual screens of its own, one for each size.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
if [[ ${1:-} == --update ]]; then
  shift
  doc=$repo/docs/performance.md
  start='<!-- From here to the end of the section: the output of scripts/bench-figures.sh. -->'
  end='<!-- End of the output of scripts/bench-figures.sh. -->'
  grep -qxF "$start" "$doc" && grep -qxF "$end" "$doc" \
    || { echo "bench-figures: $doc has lost the markers around the figures" >&2; exit 1; }
  tables=$(mktemp)
  trap 'rm -f "$tables" "$tables.doc"' EXIT
  "$0" "$@" >"$tables"
  awk -v start="$start" -v end="$end" -v tables="$tables" '
    $0 == start { print; print ""; while ((getline line < tables) > 0) print line; print ""; skipping = 1; next }
    $0 == end { skipping = 0 }
    !skipping { print }
  ' "$doc" >"$tables.doc"
  mv "$tables.doc" "$doc"
  echo "bench-figures: $doc holds the figures of this run" >&2
  exit 0
fi
build=$(cd "${1:-build}" && pwd)
bench=$build/bin/peaflare-bench
[[ -x $bench ]] || { echo "bench-figures: no $bench; build first (scripts/build.sh)" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec scripts/with-display.sh "$0" "$build"
fi
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game's end screens must not reach the player's own records.
export XDG_DATA_HOME=$work/data
# Nor the player's settings (a window instead of the full screen, say) into the figures.
export XDG_CONFIG_HOME=$work/config

load() { uptime | sed 's/.*load average: //'; }
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load_before=$(load)
revision=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)

cd "$build/bin"
echo "bench-figures: the layer pass on the shipped level" >&2
./peaflare-bench >"$work/frames.txt"
echo "bench-figures: the whole game (--cpu)" >&2
./peaflare-bench --cpu >"$work/cpu.txt"
echo "bench-figures: a level of 300 cows and the same without cows" >&2
python3 "$repo/bench/herd.py" 300 "$work/herd300.tmj"
python3 "$repo/bench/herd.py" 0 "$work/herd0.tmj"
./peaflare-bench --game-only --frames 120 --level "$work/herd300.tmj" >"$work/herd300.txt"
./peaflare-bench --game-only --frames 120 --level "$work/herd0.tmj" >"$work/herd0.txt"
echo "bench-figures: copies of the shipped level four and eight times its area" >&2
python3 "$repo/bench/bigmap.py" 2 2 "$work/map2x2.tmj"
python3 "$repo/bench/bigmap.py" 4 2 "$work/map4x2.tmj"
./peaflare-bench --level "$work/map2x2.tmj" >"$work/map2x2.txt"
./peaflare-bench --level "$work/map4x2.tmj" >"$work/map4x2.txt"
echo "bench-figures: play against the floor, each garden on three screen sizes" >&2
gardens=(gentle game hard)
sizes=(1280x800 1920x1080 2560x1440)
floor_load=$(load)
for garden in "${gardens[@]}"; do
  for size in "${sizes[@]}"; do
    env -u DISPLAY PEAFLARE_SCREEN="$size" "$repo/scripts/with-display.sh" ./peaflare-bench --floor --seconds 4 \
      --level "$build/Engine/Assets/Tiled/$garden.tmj" >"$work/floor-$garden-$size.txt"
  done
done
load_after=$(load)

# The value of figure $2 in run $1.
value() {
  local found
  found=$(sed -n "s/^$2: //p" "$work/$1.txt" | head -n 1)
  [[ -n $found ]] || { echo "bench-figures: the run printed no $2" >&2; exit 1; }
  echo "$found"
}
f() { value frames "$1"; }
c() { value cpu "$1"; }

echo "One run of \`scripts/bench-figures.sh\` on $started (build $revision, $(nproc) cores;"
echo "load average $load_before before the run and $load_after after it)."
echo
echo "| figure | value |"
echo "|---|---|"
echo "| \`load_ms\` (play state's init) | $(f load_ms) |"
echo "| \`update_us\` (median play-state update) | $(f update_us) |"
echo "| \`draw_cpu_us\` (median main-thread CPU of the layer pass) | $(f draw_cpu_us) |"
echo "| \`frame_ms\` (median whole frame) | $(f frame_ms) |"
echo "| \`draw_calls\` / \`tile_draw_calls\` (most in a frame) | $(f draw_calls) / $(f tile_draw_calls) |"
echo "| \`pertile_draw_cpu_us\` / \`pertile_draw_calls\` | $(f pertile_draw_cpu_us) / $(f pertile_draw_calls) |"
echo "| \`onearray_draw_cpu_us\` / \`onearray_draw_calls\` | $(f onearray_draw_cpu_us) / $(f onearray_draw_calls) |"
echo "| \`speedup_vs_pertile\` / \`speedup_vs_onearray\` | $(f speedup_vs_pertile) / $(f speedup_vs_onearray) |"
echo "| \`notiles_draw_cpu_us\` (the pass without tile layers) | $(f notiles_draw_cpu_us) |"
echo "| \`tiles_speedup_vs_pertile\` / \`tiles_speedup_vs_onearray\` | $(f tiles_speedup_vs_pertile) / $(f tiles_speedup_vs_onearray) |"
echo "| \`speedup_ceiling_vs_pertile\` (pertile against the pass without tiles) | $(f speedup_ceiling_vs_pertile) |"
echo "| \`rss_window_mb\` / \`rss_loaded_mb\` / \`rss_played_mb\` | $(f rss_window_mb) / $(f rss_loaded_mb) / $(f rss_played_mb) |"
echo
echo "The whole game (\`--cpu\`, $(c renderer_threads) renderer threads):"
echo
echo "| figure | paced | unpaced | paced, renderer's default threads | unpaced, default threads |"
echo "|---|---|---|---|---|"
for name in menu_cpu_pct play_cpu_pct play_frame_cpu_ms frame_interval_p50_ms frame_interval_p99_ms; do
  echo "| \`$name\` | $(c "$name") | $(c "${name}_unpaced") | $(c "${name}_default_threads") | $(c "${name}_unpaced_default_threads") |"
done
echo "| \`rss_first_menu_mb\` / \`rss_after_cycles_mb\` (after five rounds) | $(c rss_first_menu_mb) / $(c rss_after_cycles_mb) | | | |"
echo
herd_loaded=$(value herd300 rss_loaded_mb)
herd_played=$(value herd300 rss_played_mb)
none_loaded=$(value herd0 rss_loaded_mb)
none_played=$(value herd0 rss_played_mb)
echo "300 cows against the same level without cows (\`--game-only --frames 120\`):"
echo
echo "| | loaded | played | per cow, played |"
echo "|---|---|---|---|"
awk -v hl="$herd_loaded" -v hp="$herd_played" -v nl="$none_loaded" -v np="$none_played" \
  -v hu="$(value herd300 update_us)" -v nu="$(value herd0 update_us)" 'BEGIN {
  printf "| resident memory, MB | %.1f against %.1f (%+.1f) | %.1f against %.1f (%+.1f) | %.1f KB |\n", hl, nl, hl - nl, hp, np, hp - np, (hp - np) * 1024 / 300
  printf "| `update_us` | | %s against %s | |\n", hu, nu
}'
echo
echo "Larger maps: the shipped level's tile layers repeated 2 x 2 and 4 x 2, its objects once:"
echo
echo "| figure | 60 x 60 | 120 x 120 | 240 x 120 |"
echo "|---|---|---|---|"
for name in load_ms update_us draw_cpu_us frame_ms; do
  echo "| \`$name\` | $(f "$name") | $(value map2x2 "$name") | $(value map4x2 "$name") |"
done
for pair in "draw_calls tile_draw_calls" "pertile_draw_cpu_us pertile_draw_calls" "onearray_draw_cpu_us onearray_draw_calls"; do
  read -r first second <<<"$pair"
  echo "| \`$first\` / \`$second\` | $(f "$first") / $(f "$second") | $(value map2x2 "$first") / $(value map2x2 "$second") | $(value map4x2 "$first") / $(value map4x2 "$second") |"
done
echo
echo "Play against its floor (\`--floor --seconds 4\`, the farmer's round on each garden; load average"
echo "$floor_load when these runs began): play's whole-process CPU as a ratio to the floor's in the"
echo "same run, and beside it both in % of one core and the frames each kept a second."
echo
echo "| garden |$(printf ' %s |' "${sizes[@]}")"
echo "|---|$(printf -- '---|%.0s' "${sizes[@]}")"
for garden in "${gardens[@]}"; do
  row="| $garden.tmj |"
  for size in "${sizes[@]}"; do
    run=floor-$garden-$size
    row+=" $(value "$run" play_vs_floor) ($(value "$run" play_cpu_pct) / $(value "$run" floor_cpu_pct) %,"
    row+=" $(value "$run" play_fps) / $(value "$run" floor_fps) fps) |"
  done
  echo "$row"
done

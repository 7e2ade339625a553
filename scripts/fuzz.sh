#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS,
# several at once. Exits non-zero when any target finds a crash, a leak, a
# hang or a broken promise; the input is kept in build-fuzz/findings/TARGET/.
#   scripts/fuzz.sh SECONDS [TARGET...]    targets: TiledReader MapLoading Base64 Inflate Mp3
# FUZZ_JOBS sets how many run at once (default: half the cores, at most one per target).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(TiledReader MapLoading Base64 Inflate Mp3)

scripts/install-deps.sh --test
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

# Seeds: the committed ones, the shipped level and test sound as they are now,
# and every input a fuzzer once broke on.
seeds_of() {
  case $1 in
    TiledReader|MapLoading) echo maps ;;
    Base64) echo base64 ;;
    Inflate) echo inflate ;;
    Mp3) echo mp3 ;;
    *) echo "unknown target $1" >&2; return 1 ;;
  esac
}
shipped=$build/shipped-seeds
rm -rf "$shipped"
mkdir -p "$shipped/maps" "$shipped/mp3" "$shipped/base64" "$shipped/inflate"
[[ -f Engine/Assets/Tiled/game.tmj ]] && cp Engine/Assets/Tiled/game.tmj "$shipped/maps/"
cp tests/fixtures/audio/*.mp3 "$shipped/mp3/" 2>/dev/null || true

export ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run_target() {
  local target=$1 set
  set=$(seeds_of "$target")
  local corpus=$build/corpus/$target findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  local extra=()
  [[ $set == maps ]] && extra+=(-dict="$root/fuzz/tiled.dict")
  local asan="halt_on_error=1:detect_leaks=1"
  local regressions=()
  [[ -d tests/fuzz_regressions/$target ]] && regressions+=("tests/fuzz_regressions/$target")
  ASAN_OPTIONS=$asan "$build/bin/fuzz-$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" \
    "$corpus" "fuzz/corpus/$set" "$shipped/$set" "${regressions[@]}" </dev/null >"$build/$target.log" 2>&1
}
export -f run_target seeds_of
export build root seconds shipped

jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
(( jobs < 1 )) && jobs=1
echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time; logs in build-fuzz/TARGET.log"
scripts/with-display.sh bash -c '
  status=0
  running=0
  for target in "$@"; do
    run_target "$target" &
    running=$((running + 1))
    if (( running >= '"$jobs"' )); then
      wait -n || status=1
      running=$((running - 1))
    fi
  done
  while (( running > 0 )); do
    wait -n || status=1
    running=$((running - 1))
  done
  exit $status
' fuzz "${targets[@]}" || true

failed=0
for target in "${targets[@]}"; do
  log=$build/$target.log
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" 2>/dev/null | awk '{print $2}' | tail -1 || true)
  found=$(find "$build/findings/$target" -type f 2>/dev/null | wc -l)
  corpus=$(find "$build/corpus/$target" -type f 2>/dev/null | wc -l)
  verdict=clean
  if (( found > 0 )) || ! grep -q '^Done [0-9]* runs' "$log" 2>/dev/null; then
    verdict="FINDING (see $log)"
    failed=1
  fi
  printf '%-12s %12s runs  %6s in corpus  %s\n' "$target" "${runs:-?}" "$corpus" "$verdict"
done
exit $failed

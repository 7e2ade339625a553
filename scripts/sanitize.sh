#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs it under a virtual display with OpenAL's silent
# output. Any report fails the run. Leaks inside the system's GL, X, audio and
# font libraries are suppressed by library name (scripts/lsan.supp).
#   scripts/sanitize.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${1:-$(nproc)}

scripts/install-deps.sh --test
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEAFLARE_TESTS=ON -DPEAFLARE_SANITIZE=ON
cmake --build build-asan -j"$jobs"

export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:verify_asan_link_order=0"
# Mesa unloads its software GL driver at exit, before LeakSanitizer looks,
# and the driver's allocations then carry no library name to suppress them
# by. Loaded up front, it stays. (Slow unwinding would name it too, but it
# deadlocks against the driver's JIT registering its unwind tables.)
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
[[ -f $driver ]] && export LD_PRELOAD=$driver
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=1"
export PEAFLARE_JOBS=$jobs
scripts/with-display.sh bash -c '
  set -e
  ctest --test-dir build-asan --output-on-failure -j"$PEAFLARE_JOBS" -E "Pointer|^e2e\."
  ctest --test-dir build-asan --output-on-failure -R "Pointer" --no-tests=ignore
'
# The end-to-end scripts check that the game says nothing on standard error;
# LeakSanitizer's list of the suppressions it used (the system libraries'
# leaks, libdbus's through SDL among them) is not the game's to say.
LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
  env -u DISPLAY ctest --test-dir build-asan --output-on-failure -j"$jobs" -R "^e2e\."

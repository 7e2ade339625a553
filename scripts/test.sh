#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual
# display with OpenAL's silent output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh -DPEAFLARE_TESTS=ON
export ALSOFT_DRIVERS=null
# The tests move the pointer and open windows: they run on a virtual display of
# their own, unless PEAFLARE_TEST_DISPLAY names the display to use.
if [[ -n "${PEAFLARE_TEST_DISPLAY:-}" ]]; then
  export DISPLAY=$PEAFLARE_TEST_DISPLAY
else
  unset DISPLAY
fi
# Tests that move the one mouse pointer take the display to themselves;
# everything else runs in parallel. Each end-to-end run of the real binary
# starts virtual displays of its own, so they run side by side too.
scripts/with-display.sh bash -c '
  set -e
  ctest --test-dir build --output-on-failure -j"$(nproc)" -E "Pointer|^e2e\."
  ctest --test-dir build --output-on-failure -R "Pointer" --no-tests=ignore
'
env -u DISPLAY ctest --test-dir build --output-on-failure -j"$(nproc)" -R "^e2e\."
# Continuous integration also runs the suite under the sanitizers.
if [[ "${CI:-}" == "true" ]]; then
  scripts/sanitize.sh
fi

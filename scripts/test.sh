#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual
# display with OpenAL's silent output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh -DPEAFLARE_TESTS=ON
export ALSOFT_DRIVERS=null
# Tests that move the one mouse pointer, and the end-to-end runs of the real
# binary, take the display to themselves; everything else runs in parallel.
scripts/with-display.sh bash -c '
  set -e
  ctest --test-dir build --output-on-failure -j"$(nproc)" -E "Pointer|^e2e\."
  ctest --test-dir build --output-on-failure -R "Pointer|^e2e\."  --no-tests=ignore
'
# Continuous integration also runs the suite under the sanitizers.
if [[ "${CI:-}" == "true" ]]; then
  scripts/sanitize.sh
fi

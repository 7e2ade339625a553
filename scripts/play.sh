#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the options given
# (scripts/play.sh --window).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DPEAFLARE_TESTS=OFF
exec build/bin/peaflare "$@"

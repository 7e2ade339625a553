#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a virtual one
# (Xvfb, 1920x1080 at 24 bits, or PEAFLARE_SCREEN=WIDTHxHEIGHT) started for the
# command and stopped after it.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi

# Xvfb takes the first free number itself and says which (-displayfd), so runs
# started at the same moment never pick the same one.
number_file=$(mktemp)
xvfb_pid=""
trap 'rm -f "$number_file"; [[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }' EXIT
Xvfb -displayfd 3 -screen 0 "${PEAFLARE_SCREEN:-1920x1080}x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [[ -s $number_file ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-display: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
number=$(head -n 1 "$number_file")
[[ -n $number ]] || { echo "with-display: Xvfb did not name its display within 10 s" >&2; exit 1; }
export DISPLAY=":$number"
"$@"

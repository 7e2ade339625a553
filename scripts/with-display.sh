#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a virtual one
# (Xvfb, 1920x1080 at 24 bits) started for the command and stopped after it.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
number=90
# X servers also listen on abstract sockets, which a chroot or container shares
# with the host: a number taken there is taken here too.
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] \
  || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; do
  number=$((number + 1))
done
Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X$number ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-display: Xvfb :$number did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$number"
"$@"

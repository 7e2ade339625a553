#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a virtual one
# (Xvfb, 1920x1080 at 24 bits) started for the command and stopped after it.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi

# X servers also listen on abstract sockets, which a chroot or container shares
# with the host: a number taken there is taken here too.
taken() {
  [[ -e /tmp/.X11-unix/X$1 || -e /tmp/.X$1-lock ]] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }' EXIT
number=90
# Another run may take the same free number between our look and Xvfb's lock:
# then that Xvfb ends at once, and the next number is tried.
for _ in $(seq 1 20); do
  while taken "$number"; do
    number=$((number + 1))
  done
  Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [[ -e /tmp/.X11-unix/X$number ]] && kill -0 "$xvfb_pid" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$number ]]; then
    export DISPLAY=":$number"
    "$@"
    exit
  fi
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  number=$((number + 1))
done
echo "with-display: no virtual display could be started (tried up to :$number)" >&2
exit 1

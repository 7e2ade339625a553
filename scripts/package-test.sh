#!/usr/bin/env bash
# Builds the Debian package as Debian would and tries it as a fresh Debian 12
# machine would. In one new bookworm root file system it builds the package
# from the source tree's tracked files with dpkg-buildpackage, as a user, and
# runs lintian on it (no error and no warning may be left); in a second fresh
# root it installs the package with apt-get, reads the manual pages, runs the
# programs and the game itself (under Xvfb, from a player's home folder), then
# purges the package and checks that none of its files is left.
#   scripts/package-test.sh
# Needs root (debootstrap, chroot, mounts) and the network to Debian's mirror.
# Long: the README's test command does not run it. The bootstrapped root is
# kept in .package-test/ and copied for every run, so each run starts clean.
# PEAFLARE_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [[ $(id -u) -ne 0 ]]; then
  echo "package-test: needs root for debootstrap, chroot and mounts (try: sudo $0)" >&2
  exit 2
fi

mirror=${PEAFLARE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${PEAFLARE_JOBS:-3}
cache=$repo/.package-test
base=$cache/bookworm-base
build_root=$cache/build-root
root=$cache/root
log=$cache/last-run.log
mkdir -p "$cache/apt-archives"
: >"$log"

say() { echo "package-test: $*"; }
fail() {
  echo "package-test: FAIL: $*" >&2
  echo "package-test: the commands' output is in $log" >&2
  exit 1
}

# Lists what is mounted below the roots, deepest first.
mounts_below() {
  awk -v r="$cache/" 'index($2 "/", r) == 1 { print $2 }' /proc/self/mounts | sort -r
}
unmount_all() {
  local point
  for point in $(mounts_below); do
    umount -l "$point" 2>/dev/null || true
  done
}
xvfb_in_root=""
cleanup() {
  if [[ -n $xvfb_in_root ]]; then
    kill "$xvfb_in_root" 2>/dev/null || true
    wait "$xvfb_in_root" 2>/dev/null || true
  fi
  unmount_all
}
trap cleanup EXIT

# Runs a command inside root $1 as root; its output goes to the log.
run_in() {
  local where=$1
  shift
  chroot "$where" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1
}
in_root() { run_in "$root" "$@"; }

# A fresh copy of the bootstrapped system at $1, with Debian's mirrors, the
# kernel's file systems and the shared cache of downloaded packages.
fresh_root() {
  local where=$1
  rm -rf --one-file-system "$where"
  cp -a "$base" "$where"
  cat >"$where/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
  cp /etc/resolv.conf "$where/etc/resolv.conf"
  mount -t proc proc "$where/proc"
  mount --bind /dev "$where/dev"
  mount -t tmpfs tmpfs "$where/tmp"
  # Downloaded packages survive the run, so later runs need not fetch them again.
  mount --bind "$cache/apt-archives" "$where/var/cache/apt/archives"
  run_in "$where" apt-get update || fail "apt-get update failed in $where"
}

say "installing what the host needs"
scripts/install-deps.sh --package >>"$log" 2>&1 || fail "could not install the host's packages"

if [[ ! -d $base ]]; then
  say "bootstrapping Debian 12 (bookworm) from $mirror, kept in $base"
  rm -rf --one-file-system "$base.partial"
  debootstrap --variant=minbase bookworm "$base.partial" "$mirror" >>"$log" 2>&1 || fail "debootstrap failed"
  mv "$base.partial" "$base"
fi
unmount_all

say "building the package with dpkg-buildpackage in a fresh root"
fresh_root "$build_root"
run_in "$build_root" useradd --create-home --shell /bin/bash builder || fail "could not add the builder's account"
source_dir=/home/builder/peaflare
mkdir -p "$build_root$source_dir"
# The tracked files as they are now, edits included: what a clean checkout of them holds.
snapshot=$(git stash create)
git archive --format=tar "${snapshot:-HEAD}" | tar -x -C "$build_root$source_dir"
chroot "$build_root" chown -R builder:builder "$source_dir"
run_in "$build_root" apt-get install -y --no-install-recommends build-essential dpkg-dev lintian \
  || fail "could not install dpkg-dev and lintian in the build root"
run_in "$build_root" bash -c "cd $source_dir && apt-get build-dep -y --no-install-recommends ./" \
  || fail "apt-get build-dep could not install what debian/control asks for"
as_builder() {
  chroot "$build_root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/builder LANG=C.UTF-8 \
    /usr/sbin/runuser -u builder -- "$@"
}
as_builder bash -c "cd $source_dir && DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc -b" >>"$log" 2>&1 \
  || fail "dpkg-buildpackage failed"
version=$(sed -n 's/^project(Peaflare VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
debname=peaflare_${version}_$(chroot "$build_root" dpkg --print-architecture).deb
[[ -f $build_root/home/builder/$debname ]] || fail "dpkg-buildpackage made no $debname"
cp "$build_root/home/builder/$debname" "$cache/$debname"
say "made $debname (kept in $cache)"

say "lintian $debname"
status=0
as_builder lintian --fail-on error,warning --tag-display-limit 0 "/home/builder/$debname" >"$cache/lintian.txt" 2>&1 \
  || status=$?
cat "$cache/lintian.txt" >>"$log"
if ((status != 0)) || grep -E -q '^[EW]: ' "$cache/lintian.txt"; then
  grep -E '^[EW]: ' "$cache/lintian.txt" >&2 || true
  fail "lintian reports errors or warnings (status $status)"
fi
say "lintian: no error, no warning"
unmount_all

say "copying a fresh root from the bootstrapped one"
fresh_root "$root"

in_root useradd --create-home --shell /bin/bash player || fail "could not add the player's account"
cp "$cache/$debname" "$root/home/player/"

say "apt-get install ./$debname"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive \
  bash -c "cd /home/player && apt-get install -y ./$debname" >>"$log" 2>&1 || fail "apt-get could not install the package"
chroot "$root" dpkg-query -L peaflare >"$cache/package-files.txt" || fail "dpkg does not list the package's files"
say "installed: $(grep -c . "$cache/package-files.txt") paths"

data=/usr/share/games/peaflare/Engine/Assets
[[ -L $root$data/Fonts/arial.ttf ]] || fail "the package's font is not a link"
font=$(chroot "$root" readlink -e "$data/Fonts/arial.ttf") || fail "the package's font links to nothing"
[[ $font == /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf ]] \
  || fail "the package's font links to '$font', which is not fonts-liberation's file"
say "the font links to $font, from fonts-liberation"

# As the player: from the home folder, with only what the package brought.
as_player() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/home/player LANG=C.UTF-8 \
    ALSOFT_DRIVERS=null "$@"
}
shown=$(as_player /usr/sbin/runuser -u player -- bash -c 'cd && peaflare --version') || fail "peaflare --version failed"
[[ $shown == "peaflare $version" ]] || fail "peaflare --version printed '$shown', not 'peaflare $version'"
say "peaflare --version: $shown"
as_player /usr/sbin/runuser -u player -- bash -c "cd && peaflare-levelcheck $data/Tiled/game.tmj" >>"$log" 2>&1 \
  || fail "peaflare-levelcheck on the installed level exited with status $?"
say "peaflare-levelcheck $data/Tiled/game.tmj: exit 0"

say "installing man-db in the root"
in_root apt-get install -y --no-install-recommends man-db || fail "could not install man-db"
for page in peaflare peaflare-levelcheck peaflare-autoplay; do
  as_player /usr/sbin/runuser -u player -- env MANWIDTH=80 man --warnings "$page" \
    >"$cache/man-$page.txt" 2>"$cache/man-$page.warnings" || fail "man $page failed: $(head -n 1 "$cache/man-$page.warnings")"
  [[ ! -s $cache/man-$page.warnings ]] || fail "man $page warns: $(head -n 1 "$cache/man-$page.warnings")"
  grep -q "^NAME" "$cache/man-$page.txt" || fail "man $page shows no NAME section"
done
grep -q "^KEYS" "$cache/man-peaflare.txt" || fail "man peaflare shows no KEYS section"
say "man peaflare, peaflare-levelcheck and peaflare-autoplay render without warnings"

say "installing the display test's tools in the root (xvfb, xdotool, imagemagick)"
in_root apt-get install -y --no-install-recommends xvfb xauth xdotool imagemagick || fail "could not install the display tools"

# The X server's socket is abstract, shared with the host: pick a number no one uses.
number=150
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; do
  number=$((number + 1))
done
chroot "$root" /usr/bin/Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp -noreset >>"$log" 2>&1 &
xvfb_in_root=$!
for _ in $(seq 1 100); do
  [[ -e $root/tmp/.X11-unix/X$number ]] && break
  sleep 0.1
done
[[ -e $root/tmp/.X11-unix/X$number ]] || fail "Xvfb did not start in the root"

# The game's own English start screen, as the end-to-end tests compare with it.
install -m 644 "$repo/tests/e2e/screens/start-en.png" "$root/tmp/start-en.png"

say "the game under Xvfb :$number from /home/player"
as_player DISPLAY=":$number" /usr/sbin/runuser -u player -- bash -s >>"$log" 2>&1 <<'EOF' || fail "the game under Xvfb: $(tail -n 1 "$log")"
set -u
cd
work=$(mktemp -d)
cp /tmp/start-en.png "$work/expected.png" || { echo "no expected picture"; exit 1; }
LANGUAGE=en peaflare >"$work/out.txt" 2>"$work/err.txt" &
game=$!
deadline=$((SECONDS + 30))
while :; do
  kill -0 "$game" 2>/dev/null || { wait "$game"; echo "the game ended with status $? before showing the start screen"; cat "$work/err.txt"; exit 1; }
  import -window root "$work/screen.png" 2>/dev/null
  difference=$(compare -metric RMSE "$work/screen.png" "$work/expected.png" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p')
  if [[ -n $difference ]] && awk -v d="$difference" 'BEGIN { exit !(d < 0.03) }'; then
    break
  fi
  ((SECONDS < deadline)) || { echo "no start screen within 30 s (difference ${difference:-none})"; kill "$game"; exit 1; }
  sleep 0.3
done
echo "start screen shown (difference $difference)"
cp "$work/screen.png" /home/player/start-screen.png
xdotool key Escape
deadline=$((SECONDS + 15))
while kill -0 "$game" 2>/dev/null; do
  ((SECONDS < deadline)) || { echo "still running 15 s after Escape"; kill "$game"; exit 1; }
  sleep 0.1
done
wait "$game"
status=$?
((status == 0)) || { echo "the game ended with status $status after Escape"; cat "$work/err.txt"; exit 1; }
echo "Escape: exit 0"
EOF
cp "$root/home/player/start-screen.png" "$cache/start-screen.png"
say "start screen shown (kept in $cache/start-screen.png); Escape exits with status 0"
kill "$xvfb_in_root" 2>/dev/null || true
wait "$xvfb_in_root" 2>/dev/null || true
xvfb_in_root=""

say "apt-get purge peaflare"
in_root apt-get purge -y peaflare || fail "apt-get could not purge the package"
if chroot "$root" dpkg-query -W -f='${Status}' peaflare 2>/dev/null | grep -q "installed"; then
  fail "dpkg still lists the package as installed"
fi
left=()
while IFS= read -r path; do
  [[ -n $path && $path != "/." ]] || continue
  if [[ -d $root$path && ! -L $root$path ]]; then
    # dpkg keeps a directory only while another package or file needs it.
    if [[ -z $(ls -A "$root$path") ]] && ! chroot "$root" dpkg-query -S "$path" >/dev/null 2>&1; then
      left+=("$path (empty directory)")
    fi
  elif [[ -e $root$path || -L $root$path ]]; then
    left+=("$path")
  fi
done <"$cache/package-files.txt"
for path in /usr/share/games/peaflare /usr/share/doc/peaflare /usr/games/peaflare; do
  [[ ! -e $root$path ]] || left+=("$path")
done
if ((${#left[@]})); then
  printf '  left behind: %s\n' "${left[@]}" >&2
  fail "${#left[@]} paths of the package are left after the purge"
fi
say "purged: none of the package's $(grep -c . "$cache/package-files.txt") paths is left"
say "all checks passed"

#!/usr/bin/env bash
# Builds the Debian package and tries it as a fresh Debian 12 machine would:
# installs it with apt-get into a new bookworm root file system, runs both
# programs and the game itself (under Xvfb, from a player's home folder), then
# purges the package and checks that none of its files is left.
#   scripts/package-test.sh
# Needs root (debootstrap, chroot, mounts) and the network to Debian's mirror.
# Long: the README's test command does not run it. The bootstrapped root is
# kept in .package-test/ and copied for every run, so each run starts clean.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [[ $(id -u) -ne 0 ]]; then
  echo "package-test: needs root for debootstrap, chroot and mounts (try: sudo $0)" >&2
  exit 2
fi

mirror=${PEAFLARE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=$repo/.package-test
base=$cache/bookworm-base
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

# Lists what is mounted below the root, deepest first.
mounts_below() {
  awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/self/mounts | sort -r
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

# Runs a command inside the root as root; its output goes to the log.
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1
}

say "installing what the host needs"
scripts/install-deps.sh --package >>"$log" 2>&1 || fail "could not install the host's packages"

say "building the package"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPEAFLARE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >>"$log" 2>&1 \
  || fail "cmake could not configure build-package/"
cmake --build build-package -j"$(nproc)" >>"$log" 2>&1 || fail "the build failed"
rm -f build-package/peaflare_*.deb
(cd build-package && cpack -G DEB) >>"$log" 2>&1 || fail "cpack could not make the package"
deb=$(ls build-package/peaflare_*.deb)
say "made $deb"

if [[ ! -d $base ]]; then
  say "bootstrapping Debian 12 (bookworm) from $mirror, kept in $base"
  rm -rf --one-file-system "$base.partial"
  debootstrap --variant=minbase bookworm "$base.partial" "$mirror" >>"$log" 2>&1 || fail "debootstrap failed"
  mv "$base.partial" "$base"
fi

say "copying a fresh root from the bootstrapped one"
unmount_all
rm -rf --one-file-system "$root"
cp -a "$base" "$root"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
# Downloaded packages survive the run, so later runs need not fetch them again.
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"

in_root useradd --create-home --shell /bin/bash player || fail "could not add the player's account"
cp "$deb" "$root/home/player/"
debname=$(basename "$deb")

say "apt-get install ./$debname"
in_root apt-get update || fail "apt-get update failed in the root"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive \
  bash -c "cd /home/player && apt-get install -y ./$debname" >>"$log" 2>&1 || fail "apt-get could not install the package"
chroot "$root" dpkg-query -L peaflare >"$cache/package-files.txt" || fail "dpkg does not list the package's files"
say "installed: $(grep -c . "$cache/package-files.txt") paths"

# As the player: from the home folder, with only what the package brought.
as_player() {
  chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/player LANG=C.UTF-8 ALSOFT_DRIVERS=null "$@"
}
version=$(as_player /usr/sbin/runuser -u player -- bash -c 'cd && peaflare --version') || fail "peaflare --version failed"
expected="peaflare $(sed -n 's/^project(Peaflare VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[[ $version == "$expected" ]] || fail "peaflare --version printed '$version', not '$expected'"
say "peaflare --version: $version"
as_player /usr/sbin/runuser -u player -- bash -c 'cd && peaflare-levelcheck /usr/share/peaflare/Engine/Assets/Tiled/game.tmj' >>"$log" 2>&1 \
  || fail "peaflare-levelcheck on the installed level exited with status $?"
say "peaflare-levelcheck /usr/share/peaflare/Engine/Assets/Tiled/game.tmj: exit 0"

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

say "the game under Xvfb :$number from /home/player"
as_player DISPLAY=":$number" /usr/sbin/runuser -u player -- bash -s >>"$log" 2>&1 <<'EOF' || fail "the game under Xvfb: $(tail -n 1 "$log")"
set -u
cd
assets=/usr/share/peaflare/Engine/Assets
work=$(mktemp -d)
composite -geometry +350+400 "$assets/Play.png" "$assets/Startscreen.png" "$work/a.png" &&
  composite -geometry +350+650 "$assets/Exit.png" "$work/a.png" "$work/expected.png" || { echo "no expected picture"; exit 1; }
peaflare >"$work/out.txt" 2>"$work/err.txt" &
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
for path in /usr/share/peaflare /usr/share/doc/peaflare; do
  [[ ! -e $root$path ]] || left+=("$path")
done
if ((${#left[@]})); then
  printf '  left behind: %s\n' "${left[@]}" >&2
  fail "${#left[@]} paths of the package are left after the purge"
fi
say "purged: none of the package's $(grep -c . "$cache/package-files.txt") paths is left"
say "all checks passed"

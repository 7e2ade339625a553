#!/usr/bin/env bash
# Installs the Debian packages Peaflare needs that are not there yet.
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh --test   that, plus what the test suite needs
#   scripts/install-deps.sh --package  that, plus what building and trying the .deb needs
set -euo pipefail

packages=(cmake make g++ pkg-config libsfml-dev libgl-dev libmpg123-dev libopenal-dev nlohmann-json3-dev zlib1g-dev libzstd-dev
  gettext libfontconfig-dev fonts-wqy-microhei libsdl2-dev)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri python3 desktop-file-utils appstream man-db groff-base libfreetype-dev)
elif [[ "${1:-}" == "--package" ]]; then
  packages+=(build-essential dpkg-dev debhelper lintian debootstrap)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Regenerates every file under Engine/Assets/ (and the desktop's icons in
# data/icons/) from tools/assetgen/.
# Only needed after changing the generator: the generated files are committed.
# The levels are checked by the game's peaflare-levelcheck, so build the game first.
#   tools/generate-assets.sh [--only images,sprites,icons,level,sounds,music] [--check] [--levelcheck PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(python3 python3-pil python3-numpy lame fonts-liberation)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's interpreter, where python3-pil and python3-numpy live
exec /usr/bin/python3 "$here/assetgen/generate.py" --out "$here/../Engine/Assets" "$@"

#!/usr/bin/env bash
# Builds the game for Windows x64 on this Debian machine and writes
# dist/peaflare-VERSION-windows-x64.zip, a folder a player unpacks anywhere.
#   scripts/windows-package.sh           the game, its DLLs, data and licences
#   scripts/windows-package.sh --tests   that, plus peaflare-tests.exe in build-windows/game/bin
# The libraries are cross-built once from Debian's source packages
# (scripts/windows-libs.sh); later runs reuse them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-libs.sh"

with_tests=OFF
[[ "${1:-}" == "--tests" ]] && with_tests=ON

started=$SECONDS
windows_install_deps
windows_build_libraries
libraries_done=$SECONDS

game=$work/game
cmake -S "$root" -B "$game" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPEAFLARE_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DPEAFLARE_TESTS=$with_tests \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >"$work/logs/game-configure.log"
cmake --build "$game" -j"$jobs"

version=$(sed -n 's/^project(Peaflare VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=peaflare-$version-windows-x64
stage=$work/stage/$name
rm -rf "$work/stage" && mkdir -p "$stage"

cp "$game/bin/peaflare.exe" "$stage/"
[[ -f $game/bin/peaflare-levelcheck.exe ]] && cp "$game/bin/peaflare-levelcheck.exe" "$stage/"

# Every DLL the programs load that Windows itself does not have, and the ones those load.
system_dlls=" advapi32.dll cfgmgr32.dll comdlg32.dll dinput8.dll dsound.dll gdi32.dll hid.dll imm32.dll kernel32.dll "
system_dlls+="msvcrt.dll ole32.dll oleaut32.dll opengl32.dll setupapi.dll shell32.dll shlwapi.dll user32.dll uuid.dll "
system_dlls+="version.dll winmm.dll ws2_32.dll "
imports() {
  "$host-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'
}
pending=("$stage"/*.exe)
while [[ ${#pending[@]} -gt 0 ]]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$file"); do
    [[ $system_dlls == *" $dll "* || $dll == api-ms-win-* ]] && continue
    # The C++ runtime comes from the compiler, shared with SFML's DLLs.
    found=$(find "$prefix/bin" "$prefix/lib" /usr/$host/lib /usr/lib/gcc/$host/*-posix -maxdepth 1 -iname "$dll" \
      2>/dev/null | head -n 1)
    if [[ -z $found ]]; then
      echo "$(basename "$file") needs $dll, which no library built here has" >&2
      exit 1
    fi
    if [[ ! -f $stage/$(basename "$found") ]]; then
      cp "$found" "$stage/"
      "$host-strip" --strip-unneeded "$stage/$(basename "$found")"
      pending+=("$stage/$(basename "$found")")
    fi
  done
done
"$host-strip" "$stage"/*.exe

cp -r "$root/Engine" "$stage/Engine"
# The font for Chinese, which the game's own Liberation Sans cannot write;
# on Linux fontconfig finds one.
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$stage/Engine/Assets/Fonts/wqy-microhei.ttc"
cp /usr/share/doc/fonts-wqy-microhei/copyright "$stage/Engine/Assets/Fonts/LICENSE-wqy-microhei.txt"
cp -r "$game/locale" "$stage/locale"

cp "$root/LICENSE" "$stage/LICENSE.txt"
mkdir -p "$stage/licences"
for package in libsfml openal-soft mpg123 gettext libsdl2 libzstd freetype flac libogg libvorbis; do
  cp "$src/$package/debian/copyright" "$stage/licences/$package.txt"
done
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licences/zlib.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$stage/licences/nlohmann-json.txt"
# The C and C++ runtimes linked into the programs.
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64.txt" 2>/dev/null \
  || cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
sed "s/@VERSION@/$version/g" "$root/data/windows/README-Windows.txt" >"$stage/README.txt"
# Windows' own editors read these; the rest of the folder is read by the game.
for text in "$stage"/*.txt "$stage"/licences/*.txt; do
  sed -i 's/\r*$/\r/' "$text"
done

mkdir -p "$root/dist"
rm -f "$root/dist/$name.zip"
(cd "$work/stage" && zip -q -r -X "$root/dist/$name.zip" "$name")
echo "Libraries: $((libraries_done - started)) s; game and zip: $((SECONDS - libraries_done)) s"
echo "dist/$name.zip"

#!/usr/bin/env bash
# Cross-builds, once, the libraries the game needs on Windows x64 from
# Debian's own source packages (the versions the Linux build uses) into
# build-windows/prefix. Each library leaves a stamp; a later run skips it.
#   scripts/windows-libs.sh            build what is missing
# Sourced by scripts/windows-package.sh; runnable alone.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$root/build-windows
src=$work/src
prefix=$work/prefix
stamps=$work/stamps
host=x86_64-w64-mingw32
jobs=${PEAFLARE_JOBS:-3}
mkdir -p "$src" "$prefix" "$stamps" "$work/logs"

windows_install_deps() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev
    dpkg-dev cmake make ccache pkg-config gettext python3 zip unzip xz-utils nlohmann-json3-dev libgtest-dev
    fonts-liberation fonts-wqy-microhei)
  if [[ "${1:-}" == "--test" ]]; then
    packages+=(wine64 xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri)
  fi
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  local as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  # The libraries' sources come from the same archive as the packages.
  if ! grep -rqs '^Types: deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding the Debian archive's source packages to apt's sources"
    "${as_root[@]}" tee /etc/apt/sources.list.d/peaflare-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    missing+=(--update-sources)
  fi
  [[ ${#missing[@]} -eq 0 ]] && return 0
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  local install=()
  for package in "${missing[@]}"; do [[ $package != --update-sources ]] && install+=("$package"); done
  if [[ ${#install[@]} -gt 0 ]]; then
    echo "Installing: ${install[*]}"
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${install[@]}"
  fi
}

# Unpacks Debian's source package $1 into $src/$1, with Debian's patches
# unless $2 is --pristine (where they change the build system, which would
# then have to be made anew).
unpack() {
  local package=$1 options=()
  [[ -d $src/$package ]] && return 0
  [[ ${2:-} == --pristine ]] && options=(--skip-patches)
  (cd "$src" && ls "${package}"_*.dsc >/dev/null 2>&1 || apt-get source -qq --download-only "$package")
  local dsc
  dsc=$(ls "$src/${package}"_*.dsc | head -n 1)
  dpkg-source --no-check "${options[@]}" -x "$dsc" "$src/$package.tmp" >/dev/null
  mv "$src/$package.tmp" "$src/$package"
}

cmake_build() {
  local name=$1 source=$2
  shift 2
  rm -rf "$work/obj/$name"
  cmake -S "$source" -B "$work/obj/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPEAFLARE_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" \
    && cmake --build "$work/obj/$name" -j"$jobs" \
    && cmake --install "$work/obj/$name"
}

autotools_env() {
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
  export CC="ccache $host-gcc-posix" CXX="ccache $host-g++-posix"
  export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
}

build_zstd() {
  unpack libzstd
  cmake_build zstd "$src/libzstd/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
    -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
}

build_ogg() {
  unpack libogg
  cmake_build ogg "$src/libogg" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_vorbis() {
  unpack libvorbis
  cmake_build vorbis "$src/libvorbis" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
}

build_flac() {
  unpack flac
  cmake_build flac "$src/flac" -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
}

# Without zlib, bzip2 or PNG: the game's fonts are plain TrueType, and a
# static FreeType inside sfml-graphics would need them linked there too.
build_freetype() {
  unpack freetype
  cmake_build freetype "$src/freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}

build_openal() {
  unpack openal-soft
  # Its headers declare tables that one source defines, as older compilers allowed.
  cmake_build openal "$src/openal-soft" -DCMAKE_C_FLAGS=-fcommon -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EMBED_HRTF_DATA=ON -DALSOFT_BACKEND_SDL2=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF \
    -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF
}

build_mpg123() {
  unpack mpg123
  rm -rf "$work/obj/mpg123" && mkdir -p "$work/obj/mpg123"
  (
    autotools_env
    cd "$work/obj/mpg123" \
      && "$src/mpg123/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static \
        --disable-components --enable-libmpg123 --disable-modules --with-cpu=x86-64 --quiet \
      && make -j"$jobs" \
      && make install
  )
}

build_intl() {
  unpack gettext --pristine
  rm -rf "$work/obj/intl" && mkdir -p "$work/obj/intl"
  (
    autotools_env
    # libintl alone: the rest of gettext is the translators' tools.
    cd "$work/obj/intl" \
      && "$src/gettext/gettext-runtime/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static \
        --disable-java --disable-csharp --disable-libasprintf --disable-openmp --disable-curses --without-libiconv-prefix \
        --without-libintl-prefix --with-included-gettext am_cv_func_iconv=no --quiet \
      && make -C intl -j"$jobs" \
      && make -C intl install
  )
}

# Without SDL2main: the game has its own main, and SFML keeps the window.
build_sdl2() {
  unpack libsdl2
  # Which program is a GUI one is the game's to say, not its libraries'.
  cmake_build sdl2 "$src/libsdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    && sed -i 's/ -mwindows//' "$prefix/lib/pkgconfig/sdl2.pc"
}

build_sfml() {
  unpack libsfml
  cmake_build sfml "$src/libsfml" -DBUILD_SHARED_LIBS=ON -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_EXAMPLES=OFF \
    -DSFML_BUILD_DOC=OFF -DSFML_BUILD_NETWORK=OFF -DSFML_INSTALL_PKGCONFIG_FILES=ON -DSFML_MISC_INSTALL_PREFIX="$prefix/share/SFML" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

build_json() {
  # Headers only: Debian's own copy serves, beside the Windows libraries so
  # that nothing else of the build machine's include folder comes along.
  mkdir -p "$prefix/include" "$prefix/share/cmake" \
    && cp -r /usr/include/nlohmann "$prefix/include/" \
    && cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

build_gtest() {
  # The unit tests' own framework, from the sources Debian's libgtest-dev ships.
  [[ -d /usr/src/googletest ]] || return 1
  cmake_build gtest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
}

build_library() {
  local name=$1
  [[ -f $stamps/$name ]] && return 0
  echo "Building $name for Windows (log: build-windows/logs/$name.log)"
  local started=$SECONDS
  if ! "build_$name" >"$work/logs/$name.log" 2>&1; then
    echo "Building $name failed; the end of its log:" >&2
    tail -n 30 "$work/logs/$name.log" >&2
    return 1
  fi
  echo "$((SECONDS - started)) s" >"$stamps/$name"
}

windows_build_libraries() {
  local name
  # In the order they need each other.
  for name in zstd ogg vorbis flac freetype openal mpg123 intl sdl2 sfml json gtest "$@"; do
    build_library "$name"
  done
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  windows_install_deps "$@"
  windows_build_libraries
fi

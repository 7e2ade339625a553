# Cross-builds for 64-bit Windows with Debian's mingw-w64, the posix thread
# model (std::thread and std::mutex need it). The libraries built for Windows
# sit in PEAFLARE_WINDOWS_PREFIX; nothing of the build machine's own is found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PEAFLARE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEAFLARE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEAFLARE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PEAFLARE_MINGW}-windres)
set(CMAKE_AR ${PEAFLARE_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PEAFLARE_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT PEAFLARE_WINDOWS_PREFIX AND DEFINED ENV{PEAFLARE_WINDOWS_PREFIX})
  set(PEAFLARE_WINDOWS_PREFIX $ENV{PEAFLARE_WINDOWS_PREFIX})
endif()
# try_compile runs in a project of its own, which must see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PEAFLARE_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${PEAFLARE_MINGW} ${PEAFLARE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the Windows libraries' .pc files only.
if(PEAFLARE_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${PEAFLARE_WINDOWS_PREFIX}/lib/pkgconfig:${PEAFLARE_WINDOWS_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

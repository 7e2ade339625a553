# What the game's code needs from the system; shared by the game's build and
# the fuzz targets' own clang build.
find_package(SFML 2.5 COMPONENTS graphics window audio system REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# SFML's own audio device, asked directly whether it opened and still works.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ZSTD IMPORTED_TARGET libzstd)
# The fonts of the languages the game's own font cannot write; Windows builds
# ship theirs beside the game's own.
if(NOT WIN32)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
else()
  # gettext's runtime is a library of its own there, not part of the C library.
  find_library(INTL_LIBRARY intl REQUIRED)
  find_path(INTL_INCLUDE_DIR libintl.h REQUIRED)
endif()
# Game controllers only: SFML keeps the window, SDL reads the pads and their mappings.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The pads' mapping file is read on a thread of its own.
find_package(Threads REQUIRED)

# Links a library built from src/ against all of it; zstd only where present.
function(peaflare_link_dependencies target)
  target_link_libraries(${target} PUBLIC
    sfml-graphics sfml-window sfml-audio sfml-system
    nlohmann_json::nlohmann_json OpenGL::GL ZLIB::ZLIB PkgConfig::MPG123 PkgConfig::OPENAL PkgConfig::SDL2
    Threads::Threads)
  if(WIN32)
    target_include_directories(${target} PUBLIC ${INTL_INCLUDE_DIR})
    # Settings in AppData (shell32, ole32 frees its path) and the user's languages.
    target_link_libraries(${target} PUBLIC ${INTL_LIBRARY} shell32 ole32)
    # Unicode names for every Windows function; the narrow C library's names are UTF-8
    # through the program's manifest.
    target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
      _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
  else()
    target_link_libraries(${target} PUBLIC PkgConfig::FONTCONFIG)
  endif()
  if(ZSTD_FOUND)
    target_link_libraries(${target} PUBLIC PkgConfig::ZSTD)
    target_compile_definitions(${target} PUBLIC PEAFLARE_HAVE_ZSTD=1)
  endif()
endfunction()

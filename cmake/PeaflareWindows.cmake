# What a Windows build adds to the game's programs: a GUI program (no console
# window of its own), its icon, version and manifest in its resources, and the
# unit tests that run there.

set_target_properties(peaflare PROPERTIES WIN32_EXECUTABLE ON)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PEAFLARE_ICON ${CMAKE_BINARY_DIR}/windows/peaflare.ico)
set(PEAFLARE_ICON_SIZES 16 32 48 64 128 256)
set(PEAFLARE_ICON_PICTURES)
foreach(size IN LISTS PEAFLARE_ICON_SIZES)
  list(APPEND PEAFLARE_ICON_PICTURES ${CMAKE_SOURCE_DIR}/data/icons/peaflare-${size}.png)
endforeach()
add_custom_command(OUTPUT ${PEAFLARE_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/windows-icon.py ${PEAFLARE_ICON} ${PEAFLARE_ICON_PICTURES}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/windows-icon.py ${PEAFLARE_ICON_PICTURES}
  COMMENT "Making the Windows icon")

set(PEAFLARE_RC_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," PEAFLARE_RC_COMMAS ${PEAFLARE_RC_VERSION})
set(PEAFLARE_MANIFEST ${CMAKE_BINARY_DIR}/windows/peaflare.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/peaflare.exe.manifest ${PEAFLARE_MANIFEST} @ONLY)

# Every program gets the manifest: without it the C library's file names are
# not UTF-8, and a folder with a name in other letters could not be opened.
function(peaflare_windows_resources target)
  set(PEAFLARE_RC_NAME ${target})
  set(rc ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/peaflare.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${PEAFLARE_ICON};${PEAFLARE_MANIFEST}")
  target_sources(${target} PRIVATE ${rc} ${PEAFLARE_ICON})
endfunction()

# The C++ runtime goes inside each program, so that the program's own mbrtowc
# (platform/windows/NarrowNames.cpp, asked for first) is the one its file names
# pass through; the libraries' DLLs share the compiler's runtime DLLs.
function(peaflare_windows_program target)
  peaflare_windows_resources(${target})
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--undefined=mbrtowc)
endfunction()

peaflare_windows_program(peaflare)
if(TARGET peaflare-levelcheck)
  peaflare_windows_program(peaflare-levelcheck)
endif()

if(PEAFLARE_TESTS)
  find_package(GTest REQUIRED)
  # The tests that speak of the platform itself first, then those whose
  # fixtures need nothing POSIX and start no programs of the build machine;
  # the shared helpers have their Windows side.
  file(GLOB PEAFLARE_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
  file(GLOB_RECURSE PEAFLARE_PORTABLE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  list(FILTER PEAFLARE_PORTABLE_TEST_SOURCES EXCLUDE REGEX "/tests/windows/")
  set(PEAFLARE_TEST_SOURCES ${PEAFLARE_WINDOWS_TEST_SOURCES})
  foreach(test_source IN LISTS PEAFLARE_PORTABLE_TEST_SOURCES)
    file(READ ${test_source} text)
    if(test_source MATCHES "/tests/support/" OR NOT text MATCHES "runProgram|PEAFLARE_BIN_DIR|unistd\\.h|mkdtemp|mkfifo|RobustnessFixture|WindowWatch|sys/wait|sys/resource|sys/inotify|pwd\\.h|FileOpens|fontconfig|WorkerPool|[^_]setenv|/proc/|fork\\(")
      list(APPEND PEAFLARE_TEST_SOURCES ${test_source})
    endif()
  endforeach()
  add_executable(peaflare-tests ${PEAFLARE_TEST_SOURCES})
  target_include_directories(peaflare-tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(peaflare-tests PRIVATE
    PEAFLARE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PEAFLARE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  target_link_libraries(peaflare-tests PRIVATE peaflare_lib GTest::gtest GTest::gtest_main)
  peaflare_windows_program(peaflare-tests)
endif()

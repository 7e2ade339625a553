# Where `cmake --install` puts the game, after GNUInstallDirs: the programs in
# bin/ (games/ in Debian's layout), the game's files in PEAFLARE_INSTALL_DATADIR
# (the game finds them there from its own folder, so the tree can be installed
# under any prefix), the manual pages, the desktop entry, icons and AppStream
# metadata where desktops and software centres look, and the licences and the
# level guide in the documentation folder. debian/rules builds the package
# from these same rules.

set(PEAFLARE_HOMEPAGE "https://github.com/peaflare/peaflare")
# The day this version was released, for the AppStream release entry and the manual pages.
set(PEAFLARE_RELEASE_DATE "2026-12-19")

# A distribution that packages Liberation Sans names its file here; the data
# folder then links to it rather than carrying a copy of it and its licence.
set(PEAFLARE_SYSTEM_FONT "" CACHE FILEPATH "Liberation Sans Regular to link instead of installing the copy")
# Off where the distribution's copyright file holds the licences.
option(PEAFLARE_INSTALL_LICENCES "Install the licence files in the documentation folder" ON)

set(PEAFLARE_PROGRAMS peaflare)
foreach(tool IN ITEMS peaflare-levelcheck peaflare-autoplay)
  if(TARGET ${tool})
    list(APPEND PEAFLARE_PROGRAMS ${tool})
  endif()
endforeach()
install(TARGETS ${PEAFLARE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(PEAFLARE_SYSTEM_FONT)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/Engine/Assets
    DESTINATION ${PEAFLARE_INSTALL_DATADIR}/Engine
    PATTERN arial.ttf EXCLUDE
    PATTERN LICENSE-LiberationSans.txt EXCLUDE)
  set(font_link ${CMAKE_BINARY_DIR}/font-link/arial.ttf)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/font-link)
  file(CREATE_LINK ${PEAFLARE_SYSTEM_FONT} ${font_link} SYMBOLIC)
  install(FILES ${font_link} DESTINATION ${PEAFLARE_INSTALL_DATADIR}/Engine/Assets/Fonts)
else()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/Engine/Assets
    DESTINATION ${PEAFLARE_INSTALL_DATADIR}/Engine)
endif()

foreach(page IN LISTS PEAFLARE_PROGRAMS)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# Both made translated by PeaflareTranslations.cmake, the metadata from the
# one configured here.
configure_file(${CMAKE_SOURCE_DIR}/data/io.github.peaflare.Peaflare.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/metainfo-template/io.github.peaflare.Peaflare.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/peaflare.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/io.github.peaflare.Peaflare.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN ITEMS 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/peaflare-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME peaflare.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/peaflare.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${CMAKE_SOURCE_DIR}/docs/levels.md ${CMAKE_SOURCE_DIR}/Engine/Assets/ASSETS-LICENSE.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(PEAFLARE_INSTALL_LICENCES)
  install(FILES
    ${CMAKE_SOURCE_DIR}/LICENSE
    ${CMAKE_SOURCE_DIR}/Engine/Assets/Fonts/LICENSE-LiberationSans.txt
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Removes what the last install put down, as its manifest lists it; the
# player's records and settings, never installed, stay.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -DOWN_FOLDERS=${PEAFLARE_INSTALL_DATADIR}$<SEMICOLON>${CMAKE_INSTALL_DOCDIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/PeaflareUninstall.cmake
  COMMENT "Removing the installed files"
  VERBATIM)

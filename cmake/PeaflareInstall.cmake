# Where `cmake --install` puts the game, after GNUInstallDirs: the binaries in
# bin/, the game's files under share/peaflare/ (the game finds them there from
# its own folder, so the tree can be installed under any prefix), the desktop
# entry, icons and AppStream metadata where desktops and software centres look,
# and the licences and the level guide in the documentation folder. CPack
# turns the same tree into a Debian package.

set(PEAFLARE_HOMEPAGE "https://github.com/peaflare/peaflare")
# The day this version was released, for the AppStream release entry.
set(PEAFLARE_RELEASE_DATE "2026-12-18")

install(TARGETS peaflare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET peaflare-levelcheck)
  install(TARGETS peaflare-levelcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/Engine/Assets
  DESTINATION ${CMAKE_INSTALL_DATADIR}/peaflare/Engine)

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

install(FILES
  ${CMAKE_SOURCE_DIR}/LICENSE
  ${CMAKE_SOURCE_DIR}/Engine/Assets/ASSETS-LICENSE.md
  ${CMAKE_SOURCE_DIR}/Engine/Assets/Fonts/LICENSE-LiberationSans.txt
  ${CMAKE_SOURCE_DIR}/docs/levels.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME peaflare)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Peaflare developers")
set(CPACK_PACKAGE_CONTACT "The Peaflare developers <peaflare@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PEAFLARE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down garden game of restless, exploding plants")
set(CPACK_PACKAGE_DESCRIPTION [[
A farmer walks a tile-map garden, waters and pets restless plants before
they lose their sanity and explode, and drives hungry cows away with an axe.
The garden cannot be won: the end screen shows how many seconds it lasted.
Includes peaflare-levelcheck, which says whether a level made in the Tiled
editor can be played.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (from dpkg-dev) turns the libraries the binaries link into the package's Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese translation is written with a font of the system, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)

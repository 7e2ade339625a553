# The game's words in other languages: every po/<lang>.po (the languages
# po/LINGUAS lists) compiled with msgfmt into locale/<lang>/LC_MESSAGES/peaflare.mo
# of the build tree, beside bin/, where the game finds them, and installed
# under share/locale/. The desktop entry and the AppStream metadata get their
# translated name and summary from the same catalogues.
# The template po/peaflare.pot is made from the sources by the "pot" target.

find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS PEAFLARE_LINGUAS REGEX "^[^#]")
set(PEAFLARE_PO_FILES)
set(PEAFLARE_MO_FILES)
foreach(lang IN LISTS PEAFLARE_LINGUAS)
  set(po ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/peaflare.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${lang} translation")
  list(APPEND PEAFLARE_PO_FILES ${po})
  list(APPEND PEAFLARE_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()

set(PEAFLARE_DESKTOP_FILE ${CMAKE_BINARY_DIR}/peaflare.desktop)
add_custom_command(OUTPUT ${PEAFLARE_DESKTOP_FILE}
  COMMAND ${MSGFMT_EXECUTABLE} --desktop --template=${CMAKE_SOURCE_DIR}/data/peaflare.desktop
    -d ${CMAKE_SOURCE_DIR}/po -o ${PEAFLARE_DESKTOP_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/peaflare.desktop ${PEAFLARE_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the desktop entry")

# The metadata PeaflareInstall.cmake configured, named as AppStream's rules for msgfmt expect.
set(PEAFLARE_METAINFO_TEMPLATE ${CMAKE_BINARY_DIR}/metainfo-template/io.github.peaflare.Peaflare.metainfo.xml)
set(PEAFLARE_METAINFO_FILE ${CMAKE_BINARY_DIR}/io.github.peaflare.Peaflare.metainfo.xml)
add_custom_command(OUTPUT ${PEAFLARE_METAINFO_FILE}
  COMMAND ${MSGFMT_EXECUTABLE} --xml --template=${PEAFLARE_METAINFO_TEMPLATE}
    -d ${CMAKE_SOURCE_DIR}/po -o ${PEAFLARE_METAINFO_FILE}
  DEPENDS ${PEAFLARE_METAINFO_TEMPLATE} ${PEAFLARE_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the AppStream metadata")

add_custom_target(peaflare-translations ALL
  DEPENDS ${PEAFLARE_MO_FILES} ${PEAFLARE_DESKTOP_FILE} ${PEAFLARE_METAINFO_FILE})

add_custom_target(pot
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/update-pot.sh
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Making po/peaflare.pot from the sources")

# Bundles the Debian-packaged fonts into the app's resources at build time.
set(PELLORIN_FONT_FILES
  /usr/share/fonts/truetype/andika/Andika-Regular.ttf
  /usr/share/fonts/truetype/andika/Andika-Bold.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf
  /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf)
set(_qrc "<RCC><qresource prefix=\"/fonts\">\n")
foreach(f ${PELLORIN_FONT_FILES})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Font ${f} missing: run scripts/setup")
  endif()
  get_filename_component(n ${f} NAME)
  string(APPEND _qrc "  <file alias=\"${n}\">${f}</file>\n")
endforeach()
string(APPEND _qrc "</qresource></RCC>\n")
file(WRITE ${CMAKE_BINARY_DIR}/fonts.qrc.tmp "${_qrc}")
configure_file(${CMAKE_BINARY_DIR}/fonts.qrc.tmp ${CMAKE_BINARY_DIR}/fonts.qrc COPYONLY)
set(PELLORIN_FONTS_QRC ${CMAKE_BINARY_DIR}/fonts.qrc)

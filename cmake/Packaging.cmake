# What an install puts in place (cmake --install, and the Debian package that
# CPack builds from it): the binary, its packaged files, the desktop entry,
# the icon at the freedesktop sizes and the AppStream metadata.
#
# The component ID is the maker's site domain reversed, then the app's name:
# https://www.pellorin.example gives example.pellorin.Pellorin. The desktop
# entry, the icon and the metadata are all named by it.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/platform/MakerSite.h PELLORIN_SITE_LINE REGEX "DEFAULT_SITE = ")
string(REGEX MATCH "https?://[^\"]+" PELLORIN_MAKER_SITE "${PELLORIN_SITE_LINE}")
string(REGEX REPLACE "^https?://(www\\.)?([^/:]+).*" "\\2" PELLORIN_SITE_DOMAIN "${PELLORIN_MAKER_SITE}")
if(NOT PELLORIN_SITE_DOMAIN MATCHES "^[a-z0-9.-]+\\.[a-z0-9-]+$")
  message(FATAL_ERROR "No domain found in the maker's site (src/platform/MakerSite.h): '${PELLORIN_MAKER_SITE}'")
endif()
string(REPLACE "." ";" PELLORIN_DOMAIN_PARTS "${PELLORIN_SITE_DOMAIN}")
list(REVERSE PELLORIN_DOMAIN_PARTS)
list(JOIN PELLORIN_DOMAIN_PARTS "." PELLORIN_REVERSED_DOMAIN)
set(PELLORIN_APP_ID "${PELLORIN_REVERSED_DOMAIN}.Pellorin")

set(PELLORIN_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/pellorin.desktop.in ${PELLORIN_PACKAGING_DIR}/${PELLORIN_APP_ID}.desktop @ONLY)
configure_file(packaging/pellorin.metainfo.xml.in ${PELLORIN_PACKAGING_DIR}/${PELLORIN_APP_ID}.metainfo.xml @ONLY)

# The icon, drawn once as SVG, rendered to PNG at each size.
set(PELLORIN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(PELLORIN_ICON_PNGS)
foreach(size ${PELLORIN_ICON_SIZES})
  set(png ${PELLORIN_PACKAGING_DIR}/icons/${size}x${size}/${PELLORIN_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLORIN_PACKAGING_DIR}/icons/${size}x${size}
    COMMAND pellorin-icon ${CMAKE_SOURCE_DIR}/packaging/pellorin.svg ${png} ${size}
    DEPENDS pellorin-icon ${CMAKE_SOURCE_DIR}/packaging/pellorin.svg
    COMMENT "Rendering the ${size} px icon")
  list(APPEND PELLORIN_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(pellorin_icons ALL DEPENDS ${PELLORIN_ICON_PNGS})

install(TARGETS pellorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules (chart, audio devices, network), found beside the binary's bin/
# folder (lib/pellorin).
install(TARGETS pellorin_chart pellorin_audio pellorin_network LIBRARY DESTINATION lib/pellorin)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pellorin)
install(FILES ${PELLORIN_PACKAGING_DIR}/${PELLORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/pellorin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PELLORIN_APP_ID}.svg)
install(FILES ${PELLORIN_PACKAGING_DIR}/${PELLORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pellorin RENAME copyright)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pellorin makers")
set(CPACK_PACKAGE_CONTACT "The Pellorin makers <apps@${PELLORIN_SITE_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sight word quiz for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Pellorin teaches young children, from pre-K to grade 3, to read the common sight words. The app speaks a word; the child taps the matching written word among four big buttons. Parents can record words of their own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELLORIN_MAKER_SITE})
# The libraries the binary and the modules link come from dpkg-shlibdeps
# (the charting, multimedia and network libraries among them); the SQL driver is a
# plugin, found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

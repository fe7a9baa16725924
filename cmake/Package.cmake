# `make package`: a Debian package of Glimso, glimso_<version>_<arch>.deb, through CPack.
# Library dependencies come from dpkg-shlibdeps; what Glimso opens at run time without
# linking it (the HEIC codec, loaded at the first HEIC save; the recognizer's data, the
# sound theme, the accessibility bus, the desktop's mail and file handlers) is listed here.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
# Debian's documentation of a native package: its changelog, compressed, and its copyright.
set(GLIMSO_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${GLIMSO_CHANGELOG} @ONLY)
set(GLIMSO_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${GLIMSO_CHANGELOG_GZ}
  COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${GLIMSO_CHANGELOG} > ${GLIMSO_CHANGELOG_GZ}
  DEPENDS ${GLIMSO_CHANGELOG}
  COMMENT "Compressing the changelog")
add_custom_target(glimso_changelog ALL DEPENDS ${GLIMSO_CHANGELOG_GZ})
install(FILES ${GLIMSO_CHANGELOG_GZ} ${CMAKE_SOURCE_DIR}/data/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimso)

set(GLIMSO_MANPAGE_GZ ${CMAKE_BINARY_DIR}/glimso.1.gz)
add_custom_command(OUTPUT ${GLIMSO_MANPAGE_GZ}
  COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${CMAKE_SOURCE_DIR}/data/glimso.1 > ${GLIMSO_MANPAGE_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/glimso.1
  COMMENT "Compressing the manual page")
add_custom_target(glimso_manpage ALL DEPENDS ${GLIMSO_MANPAGE_GZ})
install(FILES ${GLIMSO_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimso)
set(CPACK_PACKAGE_VENDOR "Glimso")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Glimso developers <glimso@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Screenshots of areas, windows, menus and controls")
# Debian wraps nothing: a line of the description stays under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [=[
Glimso freezes every screen on a shortcut and highlights the window,
dialog, menu or control under the pointer; a click captures it cleanly.
It also captures text (OCR), scrolling content and steps for a PowerPoint
deck, and blurs e-mail addresses, phone numbers and keys.

Captures are saved as PNG, JPEG or HEIC, copied to the clipboard and kept
in a history; an editor adds arrows, boxes, text, highlights, blurs and
numbered badges.
Everything happens on the computer; nothing is uploaded.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/glimso/glimso")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libheif1, tesseract-ocr-eng, tesseract-ocr-tur, qt6-qpa-plugins, at-spi2-core, sound-theme-freedesktop")
# Qt's own translations give the standard dialog buttons in Turkish; on Wayland, Qt's
# Wayland platform, wl-copy for the clipboard and the portal for screenshots.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-utils, libreoffice-impress, qt6-translations-l10n, qt6-wayland, wl-clipboard, xdg-desktop-portal")
include(CPack)

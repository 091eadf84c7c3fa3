# cpack -G DEB in the build folder: tallyday_<version>_amd64.deb, installed under /usr. The
# run-time libraries, and with them Qt's X11 platform plugin (in libqt6gui6) and the SVG icon
# plugins (in libqt6svg6), are found by dpkg-shlibdeps. What the program only loads or talks to
# at run time is recommended: Qt's Wayland platform plugin for a Wayland session, and a sound
# server for the sound helper's PulseAudio client; the image plugins for pictures beyond JPEG,
# PNG, BMP and GIF are suggested.
set(TALLYDAY_MAINTAINER "The Tallyday developers <tallyday@example.org>" CACHE STRING
  "The Maintainer field of the Debian package")
set(td_package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tallyday)

# The package's own documents: the copyright, its change log compressed as Debian wants it, and
# lintian's overrides, each explained.
set(td_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
string(TIMESTAMP td_changelog_date "%a, %d %b %Y 00:00:00 +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/assets/debian/changelog.in ${td_changelog} @ONLY)
add_custom_command(
  OUTPUT ${td_changelog}.gz
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${td_changelog} ${td_changelog}.gz
  DEPENDS ${td_changelog}
  VERBATIM)
add_custom_target(td_package_changelog ALL DEPENDS ${td_changelog}.gz)
# The version has no Debian revision: a native package, whose log is changelog.gz.
install(FILES ${td_changelog}.gz DESTINATION ${td_package_doc_dir} RENAME changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright DESTINATION ${td_package_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tallyday)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyday)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tallyday developers")
set(CPACK_PACKAGE_CONTACT "${TALLYDAY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk calendar and day scheduler with alarms")
# The long description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION "Tallyday stays in the desktop's notification area. Its quick menu opens
the month calendar with the schedule of each day, the overview of today
and the day's To Do list. Scheduled items ring an alarm, shown in a window
and sent to the desktop's notifications, and can be snoozed. Everything is
kept in plain files in one data folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALLYDAY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pipewire-pulse | pulseaudio")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLYDAY_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
# The autostart entry is installed under /etc (assets/CMakeLists.txt), so the staging install
# runs with the package's own prefix and DESTDIR; the file there is the package's conffile.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(td_conffiles ${CMAKE_BINARY_DIR}/packaging/conffiles)
file(WRITE ${td_conffiles} "/etc/xdg/autostart/org.tallyday.Tallyday.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${td_conffiles})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# What `cmake --install` puts where, and the Debian package CPack makes of it (make package).

include(GNUInstallDirs)
# Debian keeps the programs of games in games/, beside bin/.
set(QIRO_INSTALL_GAMESDIR games)
set(QIRO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/native/packaging)
set(QIRO_ICONS_DIR ${PROJECT_SOURCE_DIR}/native/icons)
set(QIRO_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# The desktop entry names the program by its full path, which is known only when installing
# (cmake --install --prefix, or the package's /usr): the path is filled in then.
set(QIRO_INSTALLED_EXECUTABLE "@QIRO_INSTALLED_EXECUTABLE@")
configure_file(${QIRO_PACKAGING_DIR}/desktop-entry.in ${QIRO_PACKAGING_OUT}/desktop-entry.in @ONLY)
configure_file(${QIRO_PACKAGING_DIR}/metainfo.xml.in ${QIRO_PACKAGING_OUT}/${QIRO_IDENTIFIER}.metainfo.xml @ONLY)

# Debian wants the changelog and the manual compressed, reproducibly (no name or time stamp in
# the gzip header). A version without a Debian revision makes this a native package, whose
# changelog is plain changelog.gz.
foreach(source_and_name "changelog;changelog.gz" "qiro_desktop.6;qiro_desktop.6.gz")
  list(GET source_and_name 0 source)
  list(GET source_and_name 1 name)
  add_custom_command(
    OUTPUT ${QIRO_PACKAGING_OUT}/${name}
    COMMAND gzip -9nc ${QIRO_PACKAGING_DIR}/${source} > ${QIRO_PACKAGING_OUT}/${name}
    DEPENDS ${QIRO_PACKAGING_DIR}/${source}
    VERBATIM)
  list(APPEND QIRO_COMPRESSED ${QIRO_PACKAGING_OUT}/${name})
endforeach()
add_custom_target(qiro_packaging_files ALL DEPENDS ${QIRO_COMPRESSED})

install(TARGETS qiro_desktop RUNTIME DESTINATION ${QIRO_INSTALL_GAMESDIR})
# A stripped install (the package's) also drops the compiler's notes, as Debian's own strip
# step does: nothing reads them, and the build ID stays.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QIRO_INSTALL_GAMESDIR}/qiro_desktop\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# games/ is not on every PATH (root's has none): the command is in bin/ too, under the
# package's name, with its manual page.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${QIRO_INSTALL_GAMESDIR}/qiro_desktop
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${QIRO_PACKAGE_NAME}\" SYMBOLIC)
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6\")
  file(CREATE_LINK qiro_desktop.6.gz
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6/${QIRO_PACKAGE_NAME}.6.gz\" SYMBOLIC)")
install(CODE "
  set(QIRO_INSTALLED_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${QIRO_INSTALL_GAMESDIR}/qiro_desktop\")
  configure_file(${QIRO_PACKAGING_OUT}/desktop-entry.in ${QIRO_PACKAGING_OUT}/${QIRO_IDENTIFIER}.desktop @ONLY)")
install(FILES ${QIRO_PACKAGING_OUT}/${QIRO_IDENTIFIER}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QIRO_PACKAGING_OUT}/${QIRO_IDENTIFIER}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size_and_file "16x16;16x16.png" "24x24;24x24.png" "32x32;32x32.png" "48x48;48x48.png" "64x64;64x64.png"
                      "128x128;128x128.png" "256x256;128x128@2x.png")
  list(GET size_and_file 0 size)
  list(GET size_and_file 1 file)
  install(FILES ${QIRO_ICONS_DIR}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME ${QIRO_IDENTIFIER}.png)
endforeach()
install(FILES ${QIRO_ICONS_DIR}/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QIRO_IDENTIFIER}.svg)
install(FILES ${QIRO_PACKAGING_DIR}/copyright ${QIRO_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QIRO_PACKAGE_NAME})
install(FILES ${QIRO_PACKAGING_OUT}/qiro_desktop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QIRO_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${QIRO_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QIRO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${QIRO_VERSION})
set(CPACK_PACKAGE_VENDOR ${QIRO_PRODUCT_NAME})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "GemLot <support@gemlot.ru>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://gemlot.ru")
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${QIRO_DESCRIPTION}
The desktop program of ${QIRO_PRODUCT_NAME}, a site of online board and card
games: the site in a window of its own, which keeps the user logged in
between runs and remembers where it was left. Russian, with English on
systems in other languages.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Programs rather than libraries, so the binary does not name them: WebKit starts the web
# processes in a bubblewrap sandbox, with a filtering proxy for their D-Bus connection.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bubblewrap, xdg-dbus-proxy")
# The microphone: WebKit finds capture devices through GStreamer's device monitor, whose
# providers for the desktop's sound server are these (PipeWire desktops run its PulseAudio
# server too). Debian 12's WebKitGTK has no WebRTC, so nothing else is needed for the site;
# plain ALSA, and the extra codecs WebKit itself recommends, are for the user to choose.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio | gstreamer1.0-pipewire")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gstreamer1.0-alsa, gstreamer1.0-plugins-bad, gstreamer1.0-libav")
include(CPack)

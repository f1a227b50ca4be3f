# What `cmake --install` puts where. A Linux build installs the game as Debian's package has it (debian/ makes
# the .deb from it); the Windows build installs the files of its zip (packaging/windows.cmake), and its
# installer is made from them with wixl (msi.cmake).
set(NUMERIAD_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  include(${NUMERIAD_PACKAGING}/windows.cmake)
  return()
endif()

# debhelper installs the copyright file and the changelog itself; a plain install puts them in the doc folder.
option(NUMERIAD_INSTALL_DOCS "Install the copyright file and the changelog" ON)

include(GNUInstallDirs)
install(TARGETS numeriad RUNTIME DESTINATION games)

# Manual pages and the changelog are installed compressed, as Debian wants them (-n: no time stamp).
set(staged ${CMAKE_BINARY_DIR}/packaging)
configure_file(${NUMERIAD_PACKAGING}/numeriad.6.in ${staged}/numeriad.6 @ONLY)
configure_file(${NUMERIAD_PACKAGING}/numeriad.ko.6.in ${staged}/numeriad.ko.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog ${staged}/changelog COPYONLY)
find_program(NUMERIAD_GZIP gzip)
set(suffix "")
if(NUMERIAD_GZIP)
  set(suffix .gz)
  foreach(file numeriad.6 numeriad.ko.6 changelog)
    add_custom_command(OUTPUT ${staged}/${file}.gz COMMAND ${NUMERIAD_GZIP} -9nkf ${staged}/${file}
                       DEPENDS ${staged}/${file} VERBATIM)
    list(APPEND gzipped ${staged}/${file}.gz)
  endforeach()
  add_custom_target(numeriad_gzipped ALL DEPENDS ${gzipped})
endif()

set(man6 ${CMAKE_INSTALL_MANDIR}/man6)
set(man6_ko ${CMAKE_INSTALL_MANDIR}/ko/man6)
install(FILES ${staged}/numeriad.6${suffix} DESTINATION ${man6})
install(FILES ${staged}/numeriad.ko.6${suffix} DESTINATION ${man6_ko} RENAME numeriad.6${suffix})
# The desktop entry is named by the AppStream component id, which the metainfo's <launchable> names.
install(FILES ${NUMERIAD_PACKAGING}/io.github.numeriad.numeriad.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NUMERIAD_PACKAGING}/io.github.numeriad.numeriad.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${NUMERIAD_PACKAGING}/numeriad.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(NUMERIAD_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${staged}/changelog${suffix}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/numeriad)
endif()

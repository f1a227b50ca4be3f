# What `cmake --install` puts where, and the packages CPack makes from it: a .deb from a Linux build, a zip
# from the Windows build.
set(NUMERIAD_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

set(CPACK_PACKAGE_NAME numeriad)
set(CPACK_PACKAGE_VENDOR "Numeriad developers")
set(CPACK_PACKAGE_CONTACT "Numeriad developers <numeriad@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text adventure in Korean where every fight is an arithmetic problem")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Numeriad is a single-player text adventure for the terminal, written in Korean.\n"
    "In the ancient city of Mismath the player fights the monsters of the temple's\n"
    "figures; every fight is a sum, a product or a difference to answer exactly,\n"
    "and sparing or executing the beaten monsters leads to one of three endings.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The zip: the exe and a read-me, in one folder.
  install(TARGETS numeriad RUNTIME DESTINATION .)
  configure_file(${NUMERIAD_PACKAGING}/README-windows.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME numeriad-${PROJECT_VERSION}-windows)
else()
  include(GNUInstallDirs)
  install(TARGETS numeriad RUNTIME DESTINATION games)

  # Manual pages and the changelog are installed compressed, as Debian wants them (-n: no time stamp).
  set(staged ${CMAKE_BINARY_DIR}/packaging)
  configure_file(${NUMERIAD_PACKAGING}/numeriad.6.in ${staged}/numeriad.6 @ONLY)
  configure_file(${NUMERIAD_PACKAGING}/numeriad.ko.6.in ${staged}/numeriad.ko.6 @ONLY)
  configure_file(${NUMERIAD_PACKAGING}/changelog ${staged}/changelog COPYONLY)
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
  install(FILES ${NUMERIAD_PACKAGING}/numeriad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${NUMERIAD_PACKAGING}/numeriad.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${NUMERIAD_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/numeriad)
  install(FILES ${staged}/changelog${suffix} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/numeriad)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)

# The Windows exe's resources (an icon made from numeriad.svg at build time, the version, the manifest) and
# the zip CPack makes: the exe, a read-me, the game's licence and the notices of what the exe links statically.
enable_language(RC)
find_program(NUMERIAD_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(NUMERIAD_ICOTOOL icotool REQUIRED)

set(icon_dir ${CMAKE_BINARY_DIR}/icon)
set(NUMERIAD_ICO ${icon_dir}/numeriad.ico)
set(icon_pngs "")
foreach(size 16 24 32 48 64 256)
  add_custom_command(OUTPUT ${icon_dir}/numeriad-${size}.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
                     COMMAND ${NUMERIAD_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/numeriad-${size}.png
                             ${NUMERIAD_PACKAGING}/numeriad.svg
                     DEPENDS ${NUMERIAD_PACKAGING}/numeriad.svg VERBATIM)
  list(APPEND icon_pngs ${icon_dir}/numeriad-${size}.png)
endforeach()
# The largest image is stored as PNG, as Windows expects of a 256-pixel icon.
list(REMOVE_ITEM icon_pngs ${icon_dir}/numeriad-256.png)
add_custom_command(OUTPUT ${NUMERIAD_ICO}
                   COMMAND ${NUMERIAD_ICOTOOL} -c -o ${NUMERIAD_ICO} ${icon_pngs} -r ${icon_dir}/numeriad-256.png
                   DEPENDS ${icon_pngs} ${icon_dir}/numeriad-256.png VERBATIM)

string(REPLACE "." "," NUMERIAD_RC_COMMAS "${PROJECT_VERSION}.0")
set(NUMERIAD_RC_VERSION "${PROJECT_VERSION}.0")
set(NUMERIAD_MANIFEST ${CMAKE_BINARY_DIR}/numeriad.manifest)
configure_file(${NUMERIAD_PACKAGING}/numeriad.manifest ${NUMERIAD_MANIFEST} @ONLY)
configure_file(${NUMERIAD_PACKAGING}/numeriad.rc.in ${CMAKE_BINARY_DIR}/numeriad.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/numeriad.rc PROPERTIES OBJECT_DEPENDS "${NUMERIAD_ICO};${NUMERIAD_MANIFEST}")
target_sources(numeriad PRIVATE ${CMAKE_BINARY_DIR}/numeriad.rc ${PROJECT_SOURCE_DIR}/platform/windows/console_window.cpp)

# The zip: the exe, a read-me, the licences, in one folder.
install(TARGETS numeriad RUNTIME DESTINATION .)
configure_file(${NUMERIAD_PACKAGING}/README-windows.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt COPYONLY)
configure_file(${NUMERIAD_PACKAGING}/THIRD-PARTY-NOTICES.txt ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
        DESTINATION .)
# The full licence texts of the statically linked libraries, as Debian ships them with the cross compiler.
foreach(notice "mingw-w64.txt=/usr/share/doc/mingw-w64-x86-64-dev/copyright"
               "gcc-runtime.txt=/usr/share/doc/g++-mingw-w64-x86-64-posix/copyright")
  string(REPLACE "=" ";" notice "${notice}")
  list(GET notice 0 name)
  list(GET notice 1 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: the zip must carry it (install the mingw-w64 packages)")
  endif()
  install(FILES ${source} DESTINATION licenses RENAME ${name})
endforeach()

set(CPACK_PACKAGE_NAME numeriad)
set(CPACK_PACKAGE_VENDOR "Numeriad developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME numeriad-${PROJECT_VERSION}-windows)
include(CPack)

# The installer: the `msi` target (make msi) has packaging/msi.cmake make it with wixl from the files the
# zip's install rules give, in msi/numeriad-VERSION-windows.msi, the one .msi in that folder.
set(NUMERIAD_MSI ${CMAKE_BINARY_DIR}/msi/numeriad-${PROJECT_VERSION}-windows.msi)
add_custom_target(msi
                  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/msi
                  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${NUMERIAD_MSI} -P ${NUMERIAD_PACKAGING}/msi.cmake
                  COMMENT "The installer, ${NUMERIAD_MSI}" VERBATIM)
add_dependencies(msi numeriad)

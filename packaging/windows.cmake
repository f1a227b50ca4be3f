# The Windows exe's resources (an icon made from numeriad.svg at build time, the version, the manifest) and
# the files of its zip: the exe, a read-me, the game's licence and the notices of what the exe carries from others.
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

# The exe carries no link time (its header's time stamp is 0), and the linker writes a map beside it, whose
# list of the archive members it took in tells which libraries are in the exe (tools/dist-check.sh holds it to
# THIRD-PARTY-NOTICES.txt).
target_link_options(numeriad PRIVATE -Wl,--no-insert-timestamp -Wl,-Map=${CMAKE_BINARY_DIR}/numeriad.map)

# What the zip holds (`cmake --install` puts it in one folder; tools/windows-zip.py packs it): the exe, a
# read-me, the game's licence, and the notices and licence texts of what the exe carries from others. Every
# text file ends its lines with CR LF, as Notepad on any Windows shows them.
function(numeriad_windows_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(old "")
  if(EXISTS ${target})
    file(READ ${target} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${target} "${text}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

set(zip_texts ${CMAKE_BINARY_DIR}/zip)
configure_file(${NUMERIAD_PACKAGING}/README-windows.txt ${zip_texts}/README.in @ONLY)
numeriad_windows_text(${zip_texts}/README.in ${zip_texts}/README.txt)
numeriad_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${zip_texts}/LICENSE.txt)
numeriad_windows_text(${NUMERIAD_PACKAGING}/THIRD-PARTY-NOTICES.txt ${zip_texts}/THIRD-PARTY-NOTICES.txt)
file(GLOB licence_texts CONFIGURE_DEPENDS ${NUMERIAD_PACKAGING}/licenses/*.txt)
set(licences "")
foreach(source ${licence_texts})
  get_filename_component(name ${source} NAME)
  numeriad_windows_text(${source} ${zip_texts}/licenses/${name})
  list(APPEND licences ${zip_texts}/licenses/${name})
endforeach()

install(TARGETS numeriad RUNTIME DESTINATION .)
install(FILES ${zip_texts}/README.txt ${zip_texts}/LICENSE.txt ${zip_texts}/THIRD-PARTY-NOTICES.txt DESTINATION .)
install(FILES ${licences} DESTINATION licenses)

# The installer: the `msi` target (make msi) has packaging/msi.cmake make it with wixl from the files the
# zip's install rules give, in msi/numeriad-VERSION-windows.msi, the one .msi in that folder.
set(NUMERIAD_MSI ${CMAKE_BINARY_DIR}/msi/numeriad-${PROJECT_VERSION}-windows.msi)
add_custom_target(msi
                  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/msi
                  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${NUMERIAD_MSI} -P ${NUMERIAD_PACKAGING}/msi.cmake
                  COMMENT "The installer, ${NUMERIAD_MSI}" VERBATIM)
add_dependencies(msi numeriad)

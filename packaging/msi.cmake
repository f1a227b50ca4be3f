# Makes the Windows installer (the .msi) of a Windows build with wixl, as the same bytes wherever and whenever
# it is built from the same tree:
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DVERSION=x.y.z -DOUTPUT=file.msi -P packaging/msi.cmake
# The build's `msi` target runs it with the project's version. It installs the build (the install rules the
# zip has, stripped as CPack strips them) into BUILD_DIR/msi/work-VERSION/root, lists those files as the
# installer's components, configures packaging/numeriad.wxs.in, and runs wixl.
#
# wixl writes three things of its own into the summary information: the creation and save times (the
# clock's) and the package code (a random UUID; it ignores Package/@Id). The times are set to
# SOURCE_DATE_EPOCH by running wixl under faketime, and the package code is made from the package itself:
# a name-based UUID of the installer's bytes with the code zeroed. The cabinet keeps each file's mtime, so
# the staged files are dated SOURCE_DATE_EPOCH too. SOURCE_DATE_EPOCH is the one every release file
# takes.
cmake_minimum_required(VERSION 3.20)
foreach(var SOURCE_DIR BUILD_DIR VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "msi.cmake: -D${var}=... is missing")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "msi.cmake: the version ${VERSION} is not MAJOR.MINOR.PATCH, as an .msi's ProductVersion is")
endif()
foreach(tool wixl msibuild msiinfo faketime touch)
  string(TOUPPER ${tool} name)
  find_program(NUMERIAD_${name} ${tool})
  if(NOT NUMERIAD_${name})
    message(FATAL_ERROR "msi.cmake: ${tool} is missing (sh tools/install.sh --for msi)")
  endif()
endforeach()

# The game's own code for every version, and the UUIDs made from it.
set(NUMERIAD_MSI_UPGRADE_CODE 6D1C0B7E-2F4A-4E59-9A63-5B1E8C7D2A40)
string(UUID NUMERIAD_MSI_PRODUCT_CODE NAMESPACE ${NUMERIAD_MSI_UPGRADE_CODE} NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID NUMERIAD_MSI_SHORTCUT_GUID NAMESPACE ${NUMERIAD_MSI_UPGRADE_CODE} NAME "start menu shortcut" TYPE SHA1 UPPER)
set(NUMERIAD_MSI_VERSION ${VERSION})

# The date every release file takes (tools/source-date-epoch.sh: the environment's, the tarball's, the last
# commit's or debian/changelog's), so that the installer's exe is the zip's.
execute_process(COMMAND sh ${SOURCE_DIR}/tools/source-date-epoch.sh OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msi.cmake: no date for the installer (tools/source-date-epoch.sh)")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "msi.cmake: SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
endif()

# Paths from the command line are taken from the working directory.
file(REAL_PATH ${SOURCE_DIR} SOURCE_DIR)
file(REAL_PATH ${BUILD_DIR} BUILD_DIR)
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
set(work ${BUILD_DIR}/msi/work-${VERSION})
set(root ${work}/root)
file(REMOVE_RECURSE ${work})
# strip writes the time into the exe's header: SOURCE_DATE_EPOCH's, when it is set.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# The read-me tells how to unzip the zip; the installed game is started from the Start menu.
file(REMOVE ${root}/README.txt)
file(COPY ${BUILD_DIR}/icon/numeriad.ico DESTINATION ${work})

# Every installed file a component of its own, its identifiers made from its path.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT files)
if(NOT "numeriad.exe" IN_LIST files)
  message(FATAL_ERROR "msi.cmake: ${BUILD_DIR} installs no numeriad.exe (build it first)")
endif()
set(ids "")
function(msi_id out prefix path)
  string(MAKE_C_IDENTIFIER "${path}" id)
  set(id ${prefix}_${id})
  if(id IN_LIST ids)
    message(FATAL_ERROR "msi.cmake: two installed files are both ${id}")
  endif()
  set(ids ${ids} ${id} PARENT_SCOPE)
  set(${out} ${id} PARENT_SCOPE)
endfunction()
set(dirs "")
foreach(file IN LISTS files)
  get_filename_component(dir ${file} DIRECTORY)
  if(NOT dir STREQUAL "" AND NOT dir IN_LIST dirs)
    if(dir MATCHES "/")
      message(FATAL_ERROR "msi.cmake: ${file} is two folders deep; the installer lists one level of folders")
    endif()
    list(APPEND dirs ${dir})
  endif()
endforeach()
set(fragment "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- The installed files, listed by packaging/msi.cmake. -->\n")
string(APPEND fragment "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n  <Fragment>\n")
string(APPEND fragment "    <DirectoryRef Id=\"INSTALLDIR\">\n")
set(refs "")
foreach(dir "" ${dirs})
  if(NOT dir STREQUAL "")
    msi_id(dir_id dir ${dir})
    string(APPEND fragment "      <Directory Id=\"${dir_id}\" Name=\"${dir}\">\n")
  endif()
  foreach(file IN LISTS files)
    get_filename_component(file_dir "${file}" DIRECTORY)
    if(NOT file_dir STREQUAL dir)
      continue()
    endif()
    msi_id(component_id component ${file})
    msi_id(file_id file ${file})
    string(APPEND fragment "        <Component Id=\"${component_id}\" Guid=\"*\" Win64=\"yes\">\n"
                           "          <File Id=\"${file_id}\" Source=\"root/${file}\" KeyPath=\"yes\"/>\n"
                           "        </Component>\n")
    string(APPEND refs "      <ComponentRef Id=\"${component_id}\"/>\n")
  endforeach()
  if(NOT dir STREQUAL "")
    string(APPEND fragment "      </Directory>\n")
  endif()
endforeach()
string(APPEND fragment "    </DirectoryRef>\n  </Fragment>\n  <Fragment>\n    <ComponentGroup Id=\"InstalledFiles\">\n"
                       "${refs}    </ComponentGroup>\n  </Fragment>\n</Wix>\n")
file(WRITE ${work}/files.wxs "${fragment}")

# wixl takes the paths in the sources relative to its working directory, the work folder.
set(NUMERIAD_MSI_ICON numeriad.ico)
configure_file(${SOURCE_DIR}/packaging/numeriad.wxs.in ${work}/numeriad.wxs @ONLY)

# The cabinet keeps each file's time.
list(TRANSFORM files PREPEND ${root}/ OUTPUT_VARIABLE paths)
execute_process(COMMAND ${NUMERIAD_TOUCH} -d @${epoch} ${paths} ${work}/numeriad.ico COMMAND_ERROR_IS_FATAL ANY)

# wixl under a clock standing at SOURCE_DATE_EPOCH (in UTC, as faketime reads it in the local zone).
# The database's strings are in the Korean code page, 949 (Windows Installer takes no UTF-8): wixl
# writes them in the code page libgsf guesses from WINDOWS_LANGUAGE but marks none, and msibuild then
# marks the database 949 (_ForceCodepage) as it reads the strings back in that code page. The summary
# information's strings are plain ASCII.
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE when
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(msi ${work}/numeriad.msi)
set(korean WINDOWS_LANGUAGE=ko_KR)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${korean} ${NUMERIAD_FAKETIME} -f ${when}
                        ${NUMERIAD_WIXL} -a x64 -o ${msi} ${work}/numeriad.wxs ${work}/files.wxs
                WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${work}/_ForceCodepage.idt "\r\n\r\n949\t_ForceCodepage\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${korean} ${NUMERIAD_MSIBUILD} ${msi} -i ${work}/_ForceCodepage.idt
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NUMERIAD_MSIINFO} export ${msi} Property OUTPUT_VARIABLE properties COMMAND_ERROR_IS_FATAL ANY)
if(NOT properties MATCHES "\nProductName\t누메리아드 Numeriad\r?\n")
  message(FATAL_ERROR "msi.cmake: the installer's ProductName did not come through in code page 949")
endif()
# The package code: zeroed, then a name-based UUID of the whole package. msibuild sets the summary's
# subject, author, template and code and keeps the rest.
function(set_package_code code)
  execute_process(COMMAND ${NUMERIAD_MSIBUILD} ${msi} -s "Numeriad ${VERSION}" "Numeriad developers" "x64;1042" "{${code}}"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
set_package_code(00000000-0000-0000-0000-000000000000)
file(SHA256 ${msi} digest)
string(UUID package_code NAMESPACE ${NUMERIAD_MSI_UPGRADE_CODE} NAME "package ${digest}" TYPE SHA1 UPPER)
set_package_code(${package_code})
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${msi} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "msi.cmake: ${OUTPUT} (version ${VERSION}, package code ${package_code})")

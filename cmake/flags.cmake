# The compiler's flags for every build: the language, the warnings (errors only where NUMERIAD_WERROR asks,
# as CI does), the sanitizers, and the hardening a Debian package gets.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# A single-configuration build without a type is optimised with debug information; the choice is cached so
# that it shows in the cache. A multi-configuration generator picks its type at build time, so it is left be.
# A distribution passes its own (Debian's debhelper gives None and its flags in CXXFLAGS).
get_property(numeriad_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT numeriad_multi_config AND NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Debug, Release, RelWithDebInfo, MinSizeRel or None" FORCE)
endif()

option(NUMERIAD_WERROR "Treat compiler warnings as errors (CI turns this on)" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(NUMERIAD_WERROR)
  add_compile_options(-Werror)
endif()
if(NUMERIAD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Paths inside the binaries (debug information, the build-id over it) are relative to the source tree, so
# two builds at different paths give the same bytes.
if(NOT EMSCRIPTEN)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()

# On 32-bit Linux systems (Debian's armhf and i386 among them) the C library's time_t and file offsets are
# 32 bits unless asked for 64: the game's clock would end in 2038. The platform layer checks it at compile time.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(_TIME_BITS=64 _FILE_OFFSET_BITS=64)
endif()

# Only the Windows exe is linked statically; Linux builds use the system's libraries as distributions expect,
# hardened as Debian builds its packages: a protected stack (and its guard against clashes), indirect branches
# checked where the processor can, fortified calls where optimised, a position-independent executable, a
# read-only GOT bound at start. Flags a distribution passes in CXXFLAGS and LDFLAGS come first and stay.
if(WIN32)
  add_link_options(-static)
elseif(NOT EMSCRIPTEN AND NOT NUMERIAD_SANITIZE)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-Wformat -Werror=format-security)
  # Code generation flags go to the link too: with link-time optimisation the code is made there.
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "numeriad_has${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
      add_link_options(${flag})
    endif()
  endforeach()
  # A level already chosen by the distribution's flags is kept; fortifying needs the optimiser.
  if(NOT "${CMAKE_CXX_FLAGS} $ENV{CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
# The browser build catches no C++ exception: its input never ends and its output never fails, so nothing
# is thrown there, and without the landing pads every call stays inside the module (smaller, and quicker to
# compile and to run on a slow phone).

# Cross-compiling for another Debian architecture with Debian's cross compiler, g++-TRIPLET, whose C library
# and libstdc++ live in /usr/TRIPLET; linked dynamically, as the native build is. The tests run under
# qemu-user, given that root as the emulated programs' root (-L), and the end-to-end tests start the game
# through it too. The architecture's own toolchain file (cmake/linux-ARCH.cmake) names TRIPLET and the
# emulator, then includes this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NUMERIAD_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NUMERIAD_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${NUMERIAD_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# qemu-user, named explicitly: no binfmt registration is needed. The dynamic build (qemu-user) first, the
# static one (qemu-user-static) where only that is installed. The emulated loader is the sysroot's (-L), and
# so must every library be: where the architecture is also one of dpkg's (its libc6 installed for a Debian
# cross build), the host's /etc/ld.so.cache would hand that loader the multiarch libc, of another build, and
# the programs then hang or crash. LD_LIBRARY_PATH, set for the emulated programs alone (-E), comes first.
find_program(NUMERIAD_QEMU NAMES qemu-${NUMERIAD_QEMU_ARCH} qemu-${NUMERIAD_QEMU_ARCH}-static)
if(NUMERIAD_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMERIAD_QEMU} -L /usr/${NUMERIAD_TRIPLET}
      -E LD_LIBRARY_PATH=/usr/${NUMERIAD_TRIPLET}/lib)
endif()

# Debian's ppc64el (64-bit POWER, little-endian) with g++-powerpc64le-linux-gnu, its tests under qemu-ppc64le (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(NUMERIAD_TRIPLET powerpc64le-linux-gnu)
set(NUMERIAD_QEMU_ARCH ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Debian's armhf (32-bit ARM, hard float) with g++-arm-linux-gnueabihf, its tests under qemu-arm (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(NUMERIAD_TRIPLET arm-linux-gnueabihf)
set(NUMERIAD_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

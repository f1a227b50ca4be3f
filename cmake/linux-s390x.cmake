# Debian's s390x (64-bit IBM Z, big-endian) with g++-s390x-linux-gnu, its tests under qemu-s390x (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NUMERIAD_TRIPLET s390x-linux-gnu)
set(NUMERIAD_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Debian's arm64 (64-bit ARM) with g++-aarch64-linux-gnu, its tests under qemu-aarch64 (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NUMERIAD_TRIPLET aarch64-linux-gnu)
set(NUMERIAD_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

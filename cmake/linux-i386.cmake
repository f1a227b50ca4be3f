# Debian's i386 (32-bit x86) with g++-i686-linux-gnu, its tests under qemu-i386 (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NUMERIAD_TRIPLET i686-linux-gnu)
set(NUMERIAD_QEMU_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

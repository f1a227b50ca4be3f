# Debian's riscv64 (64-bit RISC-V) with g++-riscv64-linux-gnu, its tests under qemu-riscv64 (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(NUMERIAD_TRIPLET riscv64-linux-gnu)
set(NUMERIAD_QEMU_ARCH riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

#!/bin/sh
# Configures a CMake build directory with Ninja: once, and afresh whenever the tools and libraries CMake
# would find have changed since (a compiler, GoogleTest, Google Benchmark, mingw-w64, wine installed or
# removed), or the options given have. Under CI (CI=true), warnings are errors.
# Usage: tools/configure.sh BUILD_DIR [cmake options...]
set -eu
build=$1
shift
if [ "${CI:-}" = true ]; then set -- -DNUMERIAD_WERROR=ON "$@"; fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)

found() {
  for tool in cmake ninja c++ g++ clang++ x86_64-w64-mingw32-g++-posix wine64 wine gzip dpkg-shlibdeps; do
    printf '%s=%s\n' "$tool" "$(command -v "$tool" || true)"
  done
  for file in /usr/src/googletest/CMakeLists.txt /usr/lib/*/cmake/GTest/GTestConfig.cmake \
      /usr/lib/*/cmake/benchmark/benchmarkConfig.cmake; do
    if [ -e "$file" ]; then echo "$file"; fi
  done
  printf 'options=%s\n' "$*"
}

stamp=$build/numeriad-found.txt
now=$(found "$@")
if [ -f "$build/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$now" ]; then
  exit 0
fi
if [ -f "$build/CMakeCache.txt" ]; then
  echo "numeriad: configuring $build afresh: the tools found or the options changed"
  # The cache and the compiler checks go; the objects stay, and Ninja rebuilds only what the new
  # configuration changes.
  rm -rf "$build/CMakeCache.txt" "$build"/CMakeFiles/[0-9]*
fi
cmake -S "$source_dir" -B "$build" -G Ninja "$@"
printf '%s\n' "$now" >"$stamp"

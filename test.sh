#!/bin/sh
# Builds and runs every test in build/ and the browser tests in build-web/, installing what is missing first;
# the exit status is the tests'.
set -eu
cd "$(dirname "$0")"
build=${BUILD:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
sh tools/install.sh make cmake ninja-build g++ googletest python3-pyte
sh tools/configure.sh "$build"
cmake --build "$build" -j "$jobs"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" || status=$?
# The browser build's tests: emscripten, Chromium and the page's npm packages are installed on the first run.
make web-test BUILD="$build" JOBS="$jobs" || status=$?
exit "$status"

#!/bin/sh
# Builds and runs every test in build/ and the browser tests in build-web/, installing what is missing first;
# the exit status is the tests'.
set -eu
cd "$(dirname "$0")"
build=${BUILD:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Every package of the tests and the browser tests in one apt run (tools/packages); npm only where no npm
# command is found (a Node.js from elsewhere brings its own).
if command -v npm >/dev/null 2>&1; then npm_line=""; else npm_line=npm; fi
sh tools/install.sh --for test $npm_line
sh tools/configure.sh "$build"
cmake --build "$build" -j "$jobs"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" || status=$?
# The browser build's tests: emscripten, Chromium and the page's npm packages are installed on the first run.
make web-test BUILD="$build" JOBS="$jobs" || status=$?
exit "$status"

#!/bin/sh
# Builds the game alone (no tests) in build-play/ and starts it, installing what is missing first.
# Arguments go to the game (./play.sh --help); the exit status is the game's.
set -eu
cd "$(dirname "$0")"
build=${PLAY_BUILD:-build-play}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
sh tools/install.sh --for play
sh tools/configure.sh "$build" -DNUMERIAD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target numeriad
case $build in
  /*) exec "$build/numeriad" "$@" ;;
  *) exec "./$build/numeriad" "$@" ;;
esac

#!/bin/sh
# Cross-builds the game for other Debian architectures (cmake/linux-ARCH.cmake, in build-ARCH/) and plays it
# under qemu-user: the whole C++ suite for the architectures named in PORTS_TESTS (every architecture by
# default), and for every one piped games that must write the bytes of the native build in NATIVE_BUILD for the
# same input at the same time: the three routes of tests/routes.txt played to their ends, a lost game, keys
# at pauses, Hangul, a format string, and the options. Both sides are given the same still clock through
# libfaketime (the emulator's clock calls are the host C library's, so the preload goes to qemu, not to the
# game's own loader); one of the dates is past 2038, which a 32-bit time_t would get wrong. On the 32-bit
# architectures the game must call the C library's 64-bit time functions.
# Usage: tools/ports.sh NATIVE_BUILD ARCH...   (JOBS and PORTS_TESTS from the environment)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "$1" && pwd)/numeriad
shift
jobs=${JOBS:-2}
tests=${PORTS_TESTS-$*}
cd "$repo"
started=$(date +%s)
say() { echo "ports: $1 ($(($(date +%s) - started)) s)"; }

faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
if [ -z "$faketime_lib" ]; then
  echo "ports: libfaketime is not installed (Debian's faketime; make ports installs it)" >&2
  exit 1
fi

# The inputs, and the native game's answers to them, once. A route is recorded by playing it natively at its
# date (tools/ports-route.py), so its answers are right for the problems drawn then.
games=$repo/build-ports
rm -rf "$games"
mkdir -p "$games/in" "$games/want"
repeat() { n=0; while [ $n -lt "$2" ]; do printf '%s' "$1"; n=$((n + 1)); done; }
nl='
'
for route in mercy kill neutral; do
  case $route in
    mercy) date="2026-01-01 09:00:00" ;;
    kill) date="2031-07-15 12:34:56" ;;
    neutral) date="2040-02-29 23:59:59" ;;
  esac
  printf '%s\n' "$date" >"$games/in/route-$route.date"
  FAKETIME=$date python3 tools/ports-route.py "$native" tests/routes.txt "$route" "$games/in/route-$route" \
    "$faketime_lib"
done
lost() { repeat "$nl" 15; printf '1\n'; repeat "$nl" 7; printf '%s\n\n\n' "$1"; }
{ lost -1; lost 5; lost 12345678901; repeat "$nl" 15; printf '0\n'; } >"$games/in/lost-games"
{ repeat k 15; printf '  abc\n'; } >"$games/in/keys"
repeat 가 3 >"$games/in/hangul"
printf '%s' '%s%d\n' >"$games/in/percent"
for input in "$games"/in/*; do
  case $input in *.date) continue ;; esac
  name=$(basename "$input")
  date="2027-03-03 03:03:03"
  if [ -f "$input.date" ]; then date=$(cat "$input.date"); fi
  LD_PRELOAD=$faketime_lib FAKETIME=$date "$native" <"$input" >"$games/want/$name" 2>&1 || true
done
for option in --help --version -x; do
  { "$native" $option 2>&1 && echo "status 0" || echo "status $?"; } >"$games/want/option$option"
done
say "the native game's answers to $(ls "$games/want" | wc -l) inputs"

failed=""
for arch in "$@"; do
  toolchain=cmake/linux-$arch.cmake
  if [ ! -f "$toolchain" ]; then
    echo "ports: no $toolchain: the ports are $(ls cmake/linux-*.cmake | sed 's|cmake/linux-||; s|\.cmake||' | grep -v cross | tr '\n' ' ')" >&2
    exit 1
  fi
  triplet=$(sed -n 's/^set(NUMERIAD_TRIPLET \(.*\))$/\1/p' "$toolchain")
  qemu_arch=$(sed -n 's/^set(NUMERIAD_QEMU_ARCH \(.*\))$/\1/p' "$toolchain")
  qemu=$(command -v "qemu-$qemu_arch" || command -v "qemu-$qemu_arch-static" || true)
  if [ -z "$qemu" ]; then
    echo "ports: $arch: no qemu-$qemu_arch (qemu-user; make ports installs it)" >&2
    exit 1
  fi
  build=build-$arch
  sh tools/configure.sh "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  case " $tests " in
    *" $arch "*) whole=yes; cmake --build "$build" -j "$jobs" ;;
    *) whole=no; cmake --build "$build" -j "$jobs" --target numeriad ;;
  esac
  say "$arch: built with $triplet-g++"
  game=$build/numeriad

  # The 32-bit architectures: time() and the like are the C library's 64-bit ones (__time64 and kin).
  if [ "$(od -An -tu1 -j4 -N1 "$game" | tr -d ' ')" = 1 ]; then # the ELF class: 32-bit
    symbols=$("$triplet-readelf" --dyn-syms -W "$game")
    if ! printf '%s\n' "$symbols" | grep -q ' __time64@' ||
       printf '%s\n' "$symbols" | grep -Eq ' (time|clock_gettime|nanosleep|ppoll)@'; then
      echo "ports: $arch: the game does not call the 64-bit time functions (built without _TIME_BITS=64?)" >&2
      failed="$failed $arch"
      continue
    fi
    say "$arch: 64-bit time_t (the game calls __time64, and no 32-bit time, clock_gettime, nanosleep or ppoll)"
  fi

  if [ $whole = yes ]; then
    if ! ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"; then failed="$failed $arch"; fi
    # What was skipped under emulation, and why: a whole test (GoogleTest's "Skipped" and its reason on the
    # next line) or a case of one.
    log=$build/Testing/Temporary/LastTest.log
    if [ -f "$log" ]; then
      grep -A1 ': Skipped$' "$log" | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c |
        sed "s/^ *\([0-9]*\) /ports: $arch: skipped (\1 tests): /"
      grep -h '^skipped under emulation: ' "$log" | sed 's/^skipped under emulation: //; s/ (\(.*\))$/|\1/' |
        awk -F'|' -v arch="$arch" '{ cases[$2] = cases[$2] (cases[$2] == "" ? "" : "; ") $1 }
          END { for (why in cases) print "ports: " arch ": cases skipped (" why "): " cases[why] }'
    fi
    say "$arch: the C++ tests under $(basename "$qemu")"
  fi

  differ=""
  for want in "$games"/want/*; do
    name=$(basename "$want")
    case $name in
      option*)
        option=${name#option}
        { "$qemu" -L "/usr/$triplet" -E LD_LIBRARY_PATH="/usr/$triplet/lib" "$game" $option 2>&1 && echo "status 0" || echo "status $?"; } >"$games/got"
        ;;
      *)
        date="2027-03-03 03:03:03"
        if [ -f "$games/in/$name.date" ]; then date=$(cat "$games/in/$name.date"); fi
        LD_PRELOAD=$faketime_lib FAKETIME=$date QEMU_UNSET_ENV=LD_PRELOAD \
          "$qemu" -L "/usr/$triplet" -E LD_LIBRARY_PATH="/usr/$triplet/lib" "$game" <"$games/in/$name" >"$games/got" 2>&1 || true
        ;;
    esac
    if ! cmp -s "$want" "$games/got"; then
      differ="$differ $name"
      cp "$games/got" "$games/$arch-$name"
    fi
  done
  if [ -n "$differ" ]; then
    echo "ports: $arch: the piped games differ from the native build's for:$differ (the port's in $games/$arch-NAME)" >&2
    failed="$failed $arch"
  else
    say "$arch: $(ls "$games/want" | wc -l) piped games and options write the native bytes"
  fi
done
rm -f "$games/got"
if [ -n "$failed" ]; then
  echo "ports: failed:$failed" >&2
  exit 1
fi
say "every port plays as the native build does"

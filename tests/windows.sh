#!/usr/bin/env bash
# Runs the Windows build under wine: its scene tests, piped games whose output must match the Linux
# build's byte for byte, games on wine's console played key by key, and the installer
# (tests/windows_msi.sh).
set -euo pipefail
windows_build=$1
linux_build=$2

export WINEDEBUG=-all
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wine=$(command -v wine64 || command -v wine)
# Start wine's server and services detached, so they do not hold the test runner's output open.
wineserver -p
"$wine" wineboot </dev/null >/dev/null 2>&1 || true

# A test that wine fails to start ends in a hundredth of a second with no word from it (seen about once in
# two hundred starts here); such a test is run once more. A test that fails by itself fails both times.
ctest --test-dir "$windows_build" --output-on-failure --repeat until-pass:2

exe=$windows_build/numeriad.exe
# Each game's input, byte for byte: built without command substitution (which would strip the line
# breaks) and handed over with printf '%s' (never as a format).
repeat() {
  local text=$1 times=$2 out=
  for ((i = 0; i < times; i++)); do out+=$text; done
  printf '%s' "$out"
}
inputs=$(mktemp -d)
repeat $'\n' 15 >"$inputs/enters" && printf '0\n' >>"$inputs/enters"
repeat k 15 >"$inputs/keys" && printf '  abc\n' >>"$inputs/keys"
repeat 가 3 >"$inputs/hangul"
printf '%s' '%s%d\n' >"$inputs/percent"
failed=0
for input in "$inputs"/*; do
  want=$("$linux_build/numeriad" <"$input" | od -An -tx1)
  got=$("$wine" "$exe" <"$input" 2>/dev/null | od -An -tx1)
  if [ "$want" != "$got" ]; then
    echo "windows: the piped game differs from the Linux build for input $(basename "$input")"
    failed=1
  fi
done
rm -rf "$inputs"
# A pipe whose reader has gone ends the game quietly with status 0 and nothing on stderr, as a closed pipe
# does on POSIX: a reader gone at once, or after ten bytes of the first line; and an answer (--help) written
# to a reader gone at once. The game's keys come only once its reader has gone, so the lines they bring are
# written to no one however the processes are scheduled. (wine says ERROR_PIPE_NOT_CONNECTED for such a pipe.)
gone_reader() {
  if [ "$1" != at-once ]; then head -c 10 >/dev/null; fi
  exec 0<&- # the pipe's last reader
  : >"$2"
}
keys_once_gone() {
  for ((t = 0; t < 1000; t++)); do
    if [ -e "$1" ]; then break; fi
    sleep 0.01
  done
  repeat $'\n' 15
  printf '1\n'
}
pipes=$(mktemp -d)
for run in "at-once game" "after-ten-bytes game" "at-once --help"; do
  read -r reader what <<<"$run"
  rm -f "$pipes"/*
  if [ "$what" = game ]; then
    keys_once_gone "$pipes/gone" |
      { "$wine" "$exe" 2>"$pipes/stderr" && echo 0 >"$pipes/status" || echo $? >"$pipes/status"; } |
      gone_reader "$reader" "$pipes/gone" || true # the keys' writer meets the gone game
  else
    { "$wine" "$exe" "$what" 2>"$pipes/stderr" && echo 0 >"$pipes/status" || echo $? >"$pipes/status"; } |
      gone_reader "$reader" "$pipes/gone"
  fi
  if [ "$(cat "$pipes/status")" != 0 ] || [ -s "$pipes/stderr" ]; then
    echo "windows: $what, its reader gone $reader: status $(cat "$pipes/status") (want 0, and nothing on stderr)"
    cat "$pipes/stderr"
    failed=1
  fi
done
rm -rf "$pipes"
# The console: wine makes one of a pseudo-terminal, and is played key by key.
/usr/bin/python3 "$(dirname "$0")/windows_console.py" "$exe" "$linux_build/numeriad" || failed=1
# Options, with their status; stderr is in text mode on Windows, so its line breaks are CRLF.
for option in --help --version -x; do
  want=$("$linux_build/numeriad" "$option" 2>&1 | od -An -tx1; echo "status ${PIPESTATUS[0]}")
  got=$("$wine" "$exe" "$option" 2>&1 | tr -d '\r' | od -An -tx1; echo "status ${PIPESTATUS[0]}")
  if [ "$want" != "$got" ]; then
    echo "windows: numeriad.exe $option differs from the Linux build"
    failed=1
  fi
done
# The installer: installed, played, upgraded and removed in this prefix.
bash "$(dirname "$0")/windows_msi.sh" "$windows_build" "$linux_build" || failed=1
[ $failed -eq 0 ] && echo "windows: piped games, a gone reader, the console, options and the installer are as they should be"
exit $failed

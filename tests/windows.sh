#!/usr/bin/env bash
# Runs the Windows build under wine: its scene tests, then piped games whose output must match the
# Linux build's byte for byte.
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

ctest --test-dir "$windows_build" --output-on-failure

exe=$windows_build/numeriad.exe
games=(
  "$(printf '\n%.0s' {1..15})0\n"
  "$(printf 'k%.0s' {1..15})  abc\n"
  "$(printf '가%.0s' {1..3})"
)
failed=0
for input in "${games[@]}"; do
  want=$(printf "$input" | "$linux_build/numeriad" | od -An -tx1)
  got=$(printf "$input" | "$wine" "$exe" 2>/dev/null | od -An -tx1)
  if [ "$want" != "$got" ]; then
    echo "windows: the piped game differs from the Linux build for input $(printf %q "$input")"
    failed=1
  fi
done
# Options, with their status; stderr is in text mode on Windows, so its line breaks are CRLF.
for option in --help --version -x; do
  want=$("$linux_build/numeriad" "$option" 2>&1 | od -An -tx1; echo "status ${PIPESTATUS[0]}")
  got=$("$wine" "$exe" "$option" 2>&1 | tr -d '\r' | od -An -tx1; echo "status ${PIPESTATUS[0]}")
  if [ "$want" != "$got" ]; then
    echo "windows: numeriad.exe $option differs from the Linux build"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "windows: piped games and options match the Linux build"
exit $failed

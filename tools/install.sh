#!/bin/sh
# Installs the Debian packages named that are not installed yet, with apt-get (through sudo when not
# root), saying in one line what it installs first. Does nothing when all are there. Where there is no
# apt-get, it only says what to install by hand and lets the build go on.
set -eu
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "numeriad: not a Debian or Ubuntu system; if the build fails, install the equivalents of: $*" >&2
  exit 0
fi
missing=""
for pkg in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $pkg"
  fi
done
[ -n "$missing" ] || exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "numeriad: these packages are missing and neither root nor sudo is at hand:$missing" >&2
  exit 1
fi
echo "numeriad: installing:$missing${sudo:+ (with sudo)}"
# Another apt-get may hold the lock for a while: wait for it rather than fail. The input stays the caller's
# (./play.sh may be given the game's keys through a pipe).
wait_lock="-o DPkg::Lock::Timeout=600"
log=$(mktemp)
# shellcheck disable=SC2086
if ! { $sudo apt-get $wait_lock update -q &&
       $sudo env DEBIAN_FRONTEND=noninteractive apt-get $wait_lock install -y -q --no-install-recommends $missing; } \
     </dev/null >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "numeriad: could not install:$missing" >&2
  exit 1
fi
rm -f "$log"

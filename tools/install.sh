#!/bin/sh
# Installs the Debian packages that are not installed yet, with apt-get in one run (through sudo when not
# root), saying in one line what it installs first. Does nothing when all are there. Where there is no
# apt-get, it only says what to install by hand and lets the build go on.
# Usage: tools/install.sh --for TARGET...   the packages of those lines of tools/packages
#        tools/install.sh --list TARGET...  prints them, one line, and installs nothing
#        tools/install.sh PACKAGE...        those packages
set -eu
list=$(dirname "$0")/packages

# The packages of the targets named, each once, in the list's order; "@name" takes in another line's.
resolve() {
  awk -v targets="$*" '
    function add(target, depth,   words, n, i, word) {
      if (!(target in line)) { print "tools/install.sh: no line \"" target ":\" in " FILENAME > "/dev/stderr"; bad = 1; return }
      if (depth > 20) { print "tools/install.sh: the lines of " FILENAME " take each other in a loop" > "/dev/stderr"; bad = 1; return }
      n = split(line[target], words, " ")
      for (i = 1; i <= n; i++) {
        word = words[i]
        if (word ~ /^@/) add(substr(word, 2), depth + 1)
        else if (!(word in seen)) { seen[word] = 1; out = out (out == "" ? "" : " ") word }
      }
    }
    { sub(/#.*/, "") }
    /^[ \t]*$/ { next }
    {
      if ($1 !~ /^[a-z0-9][a-z0-9-]*:$/) { print "tools/install.sh: " FILENAME ":" FNR ": not \"target: packages\"" > "/dev/stderr"; bad = 1; next }
      name = substr($1, 1, length($1) - 1)
      $1 = ""
      line[name] = $0
    }
    END {
      if (bad) exit 1
      n = split(targets, wanted, " ")
      if (n == 0) { print "tools/install.sh: no target named" > "/dev/stderr"; exit 1 }
      for (t = 1; t <= n; t++) add(wanted[t], 0)
      if (bad) exit 1
      print out
    }' "$list"
}

case ${1:-} in
  --for | --list)
    mode=$1
    shift
    packages=$(resolve "$@")
    if [ "$mode" = --list ]; then
      printf '%s\n' "$packages"
      exit 0
    fi
    # shellcheck disable=SC2086
    set -- $packages
    ;;
esac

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

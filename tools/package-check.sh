#!/usr/bin/env bash
# Holds the release files in DIST to what they promise first (tools/dist-check.sh: the sums, the tarball, the
# Windows files made again elsewhere, the same bytes); then takes the Debian package through lintian, installs
# it, runs its autopkgtest (whole games through the installed /usr/games/numeriad over pipes), formats both
# manual pages, removes it and checks that no file is left; then checks the Windows zip's contents and the exe's
# resources. Needs root (it installs the package on this machine).
set -euo pipefail
dist=${1:-dist}
debs=("$dist"/numeriad_*_"$(dpkg --print-architecture)".deb) # this machine's: installed and played here
zips=("$dist"/numeriad-*-windows.zip)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package check: no single .deb in $dist" >&2; exit 1; }
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || { echo "package check: no single Windows zip in $dist" >&2; exit 1; }
deb=$(realpath "${debs[0]}")
zip=$(realpath "${zips[0]}")
sh "$(dirname "$0")/install.sh" --for package-check

sh "$(dirname "$0")/dist-check.sh" "$dist"

# Lintian: errors fail the check; its warnings and notes are shown.
lintian --fail-on error --info "$deb"

if dpkg-query -W numeriad >/dev/null 2>&1; then
  echo "package check: numeriad is installed already; not touching it" >&2
  exit 1
fi
files=$(mktemp)
trap 'rm -f "$files"; dpkg-query -W numeriad >/dev/null 2>&1 && apt-get purge -y -q numeriad >/dev/null' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 "$deb" >/dev/null
dpkg-query -L numeriad >"$files"

# The package's own autopkgtest: whole games through the installed /usr/games/numeriad, compared with the
# transcripts, and its command line.
python3 "$(dirname "$0")/../debian/tests/whole-games" | tail -n 1
for page in /usr/share/man/man6/numeriad.6.gz /usr/share/man/ko/man6/numeriad.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "package check: man -l $page warns: $warnings" >&2; exit 1; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | sed -n 1,4p
done

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 numeriad >/dev/null
left=0
while IFS= read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then
    echo "package check: left after removal: $path" >&2
    left=1
  fi
done <"$files"
[ $left -eq 0 ] || exit 1
echo "package check: installed, played, read the manual pages and removed ${deb##*/} cleanly"

# The zip: the exe with its icon, version and manifest, the read-me, the game's licence and the notices of
# what the exe links statically.
unpacked=$(mktemp -d)
trap 'rm -f "$files"; rm -rf "$unpacked"; dpkg-query -W numeriad >/dev/null 2>&1 && apt-get purge -y -q numeriad >/dev/null' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
cmake -E tar tvf "$zip"
for f in numeriad.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt licenses/GPL-3.txt \
         licenses/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt licenses/mingw-w64-runtime.txt licenses/winpthreads.txt \
         licenses/Unicode.txt; do
  [ -s "$unpacked/numeriad-"*"-windows/$f" ] || { echo "package check: the zip has no $f" >&2; exit 1; }
done
resources=$(wrestool -l "$unpacked/numeriad-"*"-windows/numeriad.exe")
for kind in 'type=group_icon' 'type=version' '--type=24 '; do
  [[ $resources == *"$kind"* ]] || { echo "package check: numeriad.exe has no $kind resource:" >&2; echo "$resources" >&2; exit 1; }
done
echo "package check: ${zip##*/} holds the exe (icon, version, manifest), the read-me and the licences"

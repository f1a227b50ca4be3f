#!/bin/sh
# Checks the Debian package as a distribution would: lintian --pedantic on the .changes and on the source
# package (no error, no warning),
# hardening-check on the game, blhc on the build log, the AppStream metainfo validated, and a second build at
# another path, with another umask and clock, that must give the same .deb bytes (diffoscope shows how they
# differ when they do). Usage: tools/deb-check.sh [DIST]: DIST holds a first build made by tools/deb-build.sh
# (as `make dist` leaves it); without it, the first build is made here too.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
sh "$repo/tools/install.sh" --for deb-check

version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
arch=${NUMERIAD_HOST_ARCH:-$(dpkg-architecture -q DEB_HOST_ARCH)} # a cross-built package's (tools/deb-build.sh)
name=numeriad_${version}_$arch
work=$(mktemp -d /tmp/numeriad-deb-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
started=$(date +%s)
step() { echo "deb check: $1 ($(($(date +%s) - started)) s)"; }

first=${1:-}
if [ -z "$first" ] || [ ! -f "$first/$name.changes" ] || [ ! -f "$first/$name.build" ]; then
  first=$work/first
  sh "$repo/tools/deb-build.sh" "$first" "$work/a"
  step "built the package"
fi
first=$(cd "$first" && pwd)

# Lintian on everything the build made; its pedantic, informational and experimental tags are shown, not fatal.
lintian --pedantic --info --display-experimental --fail-on error,warning "$first/$name.changes"
step "lintian on the binary packages: no error, no warning"

# The source package, as dpkg-source makes it from the files a clean clone has (as tools/deb-build.sh
# copies them), through lintian the same way.
src=$work/source/numeriad-$version
mkdir -p "$src"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' list |
     tar --null -T - -cf -) | tar -x -C "$src"
else
  (cd "$repo" && tar --exclude='./build*' --exclude=./dist --exclude=./web/node_modules --exclude=./.git -cf - .) |
    tar -x -C "$src"
fi
(cd "$work/source" && dpkg-source --build "numeriad-$version" >/dev/null)
lintian --pedantic --info --display-experimental --fail-on error,warning "$work/source/numeriad_$version.dsc"
step "lintian on the source package: no error, no warning"

mkdir "$work/root"
dpkg-deb -x "$first/$name.deb" "$work/root"
# The startup files of an older C library carry no CET marking, and the linker then marks no program as
# protected: indirect-branch protection is checked only where the toolchain can give it.
skip=""
cxx=g++ # a cross-built package's compiler is the architecture's
if [ -n "${NUMERIAD_HOST_ARCH:-}" ]; then cxx=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)-g++; fi
if ! readelf -n "$($cxx -print-file-name=Scrt1.o)" 2>/dev/null | grep -q 'x86 feature:.*IBT'; then
  skip=--nocfprotection
  echo "deb check: this C library's startup files have no CET marking: control flow integrity is not checked"
fi
# Branch protection (BTI and PAC) exists only on arm64; trixie's hardening-check asks for it everywhere.
report=$(hardening-check $skip "$work/root/usr/games/numeriad") || true
printf '%s\n' "$report"
missing=$(printf '%s\n' "$report" | grep ': no' | grep -v '(ignored)$' || true)
if [ "$arch" != arm64 ]; then missing=$(printf '%s\n' "$missing" | grep -v '^ *Branch Protection:' || true); fi
if [ -n "$missing" ]; then
  echo "deb check: hardening-check finds a protection missing" >&2
  exit 1
fi
step "hardening-check: every protection the toolchain has"

blhc --all "$first/$name.build"
step "blhc: every compile and link line has Debian's flags"

# The metainfo as appstreamcli checks it most strictly (without the network): no error and no warning. Its
# notes are shown: bookworm's AppStream 0.16 does not know the <developer> block that 1.0 asks for.
valid=yes
metainfo=$(appstreamcli validate --pedantic --no-net "$work/root/usr/share/metainfo/"*.metainfo.xml 2>&1) || valid=no
printf '%s\n' "$metainfo"
if [ $valid = no ] || printf '%s\n' "$metainfo" | grep -qE '^[[:space:]]*[EW]: '; then
  echo "deb check: appstreamcli finds the metainfo invalid" >&2
  exit 1
fi
step "appstreamcli --pedantic: the metainfo has no error and no warning"

# The second build: another, longer path, another umask, the clock two days on, without the tests. Only the
# clock is moved: files keep their true times (NO_FAKE_STAT), or Ninja would find its manifest older than the
# files it was made from and regenerate it forever.
(umask 002 && DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" NO_FAKE_STAT=1 \
  faketime -f +2d sh "$repo/tools/deb-build.sh" "$work/second" "$work/elsewhere/at/another/depth")
step "built it again elsewhere"
same=yes
for deb in "$name.deb" "numeriad-dbgsym_${version}_$arch.deb"; do
  if ! cmp -s "$first/$deb" "$work/second/$deb"; then
    same=no
    echo "deb check: $deb differs between the two builds" >&2
  fi
done
if [ $same = no ]; then
  sh "$repo/tools/install.sh" --for deb-diff
  diffoscope --text - "$first/$name.deb" "$work/second/$name.deb" >&2 || true
  exit 1
fi
sha256sum "$first/$name.deb"
step "reproducible: both builds give the same bytes"

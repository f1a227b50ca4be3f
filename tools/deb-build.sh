#!/bin/sh
# Builds the Debian package from a clean copy of the source tree, as `dpkg-buildpackage -us -uc -b` does from a
# clean clone, in WORK_DIR/numeriad-VERSION; the .deb, .changes and .buildinfo land in OUT_DIR, with the
# build's log beside them as numeriad_VERSION_ARCH.build (for blhc). Installs the build dependencies first.
# With NUMERIAD_HOST_ARCH set (arm64, armhf), the package is cross-built for that architecture
# (dpkg-buildpackage -a, with the cross and nocheck profiles: its tests run under qemu-user in `make ports`);
# tools/deb-ports.sh installs what that needs.
# Usage: tools/deb-build.sh OUT_DIR [WORK_DIR]   (the environment, DEB_BUILD_OPTIONS included, goes through)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$1
work=${2:-}
cross=""
if [ -n "${NUMERIAD_HOST_ARCH:-}" ]; then
  cross="-a $NUMERIAD_HOST_ARCH -Pcross,nocheck"
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
else
  sh "$repo/tools/install.sh" --for deb
fi

version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
arch=${NUMERIAD_HOST_ARCH:-$(dpkg-architecture -q DEB_HOST_ARCH)}
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/numeriad-deb.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
rm -rf "$work/numeriad-$version"
mkdir -p "$work/numeriad-$version" "$out"
src=$work/numeriad-$version

# The files a clean clone has: the committed ones and those git would commit (not build output), or, outside
# git, the tree without its build directories.
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' list |
     tar --null -T - -cf -) | tar -x -C "$src"
else
  (cd "$repo" && tar --exclude='./build*' --exclude=./dist --exclude=./web/node_modules --exclude=./.git -cf - .) |
    tar -x -C "$src"
fi

# As many compile jobs as JOBS says (CI and the Makefile share the machine), unless the caller chose.
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${JOBS:-$(nproc 2>/dev/null || echo 2)}" ;;
esac
export DEB_BUILD_OPTIONS

log=$out/numeriad_${version}_$arch.build
echo "numeriad: dpkg-buildpackage -us -uc -b${cross:+ $cross} in $src (log: $log)"
# shellcheck disable=SC2086
if ! (cd "$src" && dpkg-buildpackage -us -uc -b $cross) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "numeriad: dpkg-buildpackage failed; the whole log is $log" >&2
  exit 1
fi
# The game, its debug symbols, and the .changes and .buildinfo that list them.
for f in "$work"/numeriad_"$version"_"$arch".deb "$work"/numeriad-dbgsym_"$version"_"$arch".deb \
         "$work"/numeriad_"$version"_"$arch".changes "$work"/numeriad_"$version"_"$arch".buildinfo; do
  mv "$f" "$out/"
done
rm -rf "$src"

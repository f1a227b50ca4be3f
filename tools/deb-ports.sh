#!/bin/sh
# Cross-builds the Debian package for other architectures the Debian way, from a clean copy of the tree as
# `make deb` does: dpkg-buildpackage -a ARCH with crossbuild-essential-ARCH and the cross and nocheck profiles
# (the same sources' tests run under qemu-user in `make ports`), then checks each one as tools/deb-check.sh
# checks the native package: lintian, hardening, blhc, the metainfo, and a second build elsewhere that must
# give the same bytes. dpkg-shlibdeps needs the architecture's own libc6 and libstdc++6, so the architecture is
# added to dpkg's foreign ones first (never i386: with it wine looks for wine32 and the Windows tests change).
# Where NATIVE names the native game (make deb-ports gives build/numeriad) and qemu-user is installed, the
# packaged game also plays three lost games and --version under qemu with the native game's bytes.
# Into OUT_DIR: the .deb, its debug symbols, .changes, .buildinfo and build log of each, and SHA256SUMS.
# Usage: tools/deb-ports.sh OUT_DIR ARCH...   (arm64 and armhf are the ones Debian 12's archive serves here)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo=sudo; fi
for arch in "$@"; do
  case $arch in
    arm64 | armhf) ;;
    *) echo "deb-ports: $arch is not packaged here: arm64 and armhf are (make ports builds the others)" >&2; exit 1 ;;
  esac
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "deb-ports: adding $arch to dpkg's architectures"
    $sudo dpkg --add-architecture "$arch"
  fi
done
sh "$repo/tools/install.sh" --for deb-ports $(for arch in "$@"; do echo "deb-ports-$arch"; done)
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
for arch in "$@"; do
  rm -f "$out"/numeriad*_"$version"_"$arch".*
  started=$(date +%s)
  NUMERIAD_HOST_ARCH=$arch sh "$repo/tools/deb-build.sh" "$out"
  echo "deb-ports: $arch built in $(($(date +%s) - started)) s"
  NUMERIAD_HOST_ARCH=$arch sh "$repo/tools/deb-check.sh" "$out"
  triplet=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)
  qemu_arch=$(sed -n 's/^set(NUMERIAD_QEMU_ARCH \(.*\))$/\1/p' "$repo/cmake/linux-$arch.cmake")
  qemu=$(command -v "qemu-$qemu_arch" || command -v "qemu-$qemu_arch-static" || true)
  faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
  if [ -n "${NATIVE:-}" ] && [ -n "$qemu" ] && [ -n "$faketime_lib" ]; then
    root=$(mktemp -d)
    dpkg-deb -x "$out/numeriad_${version}_$arch.deb" "$root"
    input=$root/input
    for answer in -1 5 12345678901; do
      n=0; while [ $n -lt 15 ]; do echo; n=$((n + 1)); done
      echo 1; n=0; while [ $n -lt 7 ]; do echo; n=$((n + 1)); done
      printf '%s\n\n\n' "$answer"
    done >"$input"
    played() { LD_PRELOAD=$faketime_lib FAKETIME="2033-05-18 03:33:20" QEMU_UNSET_ENV=LD_PRELOAD "$@" <"$input"; "$@" --version; }
    if ! played "$NATIVE" >"$root/want" 2>&1 ||
       ! played "$qemu" -L "/usr/$triplet" -E LD_LIBRARY_PATH="/usr/$triplet/lib" "$root/usr/games/numeriad" >"$root/got" 2>&1 ||
       ! cmp -s "$root/want" "$root/got"; then
      echo "deb-ports: the packaged $arch game does not play as the native one (see $root)" >&2
      exit 1
    fi
    rm -rf "$root"
    echo "deb-ports: the packaged $arch game plays three lost games and --version with the native bytes"
  fi
done
cd "$out" && sha256sum numeriad_*.deb >SHA256SUMS && cat SHA256SUMS

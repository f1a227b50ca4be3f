#!/bin/sh
# Checks the committed tree from a bare Debian root of SUITE (bookworm when not given): a minbase debootstrap
# with this machine's apt sources (their suite names changed to SUITE's), cached, and a clean copy of the
# tree. Every mode first plays a piped game through ./play.sh. Then:
#   (none)     ctest without GoogleTest must say what is missing, then ./test.sh runs every test;
#   play       nothing more;
#   dist       as (none), then `make dist` and tools/deb-check.sh;
#   deb        the ctest check without GoogleTest, then the source package built as a distribution builds it:
#              by an unprivileged user, in the root with only build-essential, fakeroot, dpkg-dev and the
#              Build-Depends added, no /dev/shm mounted, the tests run in parallel (JOBS); the .deb then
#              installed, its autopkgtest run by autopkgtest, and tools/autopkgtest-mutants.sh;
#   deb-check  that build, autopkgtest and mutants check, then tools/deb-check.sh on that build (lintian of
#              SUITE, hardening, blhc, AppStream, a second build that must give the same bytes);
#   release    deb-check, then ./test.sh: every test, the browser's included, set up by the README's command.
# Needs root and chroot. Each step says how long it took.
# Usage: tools/bare-root-check.sh [SUITE [play|dist|deb|deb-check|release]]
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
suite=${1:-bookworm}
with_dist=${2:-}
mirror=http://deb.debian.org/debian
sources=/etc/apt/sources.list.d/debian.sources
cache_dir=/var/cache/numeriad-ci
limit=${BARE_ROOT_SECONDS:-3600}
jobs=${JOBS:-2}

skip() {
  echo "bare-root check ($suite) skipped: $*"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "it needs root (debootstrap and chroot)"
command -v chroot >/dev/null 2>&1 || skip "no chroot command here"
sh "$repo/tools/install.sh" --for bare-root

# This machine's apt sources when it is a Debian one (its own suite renamed), else Debian's own mirror.
host_suite=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
if [ -r "$sources" ] && [ -n "$host_suite" ]; then
  sources_text=$(sed "s/\b$host_suite\b/$suite/g" "$sources")
else
  sources_text=$(printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
    "$mirror" "$suite" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg)
fi

started=$(date +%s)
root=$(mktemp -d /var/tmp/numeriad-bare.XXXXXX)
output=$(mktemp)
mounted=""

# Unmounts what was mounted, newest first, and deletes the root only once nothing is mounted inside it.
cleanup() {
  status=$?
  trap - EXIT INT TERM HUP
  # What still runs inside the root (after a signal) would keep its mounts busy.
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then kill -KILL "${p#/proc/}" 2>/dev/null || true; fi
  done
  rm -f "$output"
  for m in $mounted; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  if grep -q " $root/" /proc/mounts; then
    echo "bare-root check ($suite): mounts are left under $root; not deleting it" >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Mounting (for /proc and /dev inside the root) is what a container without the capability refuses.
mkdir "$root/probe"
if ! mount -t tmpfs probe "$root/probe" 2>/dev/null; then
  rmdir "$root/probe"
  skip "mounting is not allowed here, so a chroot cannot get /proc and /dev"
fi
umount "$root/probe"
rmdir "$root/probe"

mount_in() { # type-or-bind source target
  mkdir -p "$root$3"
  if [ "$1" = bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3"; fi
  mounted="$root$3 $mounted"
}

# The root is cached as a tarball, made afresh each day or when the machine's apt sources change.
key=$(date -u +%Y-%m-%d)-$(printf '%s\n' "$sources_text" | sha256sum | cut -c1-12)
tarball=$cache_dir/$suite-minbase-$key.tar
if [ -s "$tarball" ]; then
  echo "bare-root check ($suite): unpacking the cached root $tarball"
  tar -x -f "$tarball" -C "$root"
else
  echo "bare-root check ($suite): debootstrap --variant=minbase $suite (cached afterwards in $cache_dir)"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
    tail -n 30 "$root.log" >&2
    rm -f "$root.log"
    exit 1
  }
  rm -f "$root.log"
  rm -f "$root/etc/apt/sources.list"
  printf '%s\n' "$sources_text" >"$root/etc/apt/sources.list.d/debian.sources"
  apt_clean="$root/var/cache/apt/archives"
  find "$apt_clean" -name '*.deb' -delete
  mkdir -p "$cache_dir"
  rm -f "$cache_dir/$suite-minbase-"*.tar
  tar -c -f "$tarball.part" -C "$root" . && mv "$tarball.part" "$tarball"
fi
# Its / as a system's is, open to every user (the package is built by one), whatever mktemp and the
# cached tarball made it.
chmod 755 "$root"
echo "bare-root check ($suite): root ready after $(($(date +%s) - started)) s"

cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The certificates this machine trusts, as it trusts them for its own downloads: where the npm registry is
# reached through a proxy with its own authority, a bare root would refuse it otherwise.
host_ca=${NODE_EXTRA_CA_CERTS:-/etc/ssl/certs/ca-certificates.crt}
root_ca=
if [ -r "$host_ca" ]; then
  cp "$host_ca" "$root/etc/numeriad-host-ca.crt"
  root_ca=NODE_EXTRA_CA_CERTS=/etc/numeriad-host-ca.crt
fi
# proc for the end-to-end tests (they watch the game's system calls), pseudo-terminals, and a /dev/shm
# that a browser run as root needs (the package's build goes without, as a bare build root has none).
mount_in proc proc /proc
mount_in bind /sys /sys
mount_in bind /dev /dev
mount_in bind /dev/pts /dev/pts
shm() { mount_in tmpfs shm /dev/shm; }
case $with_dist in deb | deb-check) ;; *) shm ;; esac

# The committed tree, as a clean clone has it.
echo "bare-root check ($suite): the committed tree at $(git -C "$repo" rev-parse --short HEAD) (uncommitted changes are not in it)"
mkdir -p "$root/root/numeriad"
git -C "$repo" archive --format=tar HEAD | tar -x -C "$root/root/numeriad"

# Runs a command in the root's copy of the tree, its output in $output. In the background, so that a signal
# reaches the traps above at once rather than after the command.
in_root() {
  timeout "$limit" chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 JOBS="$jobs" $root_ca \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh -c "cd /root/numeriad && $1" \
    >"$output" 2>&1 &
  wait $!
}

# Says how long a step took, from $step.
took() { echo "bare-root check ($suite): $1 in $(($(date +%s) - step)) s"; }
failed() { # status what
  tail -n 60 "$output" >&2
  echo "bare-root check ($suite): $2 failed (status $1)" >&2
  exit "$1"
}

# The source package as sbuild or pbuilder build it: the tree of the committed source as the user
# "builder" owns it, build-essential, fakeroot and dpkg-dev installed, then the Build-Depends by apt's
# build-dep, and dpkg-buildpackage run by that user.
deb_build() {
  version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$repo/debian/changelog")
  tree=/home/builder/numeriad-$version
  step=$(date +%s)
  in_root "useradd --create-home --user-group builder && mkdir $tree && cp -a . $tree/ && rm -rf $tree/build-play $tree/build &&
    chown -R builder:builder $tree && sh tools/install.sh --for deb-root &&
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends $tree >/dev/null" ||
    failed $? "installing the Build-Depends"
  took "build-essential, fakeroot, dpkg-dev and the Build-Depends installed"
  ids=$(chroot "$root" sh -c 'echo "$(id -u builder):$(id -g builder)"')
  step=$(date +%s)
  timeout "$limit" chroot --userspec="$ids" "$root" /usr/bin/env -i HOME=/home/builder LANG=C.UTF-8 \
    DEB_BUILD_OPTIONS="parallel=$jobs" PATH=/usr/local/bin:/usr/bin:/bin \
    sh -c "cd $tree && dpkg-buildpackage -us -uc -b" >"$output" 2>&1 &
  wait $! || failed $? "dpkg-buildpackage -us -uc -b as the user builder"
  grep -E '^\s*cd obj-.* ctest |tests passed|tests failed|Total Test time' "$output" || true
  took "dpkg-buildpackage -us -uc -b, with the tests, as the user builder"
  arch=$(chroot "$root" dpkg-architecture -q DEB_HOST_ARCH)
  cp "$output" "$root/home/builder/numeriad_${version}_$arch.build"

  step=$(date +%s)
  in_root "sh tools/install.sh --for autopkgtest && autopkgtest -B /home/builder/numeriad_${version}_$arch.deb $tree -- null" ||
    failed $? "the autopkgtest"
  grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)' "$output" || true
  took "the autopkgtest on the installed package"
  step=$(date +%s)
  in_root "sh tools/autopkgtest-mutants.sh" || failed $? "the autopkgtest against broken games"
  grep '^mutants:' "$output" || true
  took "the autopkgtest failed for every broken game"

  if [ "$with_dist" = deb-check ]; then
    step=$(date +%s)
    shm
    in_root "sh tools/deb-check.sh /home/builder" || failed $? "the deb check"
    grep -E '^deb check: | (yes|no|unknown)' "$output" || true
    took "the deb check of that build"
  fi
}

# build/ configured and built before GoogleTest is there: ctest must say what is missing, and ./test.sh must
# configure build/ afresh once it has installed GoogleTest.
without_googletest() {
  step=$(date +%s)
  in_root 'sh tools/configure.sh build >/dev/null 2>&1 && cmake --build build >/dev/null &&
    { ctest --test-dir build --output-on-failure; echo "ctest status $?"; }' || true
  missing=$(cat "$output")
  case $missing in
    *"ctest status 0") failed_clearly=no ;;
    *"the tests need GoogleTest"*) failed_clearly=yes ;;
    *) failed_clearly=no ;;
  esac
  if [ $failed_clearly = no ]; then
    echo "bare-root check ($suite): without GoogleTest, ctest did not fail saying what is missing:" >&2
    printf '%s\n' "$missing" | tail -n 10 >&2
    exit 1
  fi
  took "without GoogleTest, ctest failed saying what is missing"
}

# A game over a pipe: fifteen Enters through the prologue, then 0 at the start prompt.
game_input='\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n0\n'
step=$(date +%s)
in_root "printf '$game_input' | ./play.sh" || {
  echo "bare-root check ($suite): ./play.sh failed (status $?)" >&2
  tail -n 30 "$output" >&2
  exit 1
}
prompt=$(printf '계속하시겠습니까..?!\n예...1 아니요...0')
case $(cat "$output") in
  *"$prompt") ;;
  *)
    echo "bare-root check ($suite): ./play.sh did not end at the start prompt; its last lines:" >&2
    tail -n 10 "$output" >&2
    exit 1
    ;;
esac
echo "bare-root check ($suite): ./play.sh installed, built and played in $(($(date +%s) - step)) s"
if [ "$with_dist" = play ]; then
  echo "bare-root check ($suite): passed in $(($(date +%s) - started)) s"
  exit 0
fi
passed() {
  echo "bare-root check ($suite): passed in $(($(date +%s) - started)) s"
  exit 0
}
case $with_dist in
  deb) without_googletest; deb_build; passed ;;
  deb-check) deb_build; passed ;;
  release) with_dist=deb-check; deb_build ;; # then ./test.sh, with what the build installed already there
  *) without_googletest ;;
esac

step=$(date +%s)
in_root ./test.sh || {
  status=$?
  cat "$output"
  echo "bare-root check ($suite): ./test.sh failed (status $status)" >&2
  exit "$status"
}
grep -E '^numeriad: |tests passed|tests failed' "$output" || true
echo "bare-root check ($suite): ./test.sh installed, built and passed in $(($(date +%s) - step)) s"

if [ "$with_dist" = dist ]; then
  step=$(date +%s)
  in_root 'DEB_BUILD_OPTIONS=nocheck make dist && ls dist && sh tools/deb-check.sh dist' || {
    status=$?
    tail -n 40 "$output"
    echo "bare-root check ($suite): make dist failed (status $status)" >&2
    exit "$status"
  }
  grep -E '^numeriad: |\.(deb|zip)$|^deb check: | (yes|no|unknown)' "$output" || true
  echo "bare-root check ($suite): make dist and the deb check installed, built, packed and passed in $(($(date +%s) - step)) s"
fi
echo "bare-root check ($suite): passed in $(($(date +%s) - started)) s"

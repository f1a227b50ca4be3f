#!/bin/sh
# Writes the release's source tarball, OUT_DIR/numeriad-VERSION.tar.gz, unpacking to numeriad-VERSION/: the
# files a clean clone has (the committed ones and those git would commit; outside git, the tree without its
# build output), and a SOURCE_DATE_EPOCH file that dates the builds made from it. The same bytes from any
# path, clock or umask: the entries in name order, each dated EPOCH, owned by 0:0, their modes rw-r--r-- or
# rwxr-xr-x, gzip without a name or time.
# Usage: tools/source-tarball.sh OUT_DIR EPOCH
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$1
epoch=$2
version=$(cat "$repo/VERSION")
name=numeriad-$version
work=$(mktemp -d /tmp/numeriad-tarball.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/$name"

if [ "$(git -C "$repo" rev-parse --show-toplevel 2>/dev/null)" = "$repo" ]; then
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 sh -c 'for f; do [ -f "$f" ] && [ "$f" != SOURCE_DATE_EPOCH ] && printf "%s\0" "$f"; done' list |
     tar --null -T - -cf -) | tar -x -C "$work/$name"
else
  (cd "$repo" && find . \( -path './build*' -o -path ./dist -o -path ./.git -o -path ./web/node_modules \
       -o -name __pycache__ \) -prune -o -type f ! -name '*.pyc' ! -path ./SOURCE_DATE_EPOCH -print0 |
     tar --null -T - -cf -) | tar -x -C "$work/$name"
fi
echo "$epoch" >"$work/$name/SOURCE_DATE_EPOCH"

mkdir -p "$out"
tar -C "$work" --sort=name --format=gnu --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u+rw,go+r,go-w,a+X' -cf - "$name" | gzip -9n >"$out/$name.tar.gz.part"
mv "$out/$name.tar.gz.part" "$out/$name.tar.gz"

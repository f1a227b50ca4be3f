#!/bin/sh
# Prints the time the release files are dated with (seconds since 1970): SOURCE_DATE_EPOCH when it is set;
# else, in a source tarball, the one its SOURCE_DATE_EPOCH file keeps; else the last commit's time; else (a
# tree without its history) the date of debian/changelog's newest entry. The same source thus gives the same
# zip and tarball, built from a clone or from the tarball.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
valid() { case $1 in '' | *[!0-9]*) return 1 ;; esac; }
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  valid "$SOURCE_DATE_EPOCH" || { echo "SOURCE_DATE_EPOCH is not a number of seconds: $SOURCE_DATE_EPOCH" >&2; exit 1; }
  echo "$SOURCE_DATE_EPOCH"
elif [ -f "$repo/SOURCE_DATE_EPOCH" ]; then
  epoch=$(cat "$repo/SOURCE_DATE_EPOCH")
  valid "$epoch" || { echo "$repo/SOURCE_DATE_EPOCH holds no number of seconds" >&2; exit 1; }
  echo "$epoch"
elif [ "$(git -C "$repo" rev-parse --show-toplevel 2>/dev/null)" = "$repo" ]; then
  git -C "$repo" log -1 --format=%ct
else
  # A copy of the tree without its history (git archive, a copied folder): the date of debian/changelog's
  # newest entry, as dpkg-buildpackage dates the .deb.
  stamp=$(sed -n 's/^ -- .*>  //p' "$repo/debian/changelog" | head -n 1)
  epoch=$(date -d "$stamp" +%s 2>/dev/null) || epoch=""
  valid "$epoch" || { echo "numeriad: no date for the release files: no SOURCE_DATE_EPOCH, no git history, no date in debian/changelog" >&2; exit 1; }
  echo "$epoch"
fi

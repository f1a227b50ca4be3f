#!/bin/sh
# Holds the release files in DIST (as `make dist` leaves them) to what they promise, without root:
# - SHA256SUMS lists what a player takes, each once: the .deb (not its debug symbols), the Windows installer
#   and zip, and the source tarball, and their sums are right;
# - the tarball unpacks to numeriad-VERSION/ with no .git and no build output, every entry dated alike and
#   owned by 0:0, with the SOURCE_DATE_EPOCH file that dates the builds made from it;
# - from the tarball unpacked elsewhere (a deeper path, umask 002, no .git, no SOURCE_DATE_EPOCH in the
#   environment), the clock two days on: the tarball made again, and numeriad.exe and the zip built again,
#   are the same bytes as DIST's; ./play.sh there plays to the start prompt;
# - the exe's version resource says VERSION's version;
# - the zip: its entries in name order, dated and moded alike, its text files' lines ending in CR LF, every
#   licence file a text in it names present, and every library the linker took into the exe named in
#   THIRD-PARTY-NOTICES.txt.
# Usage: tools/dist-check.sh [DIST]
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-dist}" && pwd)
sh "$repo/tools/install.sh" --for dist-check
version=$(cat "$repo/VERSION")
name=numeriad-$version
tarball=$dist/$name.tar.gz
zip=$dist/$name-windows.zip
started=$(date +%s)
step() { echo "dist check: $1 ($(($(date +%s) - started)) s)"; }
fail() { echo "dist check: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/numeriad-dist-check.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# The sums: exactly the player's files.
[ -f "$dist/SHA256SUMS" ] || fail "$dist has no SHA256SUMS"
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | sort | tr '\n' ' ')
wanted=$(cd "$dist" && ls numeriad_*.deb "$name-windows.msi" "$name-windows.zip" "$name.tar.gz" | grep -v -e '-dbgsym_' | sort | tr '\n' ' ')
[ "$listed" = "$wanted" ] || fail "SHA256SUMS lists $listed; a player takes $wanted"
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "a sum in SHA256SUMS is wrong"
step "SHA256SUMS covers $wanted"

# The tarball's entries.
TZ=UTC tar --full-time -tvzf "$tarball" >"$work/listing"
epoch=$(tar -xOzf "$tarball" "$name/SOURCE_DATE_EPOCH") || fail "the tarball has no $name/SOURCE_DATE_EPOCH"
when=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
awk -v top="$name/" -v when="$when" '
  index($6, top) != 1 { print "outside " top ": " $6; bad = 1 }
  $2 != "0/0" { print "not owned by 0:0: " $6; bad = 1 }
  $4 " " $5 != when { print "dated " $4 " " $5 ", not " when ": " $6; bad = 1 }
  $6 ~ /(^|\/)(\.git|build[^\/]*|dist|node_modules|__pycache__)\/|\.(pyc|o|obj|a)$/ { print "build output or git: " $6; bad = 1 }
  END { exit bad }' "$work/listing" >&2 || fail "the tarball holds what it should not"
for f in VERSION CMakeLists.txt play.sh test.sh LICENSE README.md debian/changelog; do
  grep -q " $name/$f\$" "$work/listing" || fail "the tarball has no $f"
done
step "the tarball unpacks to $name/, $(grep -c . "$work/listing") entries dated $when UTC, no .git, no build output"

# Elsewhere, later, under another umask, from the tarball alone.
tree=$work/somewhere/much/deeper/$name
mkdir -p "$work/somewhere/much/deeper" "$work/again"
(umask 002 && tar -xzf "$tarball" -C "$work/somewhere/much/deeper")
again() { # command...: in the unpacked tree, with the clock two days on and no date from the environment
  (cd "$tree" && umask 002 && env -u SOURCE_DATE_EPOCH NO_FAKE_STAT=1 faketime -f +2d "$@")
}
again sh tools/source-tarball.sh "$work/again" "$(again sh tools/source-date-epoch.sh)"
cmp "$tarball" "$work/again/$name.tar.gz" || fail "the tarball made again from the unpacked tarball differs"
step "the tarball made again from itself, elsewhere and later: the same bytes"

windows=$work/windows
again sh tools/configure.sh "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DNUMERIAD_TESTS=OFF >"$work/build.log" 2>&1 &&
  again cmake --build "$windows" -j "${JOBS:-2}" --target numeriad >>"$work/build.log" 2>&1 &&
  again make --no-print-directory -s windows-zip WINDOWS_BUILD="$windows" DIST="$work/again" >>"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; fail "the Windows build from the unpacked tarball failed"; }
python3 - "$zip" "$work/again/$name-windows.zip" "$windows/stage/numeriad.exe" <<'PY' || fail "the Windows files differ between the two builds"
import sys, zipfile
first, second, exe = sys.argv[1:]
with zipfile.ZipFile(first) as z:
    inside = [n for n in z.namelist() if n.endswith("/numeriad.exe")]
    same_exe = len(inside) == 1 and z.read(inside[0]) == open(exe, "rb").read()
if not same_exe:
    print("numeriad.exe differs", file=sys.stderr)
if open(first, "rb").read() != open(second, "rb").read():
    print("the zip differs", file=sys.stderr)
    sys.exit(1)
sys.exit(0 if same_exe else 1)
PY
step "numeriad.exe and the zip built again from the unpacked tarball, elsewhere and later: the same bytes"

# The exe's version resource says the version VERSION states.
versions=$(wrestool -x --raw --type=16 "$windows/stage/numeriad.exe" | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16-le", "replace")
print(" ".join(sorted(set(re.findall(r"(?:File|Product)Version\x00+([0-9.]+)", text)))))')
[ "$versions" = "$version" ] || fail "numeriad.exe's version resource says ${versions:-nothing}, VERSION says $version"

# The zip's entries, texts and licences; the libraries in the exe, from the linker's map.
python3 - "$zip" "$name-windows" "$epoch" "$windows/numeriad.map" <<'PY' || fail "the zip is not as it should be"
import re, sys, time, zipfile
path, folder, epoch, link_map = sys.argv[1:]
problems = []
stamp = time.gmtime(int(epoch))[:6]
stamp = stamp[:5] + (stamp[5] // 2 * 2,)  # a zip keeps time to two seconds
with zipfile.ZipFile(path) as z:
    infos = z.infolist()
    names = [i.filename for i in infos]
    if names != sorted(names):
        problems.append("the entries are not in name order")
    texts = {}
    for i in infos:
        mode = i.external_attr >> 16
        want = 0o40755 if i.is_dir() else 0o100755 if i.filename.endswith(".exe") else 0o100644
        if not i.filename.startswith(folder + "/"):
            problems.append(f"{i.filename}: outside {folder}/")
        if mode != want or i.date_time != stamp:
            problems.append(f"{i.filename}: mode {oct(mode)} dated {i.date_time}, not {oct(want)} at {stamp}")
        if i.filename.endswith(".txt"):
            texts[i.filename[len(folder) + 1:]] = z.read(i).decode("utf-8-sig")
for name, text in sorted(texts.items()):
    if text.count("\n") != text.count("\r\n") or not text.endswith("\r\n"):
        problems.append(f"{name}: not every line ends with CR LF")
    if "/usr/share/common-licenses" in text:
        problems.append(f"{name}: points to /usr/share/common-licenses, which Windows does not have")
    for named in re.findall(r"(?:LICENSE|THIRD-PARTY-NOTICES)\.txt|licenses[/\\][\w.+-]+\.txt", text):
        if named.replace("\\", "/") not in texts:
            problems.append(f"{name} names {named}, which is not in the zip")
for needed in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
    if needed not in texts:
        problems.append(f"no {needed}")
# "Archive member included to satisfy reference by file (symbol)": one archive(member) a line.
notices = texts.get("THIRD-PARTY-NOTICES.txt", "")
linked = set()
with open(link_map) as f:
    listing = f.read().split("\nArchive member included", 1)[-1].split("\nDiscarded input sections", 1)[0]
for archive in re.findall(r"^(\S+\.a)\(", listing, re.M):
    linked.add(archive.rsplit("/", 1)[-1][:-2])
linked.discard("libnumeriad_game")
if not linked:
    problems.append(f"{link_map}: no archive member listed")
for library in sorted(linked):
    if not re.search(rf"(?<![\w+-]){re.escape(library)}(?![\w+-])", notices):
        problems.append(f"numeriad.exe carries {library}, which THIRD-PARTY-NOTICES.txt does not name")
for problem in problems:
    print(problem, file=sys.stderr)
print("the exe carries " + ", ".join(sorted(linked)))
sys.exit(1 if problems else 0)
PY
step "the zip: entries in order, dated and moded alike, CR LF texts, every licence named in it, every linked library noticed"

# The README's first command, inside the unpacked tarball: a game over a pipe to the start prompt.
output=$(printf '\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n0\n' | again env PLAY_BUILD="$work/play" ./play.sh 2>&1) ||
  { printf '%s\n' "$output" | tail -n 20 >&2; fail "./play.sh failed in the unpacked tarball"; }
case $output in
  *"$(printf '계속하시겠습니까..?!\n예...1 아니요...0')") ;;
  *) printf '%s\n' "$output" | tail -n 10 >&2; fail "./play.sh in the unpacked tarball did not end at the start prompt" ;;
esac
step "./play.sh in the unpacked tarball builds and plays to the start prompt"

#!/usr/bin/env bash
# The Windows installer under wine, in the wine prefix tests/windows.sh has started (WINEPREFIX): installed
# quietly, the installed exe plays a piped game with the Linux build's bytes, the Start-menu shortcut and
# the entry in the list of installed programs are there, made again a day later it has the same bytes, a
# higher version replaces it in place, an older one is refused, and the uninstall leaves nothing behind.
#   tests/windows_msi.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
windows_build=$1
linux_build=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:?tests/windows_msi.sh runs in the wine prefix of tests/windows.sh}"
# msiexec and the game are 64-bit: wine64 starts them (the wine wrapper would look for wine32 first).
wine=$(command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || command -v wine)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
msi=$windows_build/msi/numeriad-$version-windows.msi
name="누메리아드 Numeriad"
# A higher version: the same files, made by packaging/msi.cmake with the patch number raised.
next=$(awk -F. '{ print $1 "." $2 "." $3 + 1 }' <<<"$version")
work=$(mktemp -d)
trap 'rm -rf "$work" "$windows_build/msi/work-$next"' EXIT
failed=0
fail() {
  echo "windows_msi: $*"
  failed=1
}

program_dir=$WINEPREFIX/drive_c/Program\ Files/Numeriad
# The entries of the list of installed programs that are the game's, as "version|publisher" lines, from the
# registry exported as UTF-16 (reg query writes the console's code page, without Hangul).
arp_entries() {
  rm -f "$work/uninstall.reg"
  "$wine" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$work/uninstall.reg" /y \
    >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$work/uninstall.reg" | tr -d '\r' | awk -v name="$name" '
    /^\[/ { if (mine) print version "|" publisher; mine = 0; version = ""; publisher = "" }
    $0 == "\"DisplayName\"=\"" name "\"" { mine = 1 }
    /^"DisplayVersion"=/ { version = substr($0, 19, length($0) - 19) }
    /^"Publisher"=/ { publisher = substr($0, 14, length($0) - 14) }
    END { if (mine) print version "|" publisher }'
}
shortcuts() {
  find "$WINEPREFIX/drive_c" -name "$name.lnk"
}
install() {
  "$wine" msiexec /i "$(winepath_of "$1")" /qn </dev/null >/dev/null 2>&1
}
winepath_of() {
  printf 'Z:%s' "$(realpath "$1" | tr / '\\')"
}

# Installed.
install "$msi" || fail "msiexec /i $msi /qn: status $?"
# The zip's files (less its read-me), the licence texts among them.
licences=("$source_dir"/packaging/licenses/*.txt)
[ -f "${licences[0]}" ] || fail "no licence texts in packaging/licenses"
for file in numeriad.exe LICENSE.txt THIRD-PARTY-NOTICES.txt "${licences[@]/#$source_dir\/packaging\//}"; do
  [ -f "$program_dir/$file" ] || fail "Program Files\\Numeriad\\$file is not installed"
done
# The installed exe, started by its Windows path, plays a piped game as the Linux build does.
{ for ((i = 0; i < 15; i++)); do printf '\n'; done; printf '0\n'; } >"$work/enters"
want=$("$linux_build/numeriad" <"$work/enters" | od -An -tx1)
got=$("$wine" 'C:\Program Files\Numeriad\numeriad.exe' <"$work/enters" 2>/dev/null | od -An -tx1)
[ "$want" = "$got" ] || fail "the installed numeriad.exe plays a piped game unlike the Linux build"
# The shortcut, by its name, starts the installed exe and shows the game's icon, which is the build's.
link=$(shortcuts)
if [ -z "$link" ]; then
  fail "no Start-menu shortcut \"$name\""
else
  texts=$(strings -a -el "$link")
  grep -qxF 'C:\Program Files\Numeriad\' <<<"$texts" || fail "the shortcut does not start in Program Files\\Numeriad"
  icon=$(sed -n 's/^.\?\(C:\\windows\\Installer\\{[0-9A-F-]*}\\numeriad\.ico\)$/\1/p' <<<"$texts")
  if [ -z "$icon" ] || ! cmp -s "$("$wine" winepath -u "$icon" 2>/dev/null)" "$windows_build/icon/numeriad.ico"; then
    fail "the shortcut's icon is not the game's numeriad.ico (${icon:-none})"
  fi
  strings -a "$link" | grep -qxF 'C:\Program Files\Numeriad\numeriad.exe' ||
    fail "the shortcut does not start Program Files\\Numeriad\\numeriad.exe"
fi
[ "$(arp_entries)" = "$version|Numeriad developers" ] ||
  fail "installed programs: want one \"$name\" $version by Numeriad developers, have: $(arp_entries | tr '\n' ' ')"
"$wine" reg query 'HKLM\Software\Classes\Installer\Products' /s /v ProductIcon 2>/dev/null | grep -q 'numeriad\.ico' ||
  fail "the installed program has no icon (ProductIcon)"

# The same tree gives the same bytes a day later (the build's own time is in no byte).
# (faketime warns that the script's own faketime runs inside it.)
make_msi() {
  local out
  out=$("$@" -DSOURCE_DIR="$source_dir" -DBUILD_DIR="$windows_build" -P "$source_dir/packaging/msi.cmake" 2>&1) ||
    fail "packaging/msi.cmake: $out"
}
make_msi faketime -f +1d cmake -DVERSION="$version" -DOUTPUT="$work/again.msi"
cmp -s "$msi" "$work/again.msi" || fail "the installer made again a day later differs from $msi"

# The higher version replaces it.
make_msi cmake -DVERSION="$next" -DOUTPUT="$work/next.msi"
install "$work/next.msi" || fail "msiexec /i (version $next) /qn: status $?"
[ "$(arp_entries)" = "$next|Numeriad developers" ] ||
  fail "after the upgrade to $next: installed programs have $(arp_entries | tr '\n' ' ')"
[ -f "$program_dir/numeriad.exe" ] || fail "after the upgrade to $next: no numeriad.exe"
[ "$(shortcuts | wc -l)" = 1 ] || fail "after the upgrade to $next: $(shortcuts | wc -l) shortcuts"
# The older version is refused and changes nothing.
if install "$msi"; then fail "msiexec /i of $version over $next succeeded"; fi
[ "$(arp_entries)" = "$next|Numeriad developers" ] ||
  fail "after the refused downgrade: installed programs have $(arp_entries | tr '\n' ' ')"

# Removed: nothing left in Program Files, the Start menu, the list or the registry.
"$wine" msiexec /x "$(winepath_of "$work/next.msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x /qn: status $?"
[ ! -e "$program_dir" ] || fail "after the uninstall, Program Files\\Numeriad is left: $(find "$program_dir" | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "after the uninstall, the shortcut is left"
[ -z "$(arp_entries)" ] || fail "after the uninstall, the list of installed programs has $(arp_entries | tr '\n' ' ')"
if "$wine" reg query 'HKLM\Software\Numeriad' >/dev/null 2>&1; then fail "after the uninstall, HKLM\\Software\\Numeriad is left"; fi

[ $failed -eq 0 ] && echo "windows_msi: installed, played, upgraded in place to $next, a downgrade refused, removed clean"
exit $failed

#!/bin/sh
# Shows that the package's autopkgtest (debian/tests/whole-games) catches a broken game: with the package
# installed, the real /usr/games/numeriad is diverted aside (dpkg-divert) and each broken game below put
# in its place in turn; the test must pass for the real game and fail for every broken one. The real game
# is put back at the end, however the script ends. Needs root, and the package installed; CI runs it in a
# bare root (tools/bare-root-check.sh), never on a machine of its own.
# Usage: tools/autopkgtest-mutants.sh
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
game=/usr/games/numeriad
real=/usr/games/numeriad.real
test=$repo/debian/tests/whole-games
[ "$(id -u)" -eq 0 ] || { echo "mutants: needs root (dpkg-divert)" >&2; exit 1; }
dpkg-query -W numeriad >/dev/null 2>&1 || { echo "mutants: the numeriad package is not installed" >&2; exit 1; }
log=$(mktemp)

restore() {
  rm -f "$log"
  if [ -e "$real" ]; then
    rm -f "$game"
    dpkg-divert --quiet --local --rename --remove "$game"
  fi
}
trap restore EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

python3 "$test" >"$log" 2>&1 || { cat "$log" >&2; echo "mutants: the test fails for the real game" >&2; exit 1; }
echo "mutants: the test passes for the real game"
dpkg-divert --quiet --local --rename --divert "$real" --add "$game"

# Each broken game: its name, then its body (a shell script; "$real" is the real game).
failed_for=0
total=0
mutant() { # name body
  total=$((total + 1))
  printf '#!/bin/sh\nreal=%s\n%s\n' "$real" "$2" >"$game"
  chmod 755 "$game"
  if python3 "$test" >"$log" 2>&1; then
    echo "mutants: the test PASSES for a game that $1" >&2
  else
    failed_for=$((failed_for + 1))
    echo "mutants: the test fails for a game that $1: $(grep -m1 '^FAILED: ' "$log" | cut -c9-)"
  fi
}

# shellcheck disable=SC2016 # the broken game's own shell expands these
options='case ${1:-} in -*) exec "$real" "$@" ;; esac'
mutant "prints only its first screen" "$options
printf 'PLEASE PRESS ENTER KEY....\\n\\n'"
mutant "leaves out the prologue's first line" "$options
\"\$real\" | sed '/^에필로그\$/d'"
mutant "drops a line of the mercy ending" "$options
\"\$real\" | sed '/^유클리타고라스:그래, 그러자고\\.\$/d'"
mutant "changes a line of the endings" "$options
\"\$real\" | sed 's/^유클리타고라스:잠깐\\.\\.\$/유클리타고라스:잠깐./'"
mutant "ends a game with status 1" "$options
\"\$real\"; exit 1"
mutant "exits 0 whatever happens" "\"\$real\" \"\$@\"; exit 0"
mutant "prints nothing for --version" "case \${1:-} in --version) exit 0 ;; esac
exec \"\$real\" \"\$@\""
mutant "gives another version" "case \${1:-} in --version) echo 'numeriad 0.9' ; exit 0 ;; esac
exec \"\$real\" \"\$@\""
mutant "shows no help" "case \${1:-} in --help) exit 0 ;; esac
exec \"\$real\" \"\$@\""

[ "$failed_for" -eq "$total" ] || { echo "mutants: the test catches $failed_for of $total broken games" >&2; exit 1; }
echo "mutants: the test fails for each of the $total broken games"

#!/usr/bin/env bash
# Times the real binary over many restarts through a pipe and reports its peak memory.
set -euo pipefail
game=$1
games=${2:-20000}
input=$(mktemp)
trap 'rm -f "$input"' EXIT
lost="$(printf '\n%.0s' {1..15})1\n$(printf '\n%.0s' {1..7})-1\n\n\n"
for _ in $(seq "$games"); do printf "$lost"; done > "$input"
printf "$(printf '\n%.0s' {1..15})0\n" >> "$input"
/usr/bin/time -f "restarts: $games games in %e s, peak memory %M KiB" "$game" < "$input" > /dev/null

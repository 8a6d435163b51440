#!/usr/bin/env bash
# The listings against a plain print of the same text, both to standard
# output on /dev/null, in turns (best of five each, so a busy moment of the
# machine weighs on all alike).
#   bench/listing_speed.sh [BUILD_DIR] [SIZE_MB]
# Goal: with --header, counting the pages and then printing them takes at
# most 1.5 times a plain print. The other listings are shown beside it, and
# --header on text from a pipe (which is not counted: "Page N" alone).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-100}
tolvern=$build/tolvern
measure=$build/bench/measure
make_text=$build/bench/make_text
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$make_text" "$size" "$work/in.txt"
mb=$(awk -v b="$(stat -c %s "$work/in.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')

lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# The commands given as quoted words take turns, five rounds; the best time
# of each comes out in the same order, one a line.
turns() {
  local -a bests=()
  local i out
  for _ in 1 2 3 4 5; do
    i=0
    for command in "$@"; do
      # shellcheck disable=SC2086
      out=$("$measure" -o /dev/null $command)
      bests[i]=$(lower "${out%% *}" "${bests[i]:-}")
      i=$((i + 1))
    done
  done
  printf '%s\n' "${bests[@]}"
}

mapfile -t times < <(turns "$tolvern --batch $work/in.txt -" \
  "$tolvern --batch --header $work/in.txt -")
echo "input: $mb MB of text, lines of about 60 bytes"
awk -v h="${times[1]}" -v p="${times[0]}" \
  'BEGIN { printf "--header / plain time: %.2f (goal <= 1.5), %s s against %s s\n", h / p, h, p }'

# The others, for what they cost; no goal.
mapfile -t others < <(turns "$tolvern --batch $work/in.txt -" \
  "$tolvern --batch --line-numbers $work/in.txt -" \
  "$tolvern --batch --wrap $work/in.txt -" \
  "$tolvern --batch --two-up $work/in.txt -" \
  "$tolvern --batch --pages 2-3 $work/in.txt -")
names=(--line-numbers --wrap --two-up "--pages 2-3")
for i in 0 1 2 3; do
  awk -v n="${names[i]}" -v t="${others[i + 1]}" -v p="${others[0]}" \
    'BEGIN { printf "%-14s / plain time: %.2f, %s s\n", n, t / p, t }'
done
piped=$( { time -p (cat "$work/in.txt" | "$tolvern" --batch --header - - >/dev/null); } 2>&1 |
  awk '/^real/ { print $2 }')
echo "--header on a pipe (no count, \"Page N\"): $piped s"

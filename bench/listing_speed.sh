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
. bench/lib.sh
bench_setup "${1:-build}" tolvern-bench
size=${2:-100}

"$make_text" "$size" "$work/in.txt"
mb=$(megabytes "$work/in.txt")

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

#!/usr/bin/env bash
# The preview's text and the explainer against printing, on one generated
# text (plain lines with a form feed every 60): the preview's pages as text
# (--batch --preview FILE, standard output on /dev/null) against printing the
# file to standard output on /dev/null; the explainer (--explain) on the
# stream that printing made, against that printing. Runs take turns, best of
# five each.
#   bench/preview_speed.sh [BUILD_DIR] [SIZE_MB]
# Goals: the preview's text at least half the print's rate; the explainer at
# most 1.5 times the print's time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-50}
tolvern=$build/tolvern
measure=$build/bench/measure
make_text=$build/bench/make_text
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-preview-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$make_text" "$size" "$work/in.txt"
"$tolvern" --batch "$work/in.txt" "$work/out.pcl"
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
print_s="" preview_s="" explain_s=""
for _ in 1 2 3 4 5; do
  out=$("$measure" -o /dev/null "$tolvern" --batch "$work/in.txt" -)
  print_s=$(lower "${out%% *}" "$print_s")
  out=$("$measure" -o /dev/null "$tolvern" --batch --preview "$work/in.txt" 2>/dev/null)
  preview_s=$(lower "${out%% *}" "$preview_s")
  out=$("$measure" -o /dev/null "$tolvern" --explain "$work/out.pcl")
  explain_s=$(lower "${out%% *}" "$explain_s")
done
in_mb=$(awk -v b="$(stat -c %s "$work/in.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')
echo "input: $in_mb MB of text; its stream $(awk -v b="$(stat -c %s "$work/out.pcl")" 'BEGIN { printf "%.1f", b / 1048576 }') MB"
printf '%-36s %8s s\n' "print (--batch FILE -)" "$print_s" "preview text (--batch --preview FILE)" \
  "$preview_s" "explainer (--explain STREAM)" "$explain_s"
awk -v p="$print_s" -v v="$preview_s" -v e="$explain_s" \
  'BEGIN { printf "preview / print rate: %.2f (goal >= 0.5)   explainer / print time: %.2f (goal <= 1.5)\n", p / v, e / p }'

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
. bench/lib.sh
bench_setup "${1:-build}" tolvern-preview-bench
size=${2:-50}

"$make_text" "$size" "$work/in.txt"
"$tolvern" --batch "$work/in.txt" "$work/out.pcl"
print_s="" preview_s="" explain_s=""
for _ in 1 2 3 4 5; do
  out=$("$measure" -o /dev/null "$tolvern" --batch "$work/in.txt" -)
  print_s=$(lower "${out%% *}" "$print_s")
  out=$("$measure" -o /dev/null "$tolvern" --batch --preview "$work/in.txt" 2>/dev/null)
  preview_s=$(lower "${out%% *}" "$preview_s")
  out=$("$measure" -o /dev/null "$tolvern" --explain "$work/out.pcl")
  explain_s=$(lower "${out%% *}" "$explain_s")
done
echo "input: $(megabytes "$work/in.txt") MB of text; its stream $(megabytes "$work/out.pcl") MB"
printf '%-36s %8s s\n' "print (--batch FILE -)" "$print_s" "preview text (--batch --preview FILE)" \
  "$preview_s" "explainer (--explain STREAM)" "$explain_s"
awk -v p="$print_s" -v v="$preview_s" -v e="$explain_s" \
  'BEGIN { printf "preview / print rate: %.2f (goal >= 0.5)   explainer / print time: %.2f (goal <= 1.5)\n", p / v, e / p }'

#!/usr/bin/env bash
# Throughput and peak memory of tolvern printing large generated files,
# against cat and an equivalent sed line in the same run.
#   bench/throughput.sh [BUILD_DIR] [SIZE_MB]
# Goals: faster than sed 's/$/\r/', within 8 times of cat; peak memory under
# 8 MB and no larger for 1 GB than for 10 MB; in a terminal at most 1.1 times
# the batch time; a text of which more than half the bytes are UTF-8 beyond
# ASCII (converted to the printer's symbol sets) at no less than half the
# plain text's rate, in under 8 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-100}
tolvern=$build/tolvern
measure=$build/bench/measure
make_text=$build/bench/make_text
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-bench.XXXXXX")
trap 'tmux -L tolvern-bench kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

"$make_text" "$size" "$work/in.txt"
bytes=$(stat -c %s "$work/in.txt")
mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')

# Best of three runs, so one slow start does not decide. The outputs are
# removed before each run, so no run pays for the page cache of another.
best() {
  local best_s="" out
  for _ in 1 2 3; do
    rm -f "$work"/run.*
    out=$("$@")
    local s=${out%% *}
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
  done
  echo "$best_s"
}
rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.0f", b / 1048576 / s }'; }

cat_s=$(best "$measure" -o "$work/run.cat" cat "$work/in.txt")
sed_s=$(best "$measure" -o "$work/run.sed" sed 's/$/\r/' "$work/in.txt")
tol_s=$(best "$measure" "$tolvern" --batch "$work/in.txt" "$work/run.pcl")

echo "input: $mb MB of text, lines of about 60 bytes"
printf '%-28s %8s s %8s MB/s\n' "cat" "$cat_s" "$(rate "$cat_s")"
printf '%-28s %8s s %8s MB/s\n' "sed 's/\$/\\r/'" "$sed_s" "$(rate "$sed_s")"
printf '%-28s %8s s %8s MB/s\n' "tolvern --batch" "$tol_s" "$(rate "$tol_s")"
awk -v t="$tol_s" -v c="$cat_s" -v s="$sed_s" \
  'BEGIN { printf "tolvern / cat time: %.2f (goal <= 8)   sed / tolvern time: %.2f (goal > 1)\n", t / c, s / t }'

# The same size of UTF-8 text, more than half its bytes beyond ASCII. Its
# runs and plain text's take turns, best of five each, so a busy moment of
# the machine weighs on both alike.
"$make_text" "$size" "$work/utf8.txt" --utf8
utf8_bytes=$(stat -c %s "$work/utf8.txt")
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
plain_again_s="" utf8_s=""
for _ in 1 2 3 4 5; do
  rm -f "$work"/run.*
  out=$("$measure" "$tolvern" --batch "$work/in.txt" "$work/run.pcl")
  plain_again_s=$(lower "${out%% *}" "$plain_again_s")
  rm -f "$work"/run.*
  out=$("$measure" "$tolvern" --batch "$work/utf8.txt" "$work/run.pcl")
  utf8_s=$(lower "${out%% *}" "$utf8_s")
done
utf8_rate=$(awk -v b="$utf8_bytes" -v s="$utf8_s" 'BEGIN { printf "%.0f", b / 1048576 / s }')
printf '%-28s %8s s %8s MB/s\n' "tolvern --batch, UTF-8" "$utf8_s" "$utf8_rate"
awk -v u="$utf8_rate" -v p="$(rate "$plain_again_s")" \
  'BEGIN { printf "UTF-8 / plain rate: %.2f (goal >= 0.5), plain text %d MB/s in the same turns\n", u / p, p }'
utf8_kb=$("$measure" "$tolvern" --batch "$work/utf8.txt" NUL | cut -d' ' -f2)
echo "peak memory for the UTF-8 text: $utf8_kb KB (goal < 8192)"
rm -f "$work/utf8.txt" "$work"/run.*

# The same job in a real terminal (tmux, 80x25), screen drawn while printing,
# best of three like the others. The windows' opening effects take the same
# short time whatever the file, so a run on an empty file is taken off:
# what is compared is the printing.
in_terminal() {
  tmux -L tolvern-bench -f /dev/null new-session -d -x 80 -y 25 \
    "LANG=C.UTF-8 TERM=screen-256color $measure -r $work/term.time $tolvern $1 $work/run.term"
  while tmux -L tolvern-bench has-session 2>/dev/null; do sleep 0.2; done
  cat "$work/term.time"
}
: >"$work/empty.txt"
start_s=$(best in_terminal "$work/empty.txt")
term_s=$(best in_terminal "$work/in.txt")
"$tolvern" --batch "$work/in.txt" "$work/out.pcl"
cmp -s "$work/out.pcl" "$work/run.term" || echo "WARNING: terminal and batch output differ"
awk -v t="$term_s" -v s="$start_s" -v b="$tol_s" \
  'BEGIN { printf "in a terminal: %s s, of which %s s start-up and opening effects; printing %.2f times the batch time (goal <= 1.1)\n", t, s, (t - s) / b }'
rm -f "$work"/run.* "$work/out.pcl"

# Peak memory: 10 MB and 1 GB inputs, printed to the null device.
for input_mb in 10 1024; do
  "$make_text" "$input_mb" "$work/mem.txt"
  kb=$("$measure" "$tolvern" --batch "$work/mem.txt" NUL | cut -d' ' -f2)
  echo "peak memory for $input_mb MB: $kb KB (goal < 8192)"
  rm -f "$work/mem.txt"
done

#!/usr/bin/env bash
# Throughput and peak memory of tolvern printing large generated files,
# against cat and an equivalent sed line in the same run.
#   bench/throughput.sh [BUILD_DIR] [SIZE_MB]
# TOLVERN_BEFORE=BINARY also runs an older build on the same text, in turns.
# Goals: at most 3 times cat's time, both writing to standard output on
# /dev/null; faster than sed 's/$/\r/' (and than TOLVERN_BEFORE); peak
# memory under 8 MB and no larger for 1 GB than for 10 MB; in a terminal at
# most 1.1 times the batch time; a text of which more than half the bytes are
# UTF-8 beyond ASCII, and a text whose script (so the printer's symbol set)
# changes on every line, each at no less than half the plain text's rate, in
# under 8 MB; ASCII read as auto and as raw within 5% of each other.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
bench_setup "${1:-build}" tolvern-bench
size=${2:-100}
before=${TOLVERN_BEFORE:-}
trap 'tmux -L tolvern-bench kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

"$make_text" "$size" "$work/in.txt"
bytes=$(stat -c %s "$work/in.txt")
mb=$(megabytes "$work/in.txt")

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

cat_s=$(best "$measure" -o /dev/null cat "$work/in.txt")
sed_s=$(best "$measure" -o "$work/run.sed" sed 's/$/\r/' "$work/in.txt")
tol_s=$(best "$measure" -o /dev/null "$tolvern" --batch "$work/in.txt" -)

echo "input: $mb MB of text, lines of about 60 bytes"
printf '%-28s %8s s %8s MB/s\n' "cat > /dev/null" "$cat_s" "$(rate "$cat_s")"
printf '%-28s %8s s %8s MB/s\n' "sed 's/\$/\\r/'" "$sed_s" "$(rate "$sed_s")"
printf '%-28s %8s s %8s MB/s\n' "tolvern --batch - >/dev/null" "$tol_s" "$(rate "$tol_s")"
awk -v t="$tol_s" -v c="$cat_s" -v s="$sed_s" \
  'BEGIN { printf "tolvern / cat time: %.2f (goal <= 3)   sed / tolvern time: %.2f (goal > 1)\n", t / c, s / t }'
if [ -n "$before" ]; then
  mapfile -t pair < <(turns "$before --batch $work/in.txt -" "$tolvern --batch $work/in.txt -")
  awk -v b="${pair[0]}" -v n="${pair[1]}" \
    'BEGIN { printf "TOLVERN_BEFORE / tolvern time: %.2f (goal > 1), %s s against %s s\n", b / n, b, n }'
fi

# ASCII read as auto (the default) and as raw: no symbol set table is needed
# for it, so the two take the same time.
mapfile -t pair < <(turns "$tolvern --batch $work/in.txt -" \
  "$tolvern --batch --encoding raw $work/in.txt -")
awk -v a="${pair[0]}" -v r="${pair[1]}" \
  'BEGIN { printf "ASCII auto / raw time: %.3f (goal <= 1.05), %s s against %s s\n", a / r, a, r }'

# The same size of UTF-8 text, more than half its bytes beyond ASCII, and of
# French and Russian lines in turn (the symbol set changes on every line),
# in turns with the plain text.
"$make_text" "$size" "$work/utf8.txt" --utf8
"$make_text" "$size" "$work/scripts.txt" --scripts
mapfile -t times < <(turns "$tolvern --batch $work/in.txt -" "$tolvern --batch $work/utf8.txt -" \
  "$tolvern --batch $work/scripts.txt -")
rate_of() { awk -v b="$(stat -c %s "$1")" -v s="$2" 'BEGIN { printf "%.0f", b / 1048576 / s }'; }
plain_rate=$(rate_of "$work/in.txt" "${times[0]}")
utf8_rate=$(rate_of "$work/utf8.txt" "${times[1]}")
scripts_rate=$(rate_of "$work/scripts.txt" "${times[2]}")
printf '%-28s %8s s %8s MB/s\n' "tolvern --batch, UTF-8" "${times[1]}" "$utf8_rate"
printf '%-28s %8s s %8s MB/s\n' "tolvern --batch, scripts" "${times[2]}" "$scripts_rate"
awk -v u="$utf8_rate" -v s="$scripts_rate" -v p="$plain_rate" \
  'BEGIN { printf "UTF-8 / plain rate: %.2f (goal >= 0.5)   script changes / plain rate: %.2f (goal >= 0.5), plain text %d MB/s in the same turns\n", u / p, s / p, p }'
utf8_kb=$("$measure" "$tolvern" --batch "$work/utf8.txt" NUL | cut -d' ' -f2)
echo "peak memory for the UTF-8 text: $utf8_kb KB (goal < 8192)"
rm -f "$work/utf8.txt" "$work/scripts.txt" "$work"/run.*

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
file_s=$(best "$measure" "$tolvern" --batch "$work/in.txt" "$work/run.pcl")
term_s=$(best in_terminal "$work/in.txt")
"$tolvern" --batch "$work/in.txt" "$work/out.pcl"
cmp -s "$work/out.pcl" "$work/run.term" || echo "WARNING: terminal and batch output differ"
awk -v t="$term_s" -v s="$start_s" -v b="$file_s" \
  'BEGIN { printf "in a terminal: %s s, of which %s s start-up and opening effects; printing %.2f times the batch time (goal <= 1.1)\n", t, s, (t - s) / b }'
rm -f "$work"/run.* "$work/out.pcl"

# Peak memory: 10 MB and 1 GB inputs, printed to the null device.
for input_mb in 10 1024; do
  "$make_text" "$input_mb" "$work/mem.txt"
  kb=$("$measure" "$tolvern" --batch "$work/mem.txt" NUL | cut -d' ' -f2)
  echo "peak memory for $input_mb MB: $kb KB (goal < 8192)"
  rm -f "$work/mem.txt"
done

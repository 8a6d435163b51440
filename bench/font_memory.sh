#!/usr/bin/env bash
# Peak memory of a job that downloads a large soft font, against the same job
# with a tiny font: the copy goes through one fixed buffer, so the two should
# be about the same whatever the font's size.
#   bench/font_memory.sh [BUILD_DIR] [FONT_MB]
# Goal: peak memory with the large font within 1 MB of the tiny font's.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
bench_setup "${1:-build}" tolvern-bench
size=${2:-50}

head -c $((size * 1048576)) /dev/urandom >"$work/large.sfp"
head -c 1024 /dev/urandom >"$work/tiny.sfp"
job() {
  printf 'a line before\r\n\\LOAD\\\r\nPATH=%s/\r\n%s\r\n\\END\\\r\na line after\r\n' "$work" "$1"
}
job large.sfp >"$work/large.txt"
job tiny.sfp >"$work/tiny.txt"

# Best of three, so one slow start does not decide; the peak is the same each time.
best() {
  local best_line="" out
  for _ in 1 2 3; do
    out=$("$@")
    if [ -z "$best_line" ] || awk -v a="${out%% *}" -v b="${best_line%% *}" 'BEGIN { exit !(a < b) }'; then
      best_line=$out
    fi
  done
  echo "$best_line"
}

tiny=$(best "$measure" "$tolvern" --batch "$work/tiny.txt" "$work/tiny.pcl")
large=$(best "$measure" "$tolvern" --batch "$work/large.txt" "$work/large.pcl")

# The printer must have received the large font whole, in the place of the tiny one.
suffix=$(printf '\017\r\na line after\r\n\f\r\n' | wc -c)
prefix=$(($(stat -c %s "$work/tiny.pcl") - 1024 - suffix))
cmp -s "$work/large.pcl" <(head -c "$prefix" "$work/tiny.pcl"; cat "$work/large.sfp"
                             tail -c "$suffix" "$work/tiny.pcl") ||
  { echo "FAIL: the printer did not get the large font's bytes" >&2; exit 1; }

tiny_kb=${tiny##* }
large_kb=${large##* }
echo "font of $size MB downloaded in ${large%% *} s ($(awk -v s="${large%% *}" -v m="$size" 'BEGIN { printf "%.0f", m / s }') MB/s)"
printf '%-28s %8s KB\n' "peak memory, 1 KB font" "$tiny_kb" "peak memory, $size MB font" "$large_kb"
awk -v t="$tiny_kb" -v l="$large_kb" \
  'BEGIN { printf "difference: %d KB (goal < 1024)\n", l - t; exit !(l - t < 1024) }'

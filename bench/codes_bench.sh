#!/usr/bin/env bash
# Throughput of the formatting codes: a generated text of about SIZE_MB
# (default 100) in which every line holds bold codes, printed by tolvern in
# batch mode and, in the same run, turned into the same escapes by sed.
#   bench/codes_bench.sh [BINARY] [SIZE_MB]
# BINARY defaults to build/tolvern. Goal: tolvern at least 8 times sed's
# throughput. Best of three runs each, so one slow start does not decide.
set -euo pipefail
cd "$(dirname "$0")/.."
tolvern=${1:-build/tolvern}
size_mb=${2:-100}
[ -x "$tolvern" ] || { echo "codes_bench.sh: no program at $tolvern" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-codes-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Lines with only codes B and b, so that sed does the same work: each line a
# few codes at different places, LF line ends.
block=$work/block.txt
for n in $(seq 0 255); do
  printf 'The quick \\Bbrown\\b fox jumps over the lazy dog %d\n' "$n"
  printf '\\BThe quick\\b brown fox jumps over the \\Blazy\\b dog %d\n' "$n"
  printf 'The quick brown fox \\Bjumps\\b over the lazy \\Bdog\\b %d\n' "$n"
  printf 'The \\Bquick\\b \\Bbrown\\b \\Bfox\\b jumps over the lazy dog %d\n' "$n"
done >"$block"
input=$work/codes.txt
block_bytes=$(stat -c %s "$block")
: >"$input"
while [ "$(stat -c %s "$input")" -lt $((size_mb * 1048576)) ]; do
  for _ in $(seq 64); do cat "$block"; done >>"$input"
done
bytes=$(stat -c %s "$input")
lines=$(( $(wc -l <"$input") ))

esc=$'\x1b'
# The outputs go before each run, so no run pays for emptying the last one.
run_sed() {
  rm -f "$work/sed.out"
  LC_ALL=C sed -e "s/\\\\B/${esc}(s3B/g" -e "s/\\\\b/${esc}(s0B/g" -e 's/$/\r/' "$input" \
    >"$work/sed.out"
}
run_tolvern() {
  rm -f "$work/tolvern.pcl"
  "$tolvern" --batch "$input" "$work/tolvern.pcl" </dev/null
}

seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}
best() {
  local best_s="" s
  for _ in 1 2 3; do
    s=$(seconds "$@")
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$s
    fi
  done
  echo "$best_s"
}
rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", b / 1048576 / s }'; }

sed_s=$(best run_sed)
tolvern_s=$(best run_tolvern)

echo "input: $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }') MB, $lines lines," \
  "$((block_bytes / 1024)) KB block of coded lines repeated"
printf '%-16s %8s s %8s MB/s\n' "sed" "$sed_s" "$(rate "$sed_s")"
printf '%-16s %8s s %8s MB/s\n' "tolvern --batch" "$tolvern_s" "$(rate "$tolvern_s")"
awk -v t="$tolvern_s" -v s="$sed_s" \
  'BEGIN { printf "tolvern / sed throughput: %.2f (goal >= 8)\n", s / t }'

# Both outputs hold the same lines; tolvern's adds the job's start and end
# sequences and one shift-in byte.
sed_bytes=$(stat -c %s "$work/sed.out")
tolvern_bytes=$(stat -c %s "$work/tolvern.pcl")
extra=$((tolvern_bytes - sed_bytes))
if [ "$extra" -lt 0 ] || [ "$extra" -gt 256 ]; then
  echo "WARNING: outputs differ by $extra bytes (sed $sed_bytes, tolvern $tolvern_bytes)" >&2
fi

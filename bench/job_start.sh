#!/usr/bin/env bash
# The start of a job: a one-line job (what a job costs beyond its lines:
# reading the settings, the set-up sequence, the symbol sets) against the
# same job with --encoding raw, which needs no symbol set; and how soon a
# network printer on 127.0.0.1 gets the first byte of a 30 MB job.
#   bench/job_start.sh [BUILD_DIR] [RUNS]
# Goals: the one-line job at most 1.1 times the raw one's time (an ASCII
# job builds no table); the first byte within 20 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
bench_setup "${1:-build}" tolvern-job-start
runs=${2:-200}

printf 'Hello, world.\n' >"$work/one.txt"
# RUNS jobs of each kind, one of each in turn, each kind's total time.
seconds_of() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 </dev/null
  end=$(date +%s%N)
  echo $((end - start))
}
auto_ns=0 raw_ns=0
for _ in $(seq "$runs"); do
  auto_ns=$((auto_ns + $(seconds_of "$tolvern" --batch "$work/one.txt" NUL)))
  raw_ns=$((raw_ns + $(seconds_of "$tolvern" --batch --encoding raw "$work/one.txt" NUL)))
done
awk -v a="$auto_ns" -v r="$raw_ns" -v n="$runs" \
  'BEGIN { printf "one-line job: %.2f ms, with --encoding raw %.2f ms; auto / raw time: %.2f (goal <= 1.1)\n", a / n / 1e6, r / n / 1e6, a / r }'

# The first byte of a large job at a network printer, best of five.
"$make_text" 30 "$work/in.txt"
best=""
for _ in 1 2 3 4 5; do
  ms=$("$first_byte" "$tolvern" --batch "$work/in.txt" PORT | cut -d' ' -f1)
  best=$(lower "$ms" "$best")
done
echo "first byte at the printer after $best ms (goal <= 20)"

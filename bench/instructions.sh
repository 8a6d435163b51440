#!/usr/bin/env bash
# Instructions per line of tolvern as callgrind counts them (a busy machine
# does not move them): plain text, coded text, UTF-8 text, UTF-8 whose script
# changes on every line, and the instructions of a whole one-line job (with
# and without --encoding raw). A line's figure is the job's count less the
# one-line job's (the start and the end of a job), over the lines.
#   bench/instructions.sh [BUILD_DIR] [TOLVERN] [SIZE_MB]
# TOLVERN defaults to BUILD_DIR/tolvern; another binary (an older build) may
# be measured on the same texts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tolvern=${2:-$build/tolvern}
size=${3:-4}
make_text=$build/bench/make_text
command -v valgrind >/dev/null || { echo "instructions.sh: needs valgrind" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvern-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The instructions callgrind counted for one run of tolvern.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$tolvern" --batch "$@" NUL \
    >/dev/null 2>&1 </dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}

printf 'Hello, world.\n' >"$work/one.txt"
one=$(instructions "$work/one.txt")
one_raw=$(instructions --encoding raw "$work/one.txt")
printf '%-34s %12s instructions\n' "one-line job" "$one"
printf '%-34s %12s instructions\n' "one-line job, --encoding raw" "$one_raw"
awk -v a="$one" -v b="$one_raw" \
  'BEGIN { printf "%-34s %12.2f (goal <= 1.1)\n", "one-line job / raw", a / b }'

for kind in plain codes utf8 scripts; do
  flag=""
  [ "$kind" = plain ] || flag=--$kind
  # shellcheck disable=SC2086
  "$make_text" "$size" "$work/$kind.txt" $flag
  lines=$(wc -l <"$work/$kind.txt")
  total=$(instructions "$work/$kind.txt")
  awk -v t="$total" -v o="$one" -v n="$lines" -v k="$kind" \
    'BEGIN { printf "%-34s %12.0f instructions a line (%d lines)\n", k " text", (t - o) / (n - 1), n }'
  rm -f "$work/$kind.txt"
done

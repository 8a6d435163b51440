# Shared set-up of the benchmark scripts, sourced by each once it has moved to
# the source folder:  . bench/lib.sh
# shellcheck shell=bash

# bench_setup BUILD_DIR NAME: the programs of the build in BUILD_DIR
# (tolvern, measure, make_text, first_byte) and a work folder named after
# NAME in TMPDIR, removed on exit.
# shellcheck disable=SC2034  # the sourcing script uses them
bench_setup() {
  build=$1
  tolvern=$build/tolvern
  measure=$build/bench/measure
  make_text=$build/bench/make_text
  first_byte=$build/bench/first_byte
  work=$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

# A file's size in MB, one decimal.
megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# The lower of two times; the second may be empty (no time yet).
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# Runs of the commands given as quoted words take turns, best of five each,
# so a busy moment of the machine weighs on all alike; the best times come
# out in the same order, one a line. Each writes to standard output, which
# goes to /dev/null.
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

#!/usr/bin/env bash
# Builds the libFuzzer targets with the fuzz preset (clang, build-fuzz/) and
# runs each for SECONDS seconds (default 60), as many at a time as JOBS
# (default: the machine's cores). The growing corpus is kept in the build
# directory; the seeds in fuzz/corpus/TARGET/ are only read. Findings
# (crash-*, leak-*, timeout-*, oom-*) land in build-fuzz/fuzz/findings/; any
# finding makes the run fail, and its log and bytes are shown.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      (default: every target)
#   JOBS=2 fuzz/run.sh 30                  (what CI runs)
set -euo pipefail

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
build_dir=$source_dir/build-fuzz  # the fuzz preset's binary folder
jobs=${JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
# Every target the fuzz folder defines: a new one is run without a change here.
mapfile -t all_targets < <(sed -n 's/^ *tolvern_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
targets=("${all_targets[@]}")
if [ $# -gt 1 ]; then targets=("${@:2}"); fi
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}" >"$build_dir/fuzz-build.log" 2>&1 ||
  { tail -40 "$build_dir/fuzz-build.log"; exit 1; }

findings=$build_dir/fuzz/findings
mkdir -p "$findings"

run_one() {
  local target=$1 name=${1%_fuzz}
  local work=$build_dir/fuzz/corpus/$name log=$build_dir/fuzz/$name.log
  mkdir -p "$work" "$source_dir/fuzz/corpus/$name"
  # -timeout: one input taking this long is a finding (a hang), not a slow run.
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$work" "$source_dir/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "== $target: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in $seconds s, nothing found"
    return 0
  fi
  echo "== $target: FINDING, log $log" >&2
  grep -E '_fuzz: |ERROR|SUMMARY|^ +#[0-9]+ 0x' "$log" | head -30 >&2
  for artifact in "$findings/$name"-*; do
    [ -f "$artifact" ] || continue
    echo "-- $artifact ($(stat -c %s "$artifact") bytes), as hex:" >&2
    od -An -tx1 -v "$artifact" | head -64 >&2
  done
  return 1
}

# Each run leaves its answer in a file, read once all have ended.
answers=$build_dir/fuzz/answers
rm -rf "$answers" && mkdir -p "$answers"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  (if run_one "$target"; then echo ok >"$answers/$target"; else echo found >"$answers/$target"; fi) &
done
wait
status=0
for target in "${targets[@]}"; do
  [ "$(cat "$answers/$target" 2>/dev/null)" = ok ] || status=1
done
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds
# (default 60). The growing corpus is kept in the build directory; the small
# seed corpus in fuzz/corpus/ is only read. Findings (crash-*, leak-*,
# timeout-*) land in the build directory's fuzz/findings/.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR] [TARGET...]   (default: every target)
set -euo pipefail

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${2:-$source_dir/build-fuzz}

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVERN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTOLVERN_TESTS=OFF -DTOLVERN_BENCH=OFF \
  >/dev/null

targets=(line_pipeline_fuzz charsets_fuzz line_reader_fuzz pjl_reports_fuzz)
if [ $# -gt 2 ]; then targets=("${@:3}"); fi
cmake --build "$build_dir" --target "${targets[@]}" -j"$(nproc)"

status=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  work="$build_dir/fuzz/corpus/$name"
  findings="$build_dir/fuzz/findings"
  mkdir -p "$work" "$findings"
  echo "== $target for $seconds s"
  if ! "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$source_dir/fuzz/corpus/$name" \
    2>"$build_dir/fuzz/$name.log"; then
    status=1
    echo "$target: finding, see $build_dir/fuzz/$name.log and $findings/" >&2
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done' "$build_dir/fuzz/$name.log" || true
done
exit $status

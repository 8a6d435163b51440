#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the sources, with the
# compile commands of a gcc build (BUILD_DIR, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" >/dev/null
run-clang-tidy -p "$build" -quiet \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-ignored-optimization-argument \
  'src/.*\.cpp' 'app/.*\.cpp' 'tools/.*\.cpp'

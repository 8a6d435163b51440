#!/usr/bin/env bash
# Sets up, builds and runs every test: once with warnings as errors, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the
# libFuzzer targets and runs each for 30 s on its corpus, as many at a time as
# there are cores (a finding fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

./scripts/setup.sh

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

JOBS=$jobs ./fuzz/run.sh 30

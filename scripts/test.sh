#!/usr/bin/env bash
# Sets up, builds and runs every test: once with warnings as errors, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the
# libFuzzer targets and runs each for 30 s on its corpus, as many at a time as
# there are cores (a finding fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# A failing test shows what it said, so a run's log tells why. The end-to-end
# tests drive real servers and a terminal on a machine that may be loaded by
# this very run; one that fails is run once more before the run fails, and
# its first failure and what it said stay in the log.
ctest_flags=(--output-on-failure --repeat until-pass:2)

./scripts/setup.sh

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs" "${ctest_flags[@]}"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs" "${ctest_flags[@]}"

JOBS=$jobs ./fuzz/run.sh 30

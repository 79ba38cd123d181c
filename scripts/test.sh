#!/usr/bin/env bash
# Builds the whole suite and runs every test; prints each phase's time.
#   BUILD       build folder (build)
#   CMAKE_ARGS  extra configure arguments
#   PHASE_LOG   a file the phase times are appended to as well
#   PHASE_NAME  the prefix of this pass's phase names ("")
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase_times.sh
phase "${PHASE_NAME:-}deps" bash scripts/deps.sh
BUILD=${BUILD:-build}
phase "${PHASE_NAME:-}configure" cmake -S . -B "$BUILD" -G Ninja ${CMAKE_ARGS:-}
phase "${PHASE_NAME:-}build" cmake --build "$BUILD"
# A fresh folder has no cost data yet: seed it so the slowest tests start
# first instead of last.
costs="$BUILD/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    { grep -v '^#' tests/ctest_costs.txt; echo "---"; } > "$costs"
fi
phase "${PHASE_NAME:-}tests" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"

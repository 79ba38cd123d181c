#!/usr/bin/env bash
# The desktop program's mesh read (ReadFilePM with its free-edge and
# free-face tables) against a std::sort count of the same edges, pinned to
# one core, three repeats in one run, the median ratio (goal <= 3) and the
# load average.
#   bench/meshread.sh             1e6 triangles
#   bench/meshread.sh 200000      any size
# BENCH_CORE picks the core (the last one by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
bench_build selka_bench_meshread
bench_core
exec taskset -c "$CORE" "$BUILD/bin/selka_bench_meshread" "${1:-1000000}"

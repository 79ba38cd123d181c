#!/usr/bin/env bash
# The desktop program's mesh read (ReadFilePM with its free-edge and
# free-face tables) against a std::sort count of the same edges, pinned to
# one core, three repeats in one run, the median ratio (goal <= 3) and the
# load average.
#   bench/meshread.sh             1e6 triangles
#   bench/meshread.sh 200000      any size
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BENCH_BUILD:-build-bench}
if [ -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" >/dev/null
else
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELKA_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target selka_bench_meshread >/dev/null
# The last core the process may use: pinned, away from core 0.
core=$(( $(nproc) - 1 ))
exec taskset -c "$core" "$BUILD/bin/selka_bench_meshread" "${1:-1000000}"

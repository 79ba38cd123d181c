#!/usr/bin/env bash
# delmesh's meshing speed and quality against CGAL's 2-D mesher and Gmsh
# (selka_bench_delmesh): square, L-shape and circle at 5000, 20000 and
# 50010 nodes, each row the median of three runs, the process pinned to one
# core (BENCH_CORE, the last core by default) and the load average printed
# beside every row. The two baselines are optional: they are installed when
# missing if the package manager can, and their rows are skipped otherwise.
#   bench/delmesh.sh                 the full table
#   bench/delmesh.sh --smoke         1000 nodes (part of run.sh --smoke)
#   bench/delmesh.sh --sizes=20000 --repeats=5
# The recorded tables: bench/delmesh.sh > bench/results/$(date +%F)-delmesh.txt
# BENCH_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${BENCH_NO_INSTALL:-}" ] && ! dpkg -s libcgal-dev libgmsh-dev >/dev/null 2>&1; then
    SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y libcgal-dev libgmsh-dev >/dev/null 2>&1 ||
        echo "bench: CGAL or Gmsh could not be installed; their rows are skipped"
fi
BUILD=${BENCH_BUILD:-build-bench}
if [ -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" >/dev/null
else
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELKA_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --parallel "${BENCH_JOBS:-$(nproc)}" --target selka_bench_delmesh >/dev/null
CORES=$(getconf _NPROCESSORS_ONLN)
CORE=${BENCH_CORE:-$(( CORES - 1 ))}
export OMP_NUM_THREADS=1
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
echo "# bench/delmesh.sh $*, $(date +%F), $CORES cores, ${BUILD_TYPE:-default} build, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
exec taskset -c "$CORE" "$BUILD/bin/selka_bench_delmesh" "$@"

#!/usr/bin/env bash
# delmesh's meshing speed and quality against CGAL's 2-D mesher and Gmsh
# (selka_bench_delmesh): square, L-shape and circle at 5000, 20000 and
# 50010 nodes, each row the median of three runs, the process pinned to one
# core (BENCH_CORE, the last core by default) and the load average printed
# beside every row. The two baselines are optional: they are installed when
# missing if the package manager can, and their rows are skipped otherwise.
# Then the self-crossing check of one loop, a comb of long teeth and a
# circle of 5000 and 50000 edges, against a sort of their edges; then the
# delmesh program run whole on its largest inputs (one loop at the node
# limit, 1000 loops at the loop limit, each meshed to 50010 nodes and to
# its boundary nodes alone), beside another build's program when given.
#   bench/delmesh.sh                 the full table
#   bench/delmesh.sh --smoke         1000 nodes and edges (part of run.sh --smoke)
#   bench/delmesh.sh --crossing      the self-crossing rows alone
#   bench/delmesh.sh --program-rows --against=/tmp/old/build/bin/delmesh
#                                    the program rows alone, beside an earlier build
#   bench/delmesh.sh --sizes=20000 --repeats=5
# The recorded tables: bench/delmesh.sh > bench/results/$(date +%F)-delmesh.txt
# BENCH_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
bench_install libcgal-dev libgmsh-dev ||
    echo "bench: CGAL or Gmsh could not be installed; their rows are skipped"
bench_build selka_bench_delmesh delmesh
CORES=$(getconf _NPROCESSORS_ONLN)
bench_core
export OMP_NUM_THREADS=1
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
echo "# bench/delmesh.sh $*, $(date +%F), $CORES cores, ${BUILD_TYPE:-default} build, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
exec taskset -c "$CORE" "$BUILD/bin/selka_bench_delmesh" --program="$BUILD/bin/delmesh" "$@"

#!/usr/bin/env bash
# Builds selka_bench (installing Eigen, SuiteSparse and METIS when missing) and
# prints the benchmark table. Options go to the program; --smoke is the
# small run of CI (no timing checks), with the smoke runs of bench/delmesh.sh,
# bench/view.sh, bench/probeheat.sh and bench/starts.sh.
#   bench/run.sh                 sizes 1e4, 1e5, 1e6 (two models at 1e6)
#   bench/run.sh --smoke
#   bench/run.sh --sizes=1e5 --models=s-pl-quad-s
#   BENCH_CPUS=0-3 bench/run.sh --iccg --sizes=5e4,1e6 --models=s-pl-tri-d,h-pl-tri-d \
#       --big-models=s-pl-tri-d        the ICCG rows of the speed table
# BENCH_CPUS pins the run to those CPUs (taskset) with OMP_PROC_BIND=true:
# the protocol of every timed row (ratios in one run on the same cores).
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/bench_lib.sh
BENCH_NO_INSTALL= bench_install libeigen3-dev libsuitesparse-dev
# METIS only adds the direct solver's comparison ordering, hypre
# (BoomerAMG-PCG) is the reference of the multigrid rows: without them the
# benchmark still builds and those rows say so.
bench_install libmetis-dev ||
    echo "bench/run.sh: libmetis-dev not installed, no METIS ordering row" >&2
bench_install libhypre-dev ||
    echo "bench/run.sh: libhypre-dev not installed, no BoomerAMG rows" >&2

# BENCH_BUILD names an existing build folder to reuse as it is configured
# (CI: the tests' build); otherwise build-bench is made as a release build.
bench_build selka_bench

# Single-threaded baselines, as the suite's solvers are.
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1
PIN=()
if [ -n "${BENCH_CPUS:-}" ]; then
    PIN=(taskset -c "$BENCH_CPUS")
    export OMP_PROC_BIND=true
fi
"${PIN[@]}" "$BUILD/bin/selka_bench" "$@"
# The smoke run also meshes once with delmesh and its baselines (no
# installs there: the rows of a missing baseline are skipped), and starts
# each program of the road three times.
for a in "$@"; do
    if [ "$a" = --smoke ]; then
        BENCH_BUILD=$BUILD BENCH_NO_INSTALL=1 bash bench/delmesh.sh --smoke
        BENCH_BUILD=$BUILD bash bench/view.sh --smoke
        BENCH_BUILD=$BUILD BENCH_NO_INSTALL=1 bash bench/probeheat.sh --smoke
        BENCH_BUILD=$BUILD BENCH_NO_INSTALL=1 bash bench/starts.sh --smoke
    fi
done

#!/usr/bin/env bash
# modelprep on square planar meshes of triangles (selka_bench_msh): per
# model one electromagnetic run (0 0) and one thermal run (0 -1), each the
# median of three runs pinned to one core (BENCH_CORE, the last core by
# default): wall time, CPU time (user and system, which a loaded machine
# disturbs less) and peak memory of the process (GNU time), microseconds
# of wall time per element, and the one-minute load average after the row.
# A model is <elements>[x<columns>]: the mesh's size and the temperature
# columns of Prop.csv's two materials (as many B-H rows; 3 by default, at
# most 100). Time and memory should grow in step with the element count.
#   bench/modelprep.sh                 1e5, 1e6 and 1e6x100
#   bench/modelprep.sh 1e4x100 1e6     the models given
# BENCH_MODELPREP runs another build's modelprep on the same inputs (an
# older commit's, to compare); BENCH_JOBS limits the build's parallel jobs.
# The recorded table: bench/modelprep.sh > bench/results/$(date +%F)-modelprep.txt
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
[ -x /usr/bin/time ] || bench_install time
bench_build modelprep selka_bench_msh
BIN=$(cd "$BUILD/bin" && pwd)
MODELPREP=${BENCH_MODELPREP:-$BIN/modelprep}
bench_core
MODELS=("$@")
[ ${#MODELS[@]} -gt 0 ] || MODELS=(1e5 1e6 1e6x100)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
echo "# bench/modelprep.sh ${MODELS[*]}, $(date +%F), $(getconf _NPROCESSORS_ONLN) cores, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
echo "# modelprep: $MODELPREP"
printf '%-6s %9s %9s %7s %9s %9s %9s %12s %6s\n' mode elements nodes columns seconds cpu_s peak_MB us_per_elem load
for model in "${MODELS[@]}"; do
    size=${model%%x*}
    cols=3
    [ "$model" = "$size" ] || cols=${model#*x}
    read -r nelem nnode < <("$BIN/selka_bench_msh" "$size" "$cols")
    for mode in 0 -1; do
        : > runs.txt
        for run in 1 2 3; do
            taskset -c "$CORE" /usr/bin/time -f '%e %M %U %S' -o time.txt "$MODELPREP" 0 "$mode" ||
                { echo "modelprep 0 $mode failed"; exit 1; }
            cat time.txt >> runs.txt
        done
        secs=$(cut -d' ' -f1 runs.txt | sort -g | sed -n 2p)
        kb=$(cut -d' ' -f2 runs.txt | sort -g | sed -n 2p)
        cpu=$(awk '{ print $3 + $4 }' runs.txt | sort -g | sed -n 2p)
        awk -v m="$mode" -v e="$nelem" -v n="$nnode" -v c="$cols" -v s="$secs" -v u="$cpu" \
            -v k="$kb" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
            'BEGIN { printf "%-6s %9d %9d %7d %9.2f %9.2f %9.1f %12.3f %6s\n", m, e, n, c, s, u, k / 1024, s * 1e6 / e, l }'
    done
done

#!/usr/bin/env bash
# modelprep on square planar meshes of triangles (selka_bench_msh): one
# electromagnetic run (0 0) and one thermal run (0 -1) per size, with wall
# time and peak memory of the process (GNU time). Time and memory should
# grow in step with the element count.
#   bench/modelprep.sh              1e5 and 1e6 elements
#   bench/modelprep.sh 1e4          the sizes given (elements)
# BENCH_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
[ -x /usr/bin/time ] || bench_install time
bench_build modelprep selka_bench_msh
BIN=$(cd "$BUILD/bin" && pwd)
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1e5 1e6)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
printf '%-6s %9s %9s %9s %9s %12s\n' mode elements nodes seconds peak_MB us_per_elem
for size in "${SIZES[@]}"; do
    read -r nelem nnode < <("$BIN/selka_bench_msh" "$size")
    for mode in 0 -1; do
        /usr/bin/time -f '%e %M' -o time.txt "$BIN/modelprep" 0 "$mode" ||
            { echo "modelprep 0 $mode failed"; exit 1; }
        read -r secs kb < time.txt
        awk -v m="$mode" -v e="$nelem" -v n="$nnode" -v s="$secs" -v k="$kb" \
            'BEGIN { printf "%-6s %9d %9d %9.2f %9.1f %12.3f\n", m, e, n, s, k / 1024, s * 1e6 / e }'
    done
done

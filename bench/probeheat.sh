#!/usr/bin/env bash
# The probe tools' point location on a grid of triangles: probeheat (the
# exhaustive element search in 32-bit, every point at every step) and
# probeval2 and probeheat2 (the search of probecommon) at many points, where
# the search dominates, and at few points, where reading the files does.
# Each row is the median of three runs (one in --smoke), the process pinned
# to one core (BENCH_CORE, the last core by default), the one-minute load
# average after the row beside it.
#   bench/probeheat.sh                  120 x 120 cells (28800 triangles)
#   bench/probeheat.sh --smoke          20 x 20 cells, one run (part of run.sh --smoke)
#   bench/probeheat.sh --cells=60 --points=2000
# The recorded table: bench/probeheat.sh > bench/results/$(date +%F)-probeheat.txt
# BENCH_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh

CELLS=120 POINTS=1000 FEW=10 STEPS=3 REPEATS=3
for a in "$@"; do
    case $a in
    --smoke) CELLS=20 POINTS=50 FEW=5 REPEATS=1 ;;
    --cells=*) CELLS=${a#*=} ;;
    --points=*) POINTS=${a#*=} ;;
    --repeats=*) REPEATS=${a#*=} ;;
    *) echo "usage: bench/probeheat.sh [--smoke | --cells=n | --points=n | --repeats=n]" >&2; exit 1 ;;
    esac
done

bench_build probeheat probeval2 probeheat2
BIN=$(cd "$BUILD/bin" && pwd)
bench_core
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# A square of CELLS x CELLS cells of 1 mm, two triangles each; node
# temperatures T = s (10 + x + 2 y) at step s (x, y in mm), linear, so that
# every fit is exact.
awk -v n="$CELLS" -v steps="$STEPS" 'BEGIN {
    nodes = (n + 1) * (n + 1); elems = 2 * n * n
    print "TITL" > "Model.msh"; print "BENCH" > "Model.msh"; print "MSIZ" > "Model.msh"
    printf "%d,%d,1\n", elems, nodes > "Model.msh"; print "GRID" > "Model.msh"
    print "TEMP" > "Temp.pst"; print steps > "Temp.pst"; print "NODE" > "Temp.pst"
    for (j = 0; j <= n; j++)
        for (i = 0; i <= n; i++) {
            k = j * (n + 1) + i + 1
            printf "%d,%d,%d,0\n", k, i, j > "Model.msh"
            print k > "Temp.pst"
            line = ""
            for (s = 1; s <= steps; s++)
                line = line (s > 1 ? ", " : "") s * (10 + i + 2 * j)
            print line > "Temp.pst"
        }
    print "-1" > "Model.msh"; print "CONC" > "Model.msh"; print "-1" > "Temp.pst"
    e = 0
    for (j = 0; j < n; j++)
        for (i = 0; i < n; i++) {
            a = j * (n + 1) + i + 1; b = a + 1; c = b + n + 1; d = a + n + 1
            printf "%d,203,1,%d,%d,%d,1\n", ++e, a, b, c > "Model.msh"
            printf "%d,203,1,%d,%d,%d,1\n", ++e, a, c, d > "Model.msh"
        }
    print "-1" > "Model.msh"
}'
# Points spread evenly over the square (metres).
points() {
    awk -v n="$CELLS" -v m="$1" 'BEGIN {
        for (k = 1; k <= m; k++)
            printf "%d %.7f %.7f\n", k, (k * 0.6180339887 % 1) * n * 0.001, ((k - 0.5) / m) * n * 0.001
        print 0
    }'
}
points "$POINTS" > many.pin
points "$FEW" > few.pin
# probeval2's post file: the potential at the nodes, B, |B|, the centre,
# the area and pj per element (the values do not change the search).
awk -v n="$CELLS" 'BEGIN {
    print "GVAL"
    for (k = 1; k <= (n + 1) * (n + 1); k++) { print k; print 0.001 * k }
    print "-1"; print "EVAL"
    for (e = 1; e <= 2 * n * n; e++) { print e; print "0.5, -0.25, 0, 0.56, 0, 0, 0, 5e-7, 7" }
    print "-1"
}' > Model.pst

# Seconds of one run of the command (the median of REPEATS runs).
median_seconds() {
    local t=() k start end
    for ((k = 0; k < REPEATS; k++)); do
        start=$(date +%s%N)
        taskset -c "$CORE" "$@" > /dev/null 2> err.txt || { echo "bench: $1 failed:" >&2; cat err.txt >&2; exit 1; }
        end=$(date +%s%N)
        t+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${t[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'
}

echo "# bench/probeheat.sh $*, $(date +%F), ${BUILD_TYPE:-default} build, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
echo "# $((2 * CELLS * CELLS)) triangles, $(((CELLS + 1) * (CELLS + 1))) nodes, $STEPS steps; median of $REPEATS run(s)"
printf '%-11s %7s %9s %13s %6s\n' program points seconds us_per_search load
row() {
    local prog=$1 npts=$2 searches=$3
    shift 3
    local s
    s=$(median_seconds "$BIN/$prog" "$@")
    awk -v p="$prog" -v n="$npts" -v s="$s" -v m="$searches" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
        'BEGIN { printf "%-11s %7d %9.3f %13.2f %6s\n", p, n, s, s * 1e6 / m, l }'
}
for pin in many few; do
    npts=$POINTS
    [ "$pin" = few ] && npts=$FEW
    # probeheat searches every point at every step, the other two once.
    row probeheat "$npts" $((npts * STEPS)) "$pin.pin" out.txt Model.msh Temp.pst heat.log
    row probeheat2 "$npts" "$npts" "$pin.pin" Temp.field Model.msh Temp.pst heat2.log 0
    row probeval2 "$npts" "$npts" "$pin.pin" Model.field Model.msh Model.pst val2.log 0
done

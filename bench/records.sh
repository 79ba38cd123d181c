#!/usr/bin/env bash
# The cost of the made-from record (the top README, "How a program knows
# its inputs are current") against the programs' own run times, each run
# pinned to one core (BENCH_CORE, the last core by default), each figure
# the median of three, the spread (largest less smallest of the three, in
# % of the median) and the one-minute load average after the row beside it.
# - modelprep 0 0 and inpsplit on the square planar mesh of
#   selka_bench_msh (1e6 elements unless told): the program's wall time,
#   the time to hash every file its blocks in made-from.txt name (its
#   outputs and their sources, each once), and that share of the run.
# - timeloop on the thermal road of a smaller mesh (1e4 elements unless
#   told) over many steps: wall seconds per step, the record's size at the
#   end, the seconds a program pays to read that record and write it again
#   (two such writes a step: before the solver and by it), and that share
#   of a step. Hashing should lie within the spread of the run itself.
# BASE_BUILD=<build folder of another commit> runs that build's programs on
# the same inputs as well (its own folders, its runs and this build's taken
# in turn, the order turning each run) and adds the table of this build
# against it: wall and CPU seconds (user + system) of modelprep, inpsplit
# and a timeloop step, medians of three, and the ratios this over base.
#   bench/records.sh                         1e6 elements, timeloop 1e4 x 100 steps
#   bench/records.sh --elements=1e5 --steps=20 --timeloop=2e3
#   BASE_BUILD=/tmp/old/build bench/records.sh
# The recorded table: bench/records.sh > bench/results/$(date +%F)-records.txt
# BENCH_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh

ELEMENTS=1e6 TL_ELEMENTS=1e4 STEPS=100
for a in "$@"; do
    case $a in
    --elements=*) ELEMENTS=${a#*=} ;;
    --timeloop=*) TL_ELEMENTS=${a#*=} ;;
    --steps=*) STEPS=${a#*=} ;;
    *) echo "usage: bench/records.sh [--elements=n] [--timeloop=n] [--steps=n]" >&2; exit 1 ;;
    esac
done

[ -x /usr/bin/time ] || bench_install time
bench_build modelprep inpsplit timeloop potsolv selka_bench_msh selka_bench_records
BINS=("$(cd "$BUILD/bin" && pwd)")
BIN=${BINS[0]}
if [ -n "${BASE_BUILD:-}" ]; then
    base=$BASE_BUILD
    [ ! -d "$base/bin" ] || base=$base/bin
    BINS+=("$(cd "$base" && pwd)")
fi
bench_core

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
echo "# bench/records.sh --elements=$ELEMENTS --timeloop=$TL_ELEMENTS --steps=$STEPS, $(date +%F), $(getconf _NPROCESSORS_ONLN) cores, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"

# median_of <file> [column]: "<median> <spread %>" of the column (1: wall
# seconds, 2: CPU seconds) of three runs.
median_of() {
    awk -v c="${2:-1}" '{ print $c }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { m = v[2]; printf "%.4f %.1f\n", m, (m > 0 ? 100 * (v[3] - v[1]) / m : 0) }'
}

# run3 <folder stem> <program> <args...>: three pinned runs of each build's
# program in its own folder (<stem>-<build index>), the builds in turn, the
# order turning each run: "<wall> <cpu>" seconds a line into
# <stem>-<build index>.runs.
run3() {
    local stem=$1 prog=$2 run k b
    shift 2
    for b in "${!BINS[@]}"; do
        : > "$WORK/$stem-$b.runs"
    done
    for run in 1 2 3; do
        for k in "${!BINS[@]}"; do
            b=$(((k + run) % ${#BINS[@]}))
            (cd "$WORK/$stem-$b" &&
                taskset -c "$CORE" /usr/bin/time -f '%e %U %S' -o "$WORK/time.txt" "${BINS[$b]}/$prog" "$@" > /dev/null) ||
                { echo "$prog (${BINS[$b]}) failed"; exit 1; }
            awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$WORK/time.txt" >> "$WORK/$stem-$b.runs"
        done
    done
}

# against <label> <elements> <stem> [divisor]: the line of this build against
# the base from the runs of run3 (each time over the divisor: per step).
against() {
    [ ${#BINS[@]} -gt 1 ] || return 0
    local w0 w1 c0 c1 _
    read -r w0 _ < <(median_of "$WORK/$3-0.runs" 1)
    read -r w1 _ < <(median_of "$WORK/$3-1.runs" 1)
    read -r c0 _ < <(median_of "$WORK/$3-0.runs" 2)
    read -r c1 _ < <(median_of "$WORK/$3-1.runs" 2)
    awk -v p="$1" -v e="$2" -v d="${4:-1}" -v w0="$w0" -v w1="$w1" -v c0="$c0" -v c1="$c1" \
        -v l="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
            printf "%-10s %9d %9.4f %9.4f %7.3f %9.4f %9.4f %7.3f %6s\n", p, e, w0 / d, w1 / d,
                (w1 > 0 ? w0 / w1 : 0), c0 / d, c1 / d, (c1 > 0 ? c0 / c1 : 0), l }' >> "$WORK/against.txt"
}

# The files of the record that name `writer` as their writer, with their
# sources, each once.
files_of() {
    awk -v w="$1" '$1 == "file" { mine = $4 == w; if (mine) print substr($0, index($0, $4) + length($4) + 1) }
                   $1 == "from" && mine { n = $0; for (k = 1; k <= 3; k++) sub(/^[^ ]+ /, "", n); print n }' \
        made-from.txt | sort -u
}

echo
echo "## hashing against the run ($ELEMENTS elements)"
printf '%-10s %9s %9s %8s %8s %9s %8s %8s %6s\n' program elements files MB run_s spread_% hash_s share_% load
mkdir em-0 && cd em-0
read -r nelem _ < <("$BIN/selka_bench_msh" "$ELEMENTS" 3)
[ ${#BINS[@]} -eq 1 ] || cp -a . ../em-1
for step in "modelprep 0 0" "inpsplit"; do
    read -r -a cmd <<< "$step"
    run3 em "${cmd[@]}"
    against "${cmd[0]}" "$nelem" em
    read -r secs spread < <(median_of ../em-0.runs)
    mapfile -t files < <(files_of "${cmd[0]}")
    taskset -c "$CORE" "$BIN/selka_bench_records" hash "${files[@]}" > hash.txt
    awk -v p="${cmd[0]}" -v e="$nelem" -v s="$secs" -v sp="$spread" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
        '{ h += $2; mb += $3; n++ }
         END { printf "%-10s %9d %9d %8.1f %8.3f %9.1f %8.4f %8.2f %6s\n", p, e, n, mb, s, sp, h, 100 * h / s, l }' hash.txt
done
cd ..

echo
echo "## timeloop steps ($TL_ELEMENTS elements, $STEPS steps)"
printf '%-10s %9s %7s %10s %9s %10s %10s %8s %6s\n' program elements steps s_per_step spread_% record_KB flush_s share_% load
mkdir tl-start-0 && cd tl-start-0
read -r nelem _ < <("$BIN/selka_bench_msh" "$TL_ELEMENTS" 3)
[ ${#BINS[@]} -eq 1 ] || cp -a . ../tl-start-1
for b in "${!BINS[@]}"; do
    # Each build's inputs made by its own modelprep and inpsplit.
    cd "$WORK/tl-start-$b"
    "${BINS[$b]}/modelprep" 0 -1 > /dev/null
    "${BINS[$b]}/inpsplit" > /dev/null
    sed -i "1s/^\([0-9]*\) \([0-9]*\) [0-9]*/\1 \2 $STEPS/" at-step-data.txt
done
for b in "${!BINS[@]}"; do
    : > "$WORK/tl-$b.runs"
done
for run in 1 2 3; do
    for k in "${!BINS[@]}"; do
        b=$(((k + run) % ${#BINS[@]}))
        # Each run from the folder as inpsplit left it: the record grows with the run.
        rm -rf "$WORK/tl-$b" && cp -a "$WORK/tl-start-$b" "$WORK/tl-$b" && cd "$WORK/tl-$b"
        taskset -c "$CORE" /usr/bin/time -f '%e %U %S' -o "$WORK/time.txt" "${BINS[$b]}/timeloop" > /dev/null ||
            { echo "timeloop (${BINS[$b]}) failed"; exit 1; }
        awk -v n="$STEPS" '{ printf "%.6f %.6f\n", $1 / n, ($2 + $3) / n }' "$WORK/time.txt" >> "$WORK/tl-$b.runs"
    done
done
cd "$WORK/tl-0"
against timeloop "$nelem" tl
read -r per_step spread < <(median_of ../tl-0.runs)
read -r flush kb < <(taskset -c "$CORE" "$BIN/selka_bench_records" flush)
awk -v e="$nelem" -v n="$STEPS" -v s="$per_step" -v sp="$spread" -v kb="$kb" -v f="$flush" \
    -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%-10s %9d %7d %10.4f %9.1f %10.1f %10.5f %8.2f %6s\n", "timeloop", e, n, s, sp, kb, f, 100 * 2 * f / s, l }'

if [ ${#BINS[@]} -gt 1 ]; then
    echo
    echo "## this build against the base (${BINS[1]}): medians of three, the runs taken in turn; timeloop a step"
    printf '%-10s %9s %9s %9s %7s %9s %9s %7s %6s\n' program elements this_s base_s wall_x this_cpu base_cpu cpu_x load
    cat "$WORK/against.txt"
fi

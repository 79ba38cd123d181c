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
#   bench/records.sh                         1e6 elements, timeloop 1e4 x 100 steps
#   bench/records.sh --elements=1e5 --steps=20 --timeloop=2e3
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
BIN=$(cd "$BUILD/bin" && pwd)
bench_core

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
echo "# bench/records.sh --elements=$ELEMENTS --timeloop=$TL_ELEMENTS --steps=$STEPS, $(date +%F), $(getconf _NPROCESSORS_ONLN) cores, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"

# median_of <file of one number a line>: "<median> <spread %>"
median_of() {
    sort -g "$1" | awk '{ v[NR] = $1 } END { m = v[2]; printf "%.4f %.1f\n", m, (m > 0 ? 100 * (v[3] - v[1]) / m : 0) }'
}

# run3 <command...>: the wall seconds of three pinned runs into runs.txt.
run3() {
    : > runs.txt
    for run in 1 2 3; do
        taskset -c "$CORE" /usr/bin/time -f '%e' -o time.txt "$@" > /dev/null ||
            { echo "$* failed"; exit 1; }
        cat time.txt >> runs.txt
    done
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
mkdir em && cd em
read -r nelem _ < <("$BIN/selka_bench_msh" "$ELEMENTS" 3)
for step in "modelprep 0 0" "inpsplit"; do
    read -r -a cmd <<< "$step"
    run3 "$BIN/${cmd[0]}" "${cmd[@]:1}"
    read -r secs spread < <(median_of runs.txt)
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
mkdir tl && cd tl
read -r nelem _ < <("$BIN/selka_bench_msh" "$TL_ELEMENTS" 3)
"$BIN/modelprep" 0 -1 > /dev/null
"$BIN/inpsplit" > /dev/null
sed -i "1s/^\([0-9]*\) \([0-9]*\) [0-9]*/\1 \2 $STEPS/" at-step-data.txt
mkdir ../tl-start && cp -a . ../tl-start/
: > ../steps.txt
for run in 1 2 3; do
    # Each run from the folder as inpsplit left it: the record grows with the run.
    find . -mindepth 1 -delete && cp -a ../tl-start/. .
    taskset -c "$CORE" /usr/bin/time -f '%e' -o time.txt "$BIN/timeloop" > /dev/null ||
        { echo "timeloop failed"; exit 1; }
    awk -v n="$STEPS" '{ print $1 / n }' time.txt >> ../steps.txt
done
read -r per_step spread < <(median_of ../steps.txt)
read -r flush kb < <(taskset -c "$CORE" "$BIN/selka_bench_records" flush)
awk -v e="$nelem" -v n="$STEPS" -v s="$per_step" -v sp="$spread" -v kb="$kb" -v f="$flush" \
    -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%-10s %9d %7d %10.4f %9.1f %10.1f %10.5f %8.2f %6s\n", "timeloop", e, n, s, sp, kb, f, 100 * 2 * f / s, l }'

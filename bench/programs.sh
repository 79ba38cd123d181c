#!/usr/bin/env bash
# Whole-program timing: harmsolv and potsolv on square planar models written
# as text inputs, each run under strace (file opens only), split into the
# steps of the run by the first opens that start them. Prints one line per
# run: reading (text conversion), numbering (unknowns and matrix index),
# element records (centres and element structs), assembly, solve, results.
#   bench/programs.sh                 1e5 and 1e6 unknowns
#   bench/programs.sh 1e4             the sizes given (unknowns)
#   bench/programs.sh limits          only the limits figure (below)
#   bench/programs.sh rows [sizes]    only the pinned rows (below), 1e6 nodes
#                                     unless sizes are given
# Then the limits figure: a 28-node strip (13 by 1 cells) run with the
# limits of its model, with maxnog, maxfelm and maxbelm at 999999999, and
# with every limit of line 1 at 999999999: seconds, peak resident MB and how
# the run ended (a small model with large limits runs in small-model time
# and memory, or refuses promptly with "Can't allocate").
# The pinned rows: inpsplit on the harmonic model's master input, potsolv,
# harmsolv and transolv on their kinds' texts, timeloop on the split scalar
# model (two steps of potsolv), each run pinned to one core (BENCH_CORE, the
# last by default) with taskset: seconds and peak resident memory, each the
# median of three runs, microseconds and bytes per node, and the one-minute
# load average after the row. BENCH_BASE_BIN=<bin folder of another build>
# runs that build's programs too, its runs and this build's taken in turn,
# and prints its row after this build's and the ratios (this over base).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
command -v strace >/dev/null || bench_install strace
[ -x /usr/bin/time ] || bench_install time
bench_build harmsolv potsolv transolv inpsplit timeloop selka_bench_model
BIN=$(cd "$BUILD/bin" && pwd)
SIZES=("$@")
ROWS=()
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1e5 1e6)
[ "${SIZES[*]}" != limits ] || SIZES=()
if [ "${SIZES[0]:-}" = rows ]; then
    ROWS=("${SIZES[@]:1}")
    [ ${#ROWS[@]} -gt 0 ] || ROWS=(1e6)
    SIZES=()
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# pinned_rows <size>...: the pinned rows of each size.
pinned_rows() {
    bench_core
    local builds=("$BIN") names=(this)
    if [ -n "${BENCH_BASE_BIN:-}" ]; then
        builds+=("$(cd "$BENCH_BASE_BIN" && pwd)")
        names+=(base)
    fi
    echo "pinned rows on CPU $CORE, load $(cut -d' ' -f1 /proc/loadavg) at the start"
    printf '%-9s %-5s %9s %9s %9s %9s %9s %6s\n' program build nodes seconds us/node peak_MB \
        B/node load
    local size cells nodes run prog model b r k
    for size in "$@"; do
        cells=$(awk -v n="$size" 'BEGIN { printf "%d", sqrt(n) + 0.5 }')
        nodes=$(((cells + 1) * (cells + 1)))
        for run in "inpsplit split-harm" "potsolv scalar" "harmsolv harm" "transolv trans" \
            "timeloop split-heat"; do
            set -- $run
            prog=$1 model=$2
            # One prepared folder a build (timeloop's inputs split by the
            # build's own inpsplit); each run starts on a fresh copy of it.
            for b in "${!builds[@]}"; do
                mkdir -p "$WORK/model-$b" && cd "$WORK/model-$b"
                "$BIN/selka_bench_model" "$model" "$cells"
                [ "$prog" != timeloop ] || "${builds[$b]}/inpsplit" >/dev/null
                cd - >/dev/null
            done
            for r in 1 2 3; do
                # The builds' order turns each round, so both meet the same
                # drift of the load.
                for k in "${!builds[@]}"; do
                    b=$(((k + r) % ${#builds[@]}))
                    rm -rf "$WORK/run" && cp -r "$WORK/model-$b" "$WORK/run" && cd "$WORK/run"
                    taskset -c "$CORE" /usr/bin/time -f '%e %M' -o "$WORK/time-$b-$r.txt" \
                        "${builds[$b]}/$prog" >/dev/null 2>&1 ||
                        { echo "$prog (${names[$b]}) failed:"; tail -5 ./*.log; exit 1; }
                    cd - >/dev/null
                done
            done
            for b in "${!builds[@]}"; do
                cat "$WORK"/time-"$b"-[123].txt | awk -v prog="$prog" -v name="${names[$b]}" \
                    -v nodes="$nodes" -v load="$(cut -d' ' -f1 /proc/loadavg)" '
                    { s[NR] = $1; m[NR] = $2 }
                    function median(a,   x, y, z) {
                        x = a[1]; y = a[2]; z = a[3]
                        return x < y ? (y < z ? y : (x < z ? z : x)) : (x < z ? x : (y < z ? z : y))
                    }
                    END {
                        sec = median(s); kb = median(m)
                        printf "%-9s %-5s %9d %9.3f %9.3f %9.1f %9.1f %6s\n", prog, name, nodes,
                            sec, sec * 1e6 / nodes, kb / 1024, kb * 1024 / nodes, load
                    }' | tee -a "$WORK/rows.txt"
            done
            if [ ${#builds[@]} -eq 2 ]; then
                tail -2 "$WORK/rows.txt" | awk '{ s[NR] = $4; m[NR] = $6 }
                    END { printf "%-9s %-5s %9s %9.3f %9s %9.3f\n", "", "ratio", "", s[1] / s[2], "",
                          m[1] / m[2] }'
            fi
            rm -rf "$WORK"/model-* "$WORK/run"
        done
    done
}
[ ${#SIZES[@]} -eq 0 ] || printf '%-9s %9s %9s %9s %9s %9s %9s %9s %9s\n' program unknowns reading number elements \
    assembly solve results total_s
for size in ${SIZES[@]+"${SIZES[@]}"}; do
    cells=$(awk -v n="$size" 'BEGIN { printf "%d", sqrt(n) + 0.5 }')
    for run in "harmsolv harm as t-femc" "potsolv scalar sc t-femr"; do
        set -- $run
        prog=$1 kind=$2 pre=$3 sys=$4
        rm -rf "$WORK"/* && cd "$WORK"
        "$BIN/selka_bench_model" "$kind" "$cells"
        strace --seccomp-bpf -f -ttt -e trace=openat,exit_group -o trace.txt "$BIN/$prog" ||
            { echo "$prog failed:"; tail -5 "$prog.log"; exit 1; }
        # Each step starts at the n-th open of the file it reads first.
        awk -v prog="$prog" -v pre="$pre" -v sys="$sys" -v n=$(((cells - 1) * (cells - 1))) '
            /openat\(AT_FDCWD, "/ && !/ENOENT/ {
                match($0, /"[^"]*"/); f = substr($0, RSTART + 1, RLENGTH - 2)
                seen[f]++; key = f ":" seen[f]
                if (!(key in at)) at[key] = $2
            }
            /exit_group/ { end = $2 }
            NR == 1 { start = $2 }
            END {
                m[1] = at["t-lcs-data.txt:1"]; m[2] = at["t-nodes-struct.tmp:2"]
                m[3] = at["t-felm-cntr.tmp:1"]; m[4] = at[pre "-felm-struct.tmp:2"]
                m[5] = at[sys "-matrix.tmp:2"]; m[6] = at[sys "-solution.tmp:2"]; m[7] = end
                printf "%-9s %9d", prog, n
                for (k = 1; k <= 6; ++k) printf " %9.3f", m[k + 1] - m[k]
                printf " %9.3f\n", end - start
            }' trace.txt
        cd - >/dev/null
    done
done

if [ ${#ROWS[@]} -gt 0 ]; then
    pinned_rows "${ROWS[@]}"
    exit 0
fi

echo
printf '%-9s %-14s %9s %9s  %s\n' program limits seconds peak_MB outcome
MAX=999999999
for run in "harmsolv harm as" "potsolv scalar sc"; do
    set -- $run
    prog=$1 kind=$2 pre=$3
    for limits in model nodes all; do
        rm -rf "$WORK"/* && cd "$WORK"
        "$BIN/selka_bench_model" "$kind" 13x1
        # Line 1: maxnog maxfelm maxbelm maxprp maxndim maxnzero [maxedg].
        case $limits in
        nodes) awk -v m=$MAX 'NR == 1 { $1 = m; $2 = m; $3 = m } { print }' \
                   "$pre-cntl-data.txt" >c.txt ;;
        all) awk -v m=$MAX 'NR == 1 { for (i = 1; i <= NF; ++i) $i = m } { print }' \
                 "$pre-cntl-data.txt" >c.txt ;;
        *) cp "$pre-cntl-data.txt" c.txt ;;
        esac
        mv c.txt "$pre-cntl-data.txt"
        status=0
        /usr/bin/time -f '%e %M' -o time.txt "$BIN/$prog" >/dev/null 2>&1 || status=$?
        read -r secs kb < <(tail -1 time.txt)
        outcome=$(grep -m1 'Error\.' "$prog.log" | sed 's/^ *//' || true)
        [ -n "$outcome" ] || outcome="complete, status $status"
        printf '%-9s %-14s %9.2f %9.1f  %s\n' "$prog" "$limits" "$secs" \
            "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$outcome"
        cd - >/dev/null
    done
done

#!/usr/bin/env bash
# Whole-program timing: harmsolv and potsolv on square planar models written
# as text inputs, each run under strace (file opens only), split into the
# steps of the run by the first opens that start them. Prints one line per
# run: reading (text conversion), numbering (unknowns and matrix index),
# element records (centres and element structs), assembly, solve, results.
#   bench/programs.sh                 1e5 and 1e6 unknowns
#   bench/programs.sh 1e4             the sizes given (unknowns)
#   bench/programs.sh limits          only the limits figure (below)
# Then the limits figure: a 28-node strip (13 by 1 cells) run with the
# limits of its model, with maxnog, maxfelm and maxbelm at 999999999, and
# with every limit of line 1 at 999999999: seconds, peak resident MB and how
# the run ended (a small model with large limits runs in small-model time
# and memory, or refuses promptly with "Can't allocate").
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh
command -v strace >/dev/null || bench_install strace
[ -x /usr/bin/time ] || bench_install time
bench_build harmsolv potsolv selka_bench_model
BIN=$(cd "$BUILD/bin" && pwd)
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1e5 1e6)
[ "${SIZES[*]}" != limits ] || SIZES=()

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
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

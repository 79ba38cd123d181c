#!/usr/bin/env bash
# The cost of a start: a loop of tiny runs of each program (what timeloop's
# steps and the thermal road's three starts a step are made of), this build
# against another one. The case is examples/road (600 nodes): delmesh,
# modelprep, inpsplit, satmag-n1, losscalc and reswrite each run in the
# road's folder as the steps before it left it, made by the same build's
# programs; potsolv on selka_bench_model's split-heat model of 10 by 10
# cells, split by the build's inpsplit. After one run to settle the folder,
# each row is a loop of n runs in that folder (a step run again, as timeloop
# does), the whole loop pinned to one core (BENCH_CORE, the last by
# default): wall and CPU milliseconds a run (user + system of the runs,
# from the shell's times of the loop), each the median of three rounds, the
# builds taken in turn within a round in ten turns of n/10 runs each (the
# order turning each time); the
# system calls of one run (strace -c -f: all, and stat, open, read, write),
# the instructions of one run (valgrind's callgrind, where installed; not in
# --smoke), the ratios this over base and the one-minute load average after
# the row.
# "exec" is the same loop of /bin/true: the fork and exec every row holds.
#   BASE_BUILD=/tmp/old/build bench/starts.sh       n = 200
#   bench/starts.sh --runs=50 --programs=inpsplit,potsolv
#   bench/starts.sh --smoke                         3 runs, one round (run.sh --smoke)
# BASE_BUILD: a build folder of another commit (its bin/ holds the
# programs), built as this one is; without it only this build's rows.
# The recorded table: BASE_BUILD=... bench/starts.sh > bench/results/$(date +%F)-starts.txt
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_lib.sh

RUNS=200 ROUNDS=3 CHUNKS=10 INSTRUCTIONS=yes
PROGRAMS=(delmesh modelprep inpsplit potsolv satmag-n1 losscalc reswrite)
for a in "$@"; do
    case $a in
    --smoke) RUNS=3 ROUNDS=1 CHUNKS=1 INSTRUCTIONS=no ;;
    --runs=*) RUNS=${a#*=} ;;
    --programs=*) IFS=, read -r -a PROGRAMS <<< "${a#*=}" ;;
    *) echo "usage: bench/starts.sh [--smoke] [--runs=n] [--programs=a,b,...]" >&2; exit 1 ;;
    esac
done

command -v strace >/dev/null || bench_install strace || true
# The road's script, which makes the front-end step, runs every program of it.
bench_build delmesh modelprep inpsplit potsolv satmag-n1 losscalc reswrite probeval2 gridform \
    selka_bench_model
BINS=("$(cd "$BUILD/bin" && pwd)")
NAMES=(this)
if [ -n "${BASE_BUILD:-}" ]; then
    base=$BASE_BUILD
    [ ! -d "$base/bin" ] || base=$base/bin
    BINS+=("$(cd "$base" && pwd)")
    NAMES+=(base)
fi
bench_core
HERE=$(pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# commit_of <bin folder>: the short commit of the sources it was built from.
commit_of() {
    local src
    src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/../CMakeCache.txt" 2>/dev/null)
    git -C "${src:-.}" rev-parse --short HEAD 2>/dev/null || echo unknown
}

# The arguments of each program's step on the road.
args_of() {
    case $1 in
    delmesh) echo "delmesh.log delmesh.in Model.msh Model.val" ;;
    modelprep) echo "0 0" ;;
    esac
}

# prepare <build index>: the folder before each step, $WORK/<b>/<program>.
# The road's front-end step (its delmesh.in) comes from examples/road/run.sh
# with this build; every step after it is the build's own. Status 2 (results
# written with a warning) is the road's.
prepare() {
    local b=$1 bin=${BINS[$1]} prog rc args
    mkdir -p "$WORK/$b/road" && cd "$WORK/$b/road"
    cp "$HERE"/examples/road/{Model.csv,Ana.csv,Prop.csv,Model.pin} "$WORK/front/delmesh.in" .
    for prog in delmesh modelprep inpsplit satmag-n1 losscalc reswrite; do
        cp -a . "../$prog"
        rc=0
        read -r -a args <<< "$(args_of "$prog")"
        "$bin/$prog" "${args[@]}" > /dev/null 2>&1 || rc=$?
        [ "$rc" = 0 ] || [ "$rc" = 2 ] ||
            { echo "bench/starts.sh: $prog (${NAMES[$b]}) failed on the road, status $rc"; exit 1; }
    done
    mkdir -p "$WORK/$b/potsolv" && cd "$WORK/$b/potsolv"
    "${BINS[0]}/selka_bench_model" split-heat 10
    "$bin/inpsplit" > /dev/null
    cd "$HERE"
}

bash examples/road/run.sh "${BINS[0]}" "$WORK/front" > /dev/null
for b in "${!BINS[@]}"; do
    prepare "$b"
done

echo "# bench/starts.sh $*, $(date +%F), $(getconf _NPROCESSORS_ONLN) cores, pinned to core $CORE, load average at start $(cut -d' ' -f1-3 /proc/loadavg)"
for b in "${!BINS[@]}"; do
    echo "# ${NAMES[$b]}: ${BINS[$b]} ($(commit_of "${BINS[$b]}"))"
done
command -v strace >/dev/null || echo "# strace not installed: no system call counts"
command -v valgrind >/dev/null || [ "$INSTRUCTIONS" = no ] ||
    echo "# valgrind not installed: no instruction counts"
printf '%-10s %-5s %5s %8s %8s %7s %7s %6s %20s %7s %8s %7s %6s\n' program build runs wall_ms cpu_ms wall_x \
    cpu_x calls stat/open/read/write calls_x instr_M instr_x load

# loop <n> <folder> <command...>: "<wall> <cpu>" seconds of n pinned runs.
loop() {
    local n=$1 dir=$2 t
    shift 2
    cd "$dir"
    TIMEFORMAT='%3R %3U %3S'
    # shellcheck disable=SC2016 # the loop's own arguments
    t=$( { time taskset -c "$CORE" bash -c \
        'for ((i = 0; i < $1; i++)); do "${@:2}" > /dev/null 2>&1 < /dev/null || [ $? = 2 ] || exit 1; done' \
        loop "$n" "$@" 2> /dev/null; } 2>&1) ||
        { echo "bench/starts.sh: $* failed in $dir"; exit 1; }
    cd "$HERE"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<< "$t"
}

# calls_of <folder> <command...>: "<all> <stat>/<open>/<read>/<write>" of one run.
calls_of() {
    local dir=$1
    shift
    if ! command -v strace >/dev/null; then
        echo "- -"
        return
    fi
    cd "$dir"
    strace -c -f -o "$WORK/strace.txt" "$@" > /dev/null 2>&1 || true
    cd "$HERE"
    awk '$NF == "total" { all = $(NF - 2) }
         NF >= 5 && $4 ~ /^[0-9]+$/ { c[$NF] = $4 }
         END { printf "%d %d/%d/%d/%d\n", all,
                   c["newfstatat"] + c["stat"] + c["lstat"] + c["fstat"] + c["statx"],
                   c["openat"] + c["open"], c["read"], c["write"] }' "$WORK/strace.txt"
}

# instructions_of <folder> <command...>: the instructions of one run, in millions.
instructions_of() {
    local dir=$1
    shift
    if [ "$INSTRUCTIONS" = no ] || ! command -v valgrind >/dev/null; then
        echo -
        return
    fi
    cd "$dir"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2> "$WORK/callgrind.txt" > /dev/null || true
    cd "$HERE"
    awk '/Collected :/ { n = $NF } END { if (n == "") print "-"; else printf "%.3f\n", n / 1e6 }' "$WORK/callgrind.txt"
}

# row <program> <folder under $WORK/<b>, "" for /bin/true>: the rows of each build.
row() {
    local prog=$1 dir=$2 r k b cmd args builds=("${!BINS[@]}")
    # The loop's own floor is the same for every build: one row.
    [ -n "$dir" ] || builds=(0)
    read -r -a args <<< "$(args_of "$prog")"
    for b in "${builds[@]}"; do
        : > "$WORK/times-$b.txt"
    done
    # A round's runs of each build come in CHUNKS turns, the builds in
    # turn, so that a machine whose speed drifts (a shared host) slows
    # every build alike.
    local c chunk=$(((RUNS + CHUNKS - 1) / CHUNKS)) left
    for ((r = 0; r < ROUNDS; r++)); do
        for b in "${builds[@]}"; do
            : > "$WORK/round-$b.txt"
            if [ -n "$dir" ] && [ "$r" = 0 ]; then
                # The first run settles the folder (its outputs and record as a rerun finds them).
                (cd "$WORK/$b/$dir" && "${BINS[$b]}/$prog" "${args[@]}" > /dev/null 2>&1 < /dev/null) || [ $? = 2 ]
            fi
        done
        for ((c = 0, left = RUNS; left > 0; c++, left -= chunk)); do
            for k in "${builds[@]}"; do
                b=$(((k + r + c) % ${#builds[@]}))
                if [ -z "$dir" ]; then
                    loop $((left < chunk ? left : chunk)) "$WORK" /bin/true >> "$WORK/round-$b.txt"
                else
                    cmd=("${BINS[$b]}/$prog" "${args[@]}")
                    loop $((left < chunk ? left : chunk)) "$WORK/$b/$dir" "${cmd[@]}" >> "$WORK/round-$b.txt"
                fi
            done
        done
        for b in "${builds[@]}"; do
            awk '{ w += $1; c += $2 } END { printf "%.3f %.3f\n", w, c }' "$WORK/round-$b.txt" >> "$WORK/times-$b.txt"
        done
    done
    for b in "${builds[@]}"; do
        if [ -z "$dir" ]; then
            echo "- - -"
        else
            echo "$(calls_of "$WORK/$b/$dir" "${BINS[$b]}/$prog" "${args[@]}")" \
                "$(instructions_of "$WORK/$b/$dir" "${BINS[$b]}/$prog" "${args[@]}")"
        fi > "$WORK/calls-$b.txt"
    done
    for b in "${builds[@]}"; do
        awk -v n="$RUNS" '
            function median(a, m,   i, j, t) {
                for (i = 2; i <= m; i++)
                    for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
                return a[int((m + 1) / 2)]
            }
            FILENAME ~ /times/ { w[++m] = $1; c[m] = $2; next }
            { calls = $1; split_ = $2; instr = $3 }
            END { printf "%.4f %.4f %s %s %s\n", 1000 * median(w, m) / n, 1000 * median(c, m) / n, calls, split_,
                      instr }' \
            "$WORK/times-$b.txt" "$WORK/calls-$b.txt" > "$WORK/row-$b.txt"
    done
    local load
    load=$(cut -d' ' -f1 /proc/loadavg)
    for b in "${builds[@]}"; do
        awk -v p="$prog" -v name="$([ -n "$dir" ] && echo "${NAMES[$b]}" || echo -)" -v n="$RUNS" \
            -v load="$load" -v base="$([ "$b" = 0 ] && [ ${#builds[@]} -gt 1 ] && cat "$WORK/row-1.txt")" '
            function ratio(x, y) { return (y + 0 > 0 && x != "-") ? sprintf("%.3f", x / y) : "-" }
            { split(base, o, " ")
              printf "%-10s %-5s %5d %8.3f %8.3f %7s %7s %6s %20s %7s %8s %7s %6s\n", p, name, n, $1, $2,
                  ratio($1, o[1]), ratio($2, o[2]), $3, $4, ratio($3, o[3]), $5, ratio($5, o[5]), load }' \
            "$WORK/row-$b.txt"
    done
}

row exec ""
for prog in "${PROGRAMS[@]}"; do
    case $prog in
    delmesh | modelprep | inpsplit | satmag-n1 | losscalc | reswrite) row "$prog" "$prog" ;;
    potsolv) row potsolv potsolv ;;
    *) echo "bench/starts.sh: no tiny case for $prog" >&2; exit 1 ;;
    esac
done

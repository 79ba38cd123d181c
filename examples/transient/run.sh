#!/usr/bin/env bash
# Runs the transient eddy-current sample with the programs in $1 in the work
# folder $2 (default: a temporary folder, removed at the end; emptied first
# when given): a step of vector potential A = 1 mWb/m applied at t = 0 to
# the face x = 0 of a conducting slab 200 mm deep (sigma 1e7 S/m, mu0)
# diffuses into it. Nothing steps transolv: this script runs one transolv
# per time step (40 steps of 0.25 ms) and copies the step's node values
# "at-nresl-struct.tmp" to "at-npresl-struct.tmp" for the next step, which
# it then runs with iswtrans 1. Each step's node table is kept as
# "at-node-resl-<step>.txt". Prints A along the slab after the last step.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
STEPS=${STEPS:-40}
if [ $# -ge 2 ]; then
    rm -rf "$2"
    mkdir -p "$2"
    WORK=$(cd "$2" && pwd)
else
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
fi
cp "$HERE"/*.txt "$WORK"/
cd "$WORK"
rm -f at-npresl-struct.tmp
for ((k = 1; k <= STEPS; k++)); do
    # Line 3 of the control file: iswtrans (0: no previous step), delta_t.
    if [ "$k" -gt 1 ]; then
        sed -i '3s/^0 /1 /' at-cntl-data.txt
    fi
    rc=0
    "$BIN"/transolv || rc=$?
    # 2: the step's results are written but its solve missed the tolerance.
    if [ "$rc" = 2 ]; then
        echo "run.sh: step $k: transolv ended with a warning, see $WORK/transolv.log" >&2
    elif [ "$rc" != 0 ]; then
        echo "run.sh: step $k: transolv failed (exit status $rc), see $WORK/transolv.log" >&2
        trap - EXIT   # the folder stays for its log
        exit "$rc"
    fi
    cp at-nresl-struct.tmp at-npresl-struct.tmp
    cp at-node-resl.txt "$(printf 'at-node-resl-%05d.txt' "$k")"
done
echo "A (Wb/m) along the slab at t = $(awk -v n="$STEPS" 'BEGIN { printf "%.2f", n * 0.25 }') ms:"
printf '%10s %14s\n' "x(mm)" "A"
awk 'NF == 4 && $1 >= 1 && $1 <= 41 && ($1 - 1) % 4 == 0 { printf "%10.1f %14.6e\n", $2 * 1000, $4 }' \
    at-node-resl.txt

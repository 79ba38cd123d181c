#!/usr/bin/env bash
# Runs the heat-up sample with the programs in $1 in a temporary folder:
# a steel bar 50 mm long whose end x = 0 is held at the initial temperature
# while the end x = 50 mm takes a surface heat flux of 100 kW/m^2, ramped up
# over 20 s, held to 60 s and ramped off by 80 s by a time function.
# inpsplit turns the master input into the scalar control and struct files
# and "at-step-data.txt" (40 steps of 5 s); timeloop steps potsolv through
# time. Prints the temperature rise at the heated end and at mid-length
# after every step.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$HERE"/*.txt "$WORK"/
cd "$WORK"
"$BIN"/inpsplit
"$BIN"/timeloop
echo "Temperature rise (K) of the bar (node 21 at x = 50 mm, node 11 at x = 25 mm):"
printf '%6s %8s %10s %10s\n' step "time(s)" "x=50mm" "x=25mm"
# The steps of this run, R + 1 .. R + nsteps from line 1 of at-step-data.txt:
# a copy of another step is not this run's.
read -r _ restart nsteps _ < at-step-data.txt
for ((step = restart + 1; step <= restart + nsteps; step++)); do
    f=$(printf 'sc-node-resl-%05d.txt' "$step")
    awk -v step="$step" 'NF == 4 && $1 == 21 { hot = $4 } NF == 4 && $1 == 11 { mid = $4 }
         END { printf "%6d %8.1f %10.3f %10.3f\n", step, 5.0 * step, hot, mid }' "$f"
done

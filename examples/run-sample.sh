#!/usr/bin/env bash
# Runs the sample analysis with the programs in $1 in a temporary folder:
# an axisymmetric induction heater (a coil around a conducting billet at
# 1 kHz), solved by the time-harmonic solver. Prints the log and the element
# results of the billet's surface.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$HERE"/induction/* "$WORK"/
cd "$WORK"
"$BIN"/harmsolv
grep -v 'convergence iter' harmsolv.log
echo
echo "Element results (first lines of as-felm-resl.txt):"
head -n 14 as-felm-resl.txt

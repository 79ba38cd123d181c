#!/usr/bin/env bash
# Runs the sample analysis with the programs in $1 in a temporary folder:
# an axisymmetric induction heater (a coil around a conducting billet at
# 1 kHz). inpsplit turns the master input into the harmonic control file and
# struct files, then the time-harmonic solver runs on them. Prints the logs
# and the first element results.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$HERE"/induction/* "$WORK"/
cd "$WORK"
"$BIN"/inpsplit
cat inpsplit.log
"$BIN"/harmsolv
grep -v 'convergence iter' harmsolv.log
echo
echo "Element results (first lines of as-felm-resl.txt):"
head -n 14 as-felm-resl.txt

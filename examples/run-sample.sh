#!/usr/bin/env bash
# Runs the sample analysis with the programs in $1 in a temporary folder:
# an axisymmetric induction heater (a coil around a steel billet at 1 kHz)
# whose billet saturates. inpsplit turns the master input into the harmonic
# control file and struct files, then satmag iterates the time-harmonic
# solver, renewing the billet's permeability from its B-H table until the
# average change of B is below 1e-3. Prints the iteration history and the
# peak flux density in the billet.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$HERE"/induction/* "$WORK"/
cd "$WORK"
"$BIN"/inpsplit
"$BIN"/satmag >/dev/null
echo "Iteration history (satmag.log):"
grep -E 'convergence iter no\.|eps max|eps average|Note\. eps_bh' satmag.log
echo
# Element results come in pairs of lines; the first holds noe, nop and the
# real and imaginary parts of br, bz and the current density.
awk 'NF == 8 && $2 == 2 { b = sqrt($4 * $4 + $7 * $7); if (b > peak) { peak = b; noe = $1 } }
     END { printf "Peak flux density amplitude in the billet: |Bz| = %.4f T (element %d)\n", peak, noe }' \
    as-felm-resl.txt

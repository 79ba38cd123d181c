#!/usr/bin/env bash
# Runs the sample analysis with the programs in $1 and keeps every file of the
# run in the folder $2 (default ./sample-results; emptied first): an
# axisymmetric induction heater, a coil around a steel billet at 1 kHz, whose
# billet saturates. inpsplit turns the master input into the harmonic control
# file and struct files, then satmag-n1 iterates the time-harmonic solver,
# renewing the billet's permeability from its B-H table until the average
# mismatch of B is below 1e-3. Prints the iteration history and the peak flux
# density in the billet with its element and position.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${2:-sample-results}
rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
cp "$HERE"/induction/*.txt "$OUT"/
cd "$OUT"
"$BIN"/inpsplit
rc=0
"$BIN"/satmag-n1 >/dev/null || rc=$?
# 2: results written, the iteration stopped at its limit (a "Warning." line).
if [ "$rc" != 0 ] && [ "$rc" != 2 ]; then
    echo "run-sample.sh: satmag-n1 failed (exit $rc), see $OUT/satmag.log" >&2
    exit "$rc"
fi

echo "Sample: axisymmetric induction heater at 1 kHz (examples/induction/README.md)."
echo "Results and logs kept in: $OUT"
echo
echo "B-H iteration ($OUT/satmag.log). The B-H table is applied to RMS values"
echo "(amplitude x 0.7071). eps: relative mismatch |B - B(H)| / |B| between the"
echo "solved flux density and the table at the solved field, largest element"
echo "(max) and over all billet elements (average); converged below 1e-3 average."
awk '/convergence iter no\./ { it = $NF }
     /eps max/ { mx = $NF }
     /eps average/ { printf "  iteration %3d   eps max %.3e   eps average %.3e\n", it, mx, $NF }
     /Note\. eps_bh|Warning\./ { print "  " $0 }' satmag.log
echo
# Element results come in pairs of lines; the first holds noe, nop and the
# real and imaginary parts of br, bz and the eddy-current density.
awk 'FILENAME == "t-node-data.txt" { r[$1] = $3; z[$1] = $4; next }
     FILENAME == "t-felm-data.txt" { if (NF == 3) noe = $1; else if (NF == 4) nodes[noe] = $0; next }
     NF == 8 && $2 == 2 {
         b = sqrt($3 * $3 + $4 * $4 + $6 * $6 + $7 * $7)
         if (b > peak) { peak = b; at = $1 }
     }
     END {
         split(nodes[at], n, " ")
         rc = (r[n[1]] + r[n[2]] + r[n[3]] + r[n[4]]) / 4
         zc = (z[n[1]] + z[n[2]] + z[n[3]] + z[n[4]]) / 4
         printf "Peak flux density in the billet: |B| = %.3f T amplitude (%.3f T RMS)\n", peak, peak * 0.70710678
         printf "  in element %d, centre r = %.2f mm, z = %.2f mm (billet surface r = 30 mm)\n", at, rc * 1000, zc * 1000
     }' t-node-data.txt t-felm-data.txt as-felm-resl.txt

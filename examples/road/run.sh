#!/usr/bin/env bash
# The whole road from a drawn model to a result on screen, with the programs
# in $1, in the work folder $2 (emptied first; default ./road-results), every
# file kept: a copper bar at the bottom of a closed slot in ideal iron, under
# a coil at 50 Hz. The drawn model "Model.csv" becomes delmesh's input, the
# mesh "Model.msh"; modelprep turns it with "Ana.csv" and "Prop.csv" into the
# solver inputs, inpsplit splits them, satmag-n1 runs the harmonic solver
# over the (straight-line) B-H tables, losscalc and reswrite give the loss
# total and "Model_post.pst", probeval2 the field at the points of
# "Model.pin", and gridform the desktop program's "Model.geo". Prints the
# loss total and the point values; README.md tells how to view the result.
set -euo pipefail
BIN=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=${2:-road-results}
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
cp "$HERE"/Model.csv "$HERE"/Ana.csv "$HERE"/Prop.csv "$HERE"/Model.pin "$WORK"/
cd "$WORK"

# Runs one program of the road; a failure names it and its log (the
# programs without a log have said what failed on standard error).
step() {
    local log=$1
    shift
    local rc=0
    "$BIN/$1" "${@:2}" || rc=$?
    if [ "$rc" != 0 ]; then
        failed "$1" "$rc" "$log"
    fi
}

# The same for a program whose status 2 means its results are written but
# are not to be trusted: the road goes on, and the status is kept in the
# variable named first.
step_or_2() {
    local var=$1 log=$2
    shift 2
    local rc=0
    "$BIN/$1" "${@:2}" || rc=$?
    if [ "$rc" != 0 ] && [ "$rc" != 2 ]; then
        failed "$1" "$rc" "$log"
    fi
    printf -v "$var" '%s' "$rc"
}

failed() {
    echo "run.sh: $1 failed (exit status $2)${3:+, see $WORK/$3}" >&2
    exit 1
}

# The front end's step: the title of the analysis table, the surfaces of
# the model CSV as delmesh's loops, its points, its count line's second
# value as the node total and each surface's density ratio as its region's
# size factor.
title=$(head -n 1 Ana.csv | tr -d '\r')
awk -F, -v title="$title" '{ sub(/\r$/, "") }
     NR == 5 { n = $1; total = $2 }
     NR == 6 { line = $0 }
     NR > 6 && NR <= 6 + n { loop[NR - 6] = $0 }
     NR == 7 + n { m = $1 }
     NR > 7 + n && NR <= 7 + n + m { point[NR - 7 - n] = $0 }
     NR == 8 + n + m { ratio = $0 }
     END {
         print title
         print n, total
         gsub(",", " ", line); print line
         for (i = 1; i <= n; i++) { gsub(",", " ", loop[i]); print loop[i] }
         print m
         for (i = 1; i <= m; i++) { gsub(",", " ", point[i]); print point[i] }
         gsub(",", " ", ratio); print ratio
     }' Model.csv > delmesh.in

step delmesh.log delmesh delmesh.log delmesh.in Model.msh Model.val > delmesh.out
# 2: the files are written, but the coils' currents do not sum to 0 and
# the held node takes the rest back.
step_or_2 modelprep_rc "" modelprep 0 0
step inpsplit.log inpsplit > /dev/null
# 2: the results are written, the B-H iteration stopped at its limit.
step_or_2 satmag_rc satmag.log satmag-n1 > satmag.out
# 2: the totals are written, but a Joule total is below 0 (no loss).
step_or_2 losscalc_rc losscalc.log losscalc
step "" reswrite
# Model.pst: reswrite's post file without the title lines and the "0" line
# after the node values (postproc/README.md).
awk 'NR > 2 && !(prev ~ /^ *-1$/ && $0 ~ /^ *0$/) { print } { prev = $0 }' \
    Model_post.pst > Model.pst
# 2: the field file is written, but a point lies in no element (its values
# are written as 0).
step_or_2 probeval2_rc probeval2.log probeval2 Model.pin Model.field Model.msh Model.pst \
    probeval2.log 0 > probeval2.out
step "" gridform

# The desktop program's three views: the model, the model with its mesh,
# the mesh with its results; each model CSV finds "<name>.geo" and
# "<name>_post.pst" beside it.
sed '1s/.*/2/' Model.csv > Mesh.csv
sed '1s/.*/3/' Model.csv > Result.csv
ln -s Model.geo Mesh.geo
ln -s Model.geo Result.geo
ln -s Model_post.pst Result_post.pst

echo "Deep bar in a closed slot, 50 Hz (examples/road/README.md); files kept in $WORK"
awk 'FNR == 4 { split($0, c, ","); printf "Mesh: %d triangles, %d nodes (Model.msh)\n", c[1], c[2] }' Model.msh
awk '/eps average/ { it++; eps = $NF }
     END { printf "B-H iteration: %d solve(s), average mismatch %.1e (satmag.log)\n", it, eps }' satmag.log
echo "Joule loss in the bar: $(tr -d ' ' < losscalcPj.log) W per metre of slot length (losscalcPj.log)"
echo "Field at the points of Model.pin (Model.field): B and A are the real parts, the field when"
echo "the coil current is at its peak; pj is the time-averaged loss density."
printf '%5s %8s %8s %12s %12s %12s %12s %12s\n' point "x(m)" "y(m)" "Bx(T)" "By(T)" "|B|(T)" "pj(W/m3)" "A(Wb/m)"
# The point numbers as probeval2 reads them: a byte-order mark before the
# first line and a CR before the line end are no part of the line, fields
# are separated by runs of blanks, tabs and commas, and the number 0 ends
# the list. The points its log says lie in no element are marked: their
# zeros are no field.
awk -v bom="$(printf '\357\273\277')" '
     FILENAME == "probeval2.log" { if (/補間要素 =/) n++
                                   if (/lies in no element/) outside[n] = 1
                                   next }
     FILENAME == "Model.pin" { if (FNR == 1 && index($0, bom) == 1) $0 = substr($0, length(bom) + 1)
                 sub(/\r$/, ""); sub(/^[ \t,]+/, ""); split($0, f, /[ \t,]+/)
                 if (f[1] + 0 == 0) done = 1
                 if (!done) id[++k] = f[1]
                 next }
     { split($0, v, ","); i++
       printf "%5d %8.4f %8.4f %12.4e %12.4e %12.4e %12.4e %12.4e%s\n", id[i], v[1], v[2], v[4], v[5], v[7], v[8], v[9],
           outside[i] ? "  in no element: written as 0" : "" }' \
    probeval2.log Model.pin Model.field
status=0
if [ "$modelprep_rc" = 2 ]; then
    echo "Warning. modelprep ended with status 2: the coils' currents do not sum to 0 and its" \
        "held node takes the rest back, so the field above is wrong (its warning on standard error)."
    status=2
fi
if [ "$satmag_rc" = 2 ]; then
    echo "Warning. the B-H iteration stopped at its limit (satmag.log)."
    status=2
fi
if [ "$probeval2_rc" = 2 ]; then
    echo "Warning. probeval2 ended with status 2: a point of Model.pin lies in no element," \
        "its values are written as 0 and marked above (probeval2.log)."
    status=2
fi
if [ "$losscalc_rc" = 2 ]; then
    echo "Warning. losscalc ended with status 2: a Joule total is below 0, so it is no loss" \
        "(losscalc.log)."
    status=2
fi
exit $status

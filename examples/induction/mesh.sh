#!/usr/bin/env bash
# Writes the sample's mesh into the current folder: "t-node-data.txt",
# "t-felm-data.txt", "t-fixc-data.txt", and the limits (lines 2 and 3) of
# "t-cntl-data.txt", which must be there.
#   mesh.sh [R]   R > 1 splits every element into R x R (a refinement check).
# The half model (z >= 0, the symmetry plane z = 0 left free) in metres:
# billet r < 0.03, z < 0.06 (property 2); coil 0.04 < r < 0.05, z < 0.05
# (property 3); air up to r = z = 0.1 (property 1), A = 0 on the axis and
# the outer edges. Element sizes grow by 1.25 from 0.2 mm at the billet's
# surfaces to 2.5 mm inside the billet and 5 mm in the air. At the surface
# the steel is saturated (2.2 T RMS, mu_r about 9): skin depth
# sqrt(2 / (omega mu sigma)) about 2.4 mm, twelve surface elements deep;
# inside, where B falls and mu rises, it shrinks to tenths of a millimetre,
# which the growing elements still resolve (R = 2 moves the peak B 0.3 %).
set -euo pipefail
R=${1:-1}
[ -f t-cntl-data.txt ] || { echo "mesh.sh: no t-cntl-data.txt here" >&2; exit 1; }
awk -v R="$R" '
# Coordinates of [a, b] with steps growing by at most the ratio q from h at
# the end "fine" ("a" or "b") to at most hmax; appended to list L.
function seg(L, a, b, h, hmax, fine,    len, n, k, s, steps, x) {
    len = b - a; n = 0; s = 0
    while (s < len - 1e-12) { steps[n] = h; s += h; n++; h = h * 1.25; if (h > hmax) h = hmax }
    # Scale the steps onto the length exactly.
    for (k = 0; k < n; k++) steps[k] *= len / s
    x = a
    for (k = 0; k < n; k++) {
        x += (fine == "a") ? steps[k] : steps[n - 1 - k]
        add(L, k == n - 1 ? b : x)
    }
}
function add(L, x) { if (L == "r") r[nr++] = x; else z[nz++] = x }
# Property of the element with centre (rc, zc).
function prop(rc, zc) {
    if (rc < 0.03 && zc < 0.06) return 2
    if (rc > 0.04 && rc < 0.05 && zc < 0.05) return 3
    return 1
}
BEGIN {
    nr = 0; nz = 0
    add("r", 0.0)
    seg("r", 0.0, 0.03, 2e-4, 2.5e-3, "b")
    seg("r", 0.03, 0.04, 2e-4, 1.25e-3, "a")
    seg("r", 0.04, 0.05, 1.25e-3, 1.25e-3, "a")
    seg("r", 0.05, 0.1, 1.25e-3, 5e-3, "a")
    add("z", 0.0)
    seg("z", 0.0, 0.05, 2.5e-3, 2.5e-3, "a")
    seg("z", 0.05, 0.06, 2e-4, 2.5e-3, "b")
    seg("z", 0.06, 0.1, 2e-4, 5e-3, "a")
    # R x R refinement: R - 1 equal points inside every step.
    for (pass = 0; pass < 2; pass++) {
        m = pass == 0 ? nr : nz
        n = 0
        for (i = 0; i < m; i++) {
            x = pass == 0 ? r[i] : z[i]
            if (i > 0)
                for (k = 1; k < R; k++) out[n++] = prev + (x - prev) * k / R
            out[n++] = x; prev = x
        }
        for (i = 0; i < n; i++) if (pass == 0) r[i] = out[i]; else z[i] = out[i]
        if (pass == 0) nr = n; else nz = n
    }
    nodes = nr * nz; elems = (nr - 1) * (nz - 1)
    f = "t-node-data.txt"; printf "" > f
    for (j = 0; j < nz; j++) for (i = 0; i < nr; i++)
        printf "%8d 0 %14.7E %14.7E %14.7E\n", j * nr + i + 1, r[i], z[j], 0.0 > f
    print "0 0 0 0 0" > f
    f = "t-felm-data.txt"; printf "" > f
    for (j = 0; j < nz - 1; j++) for (i = 0; i < nr - 1; i++) {
        n1 = j * nr + i + 1
        printf "%8d 204 %5d\n", j * (nr - 1) + i + 1, prop((r[i] + r[i+1]) / 2, (z[j] + z[j+1]) / 2) > f
        # Counter-clockwise in the (r, z) plane.
        printf "%8d%8d%8d%8d\n", n1, n1 + 1, n1 + nr + 1, n1 + nr > f
    }
    printf "0 0 0\n" > f
    f = "t-fixc-data.txt"; print "0 0 0 0 0 0 0" > f
    for (j = 0; j < nz; j++) for (i = 0; i < nr; i++)
        if (i == 0 || i == nr - 1 || j == nz - 1) printf "%d 0 0 0 1\n", j * nr + i + 1 > f
    print "0 0 0 0 0" > f
    # Limits: one above the counts (a limit N admits N - 1 entries).
    while ((getline line < "t-cntl-data.txt") > 0) {
        no++
        if (no == 2) line = sprintf("%d %d 0 0 4 20", nodes + 1, elems + 1)
        if (no == 3) line = sprintf("%d 20 2 1", nodes + 1)
        text = text line "\n"
    }
    printf "%s", text > "t-cntl-data.txt"
    printf "mesh.sh: %d nodes, %d elements\n", nodes, elems
}'

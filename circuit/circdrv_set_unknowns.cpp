// Numbering of the circuit unknowns: grad groups, then the branches that
// drive regions, then the other branches, then the circuit nodes; each kind
// in ascending number order.
#include <cstdint>

#include "circdrv_tables.hpp"
#include "log_lines.hpp"

t_volt2_counts circdrv_set_unknowns(circdrv_tables& t, FILE* log)
{
    t_volt2_counts n{t.maxvlt, 0, 0, 0, 0};

    std::fprintf(log, "    === Now, setting nvoltg and iu_grd ===\n");
    for (int g = 1; g <= t.maxvlt; ++g)
        if (t.iref_grd[circdrv_at(g)] == 1)
            t.iu_grd[circdrv_at(g)] = ++n.nvoltg;

    std::fprintf(log, "    === Now, setting nvoltv, nvoltve and iu_vlt ===\n");
    int count = 0;
    for (int b = 1; b <= t.maxvlt; ++b) {
        if (t.iref_vlt[circdrv_at(b)] != 1)
            continue;
        if (t.idef_vlt[circdrv_at(b)] == 0)
            t_fail(log, "      Error. volt data not defined. novlt = %d \n", b);
        t.iu_vlt[circdrv_at(b)] = ++count;
    }
    n.nvoltve = count;
    for (int b = 1; b <= t.maxvlt; ++b)
        if (t.iref_vlt[circdrv_at(b)] == 0 && t.idef_vlt[circdrv_at(b)] == 1)
            t.iu_vlt[circdrv_at(b)] = ++count;
    n.nvoltv = count;

    // A node that only one branch end touches is the reference.
    std::fprintf(log, "    === Now, setting nvoltvm and iu_vltm ===\n");
    for (int node = 1; node <= t.maxvlt; ++node) {
        int ends = t.nref_vltm[circdrv_at(node)];
        if (ends == 1)
            std::fprintf(log, "      Comment. This point is the ground. node = %d \n", node);
        else if (ends >= 2)
            t.iu_vltm[circdrv_at(node)] = ++n.nvoltm;
    }

    if (t.maxtdat_diod > 0)
        for (int b = 1; b <= t.maxvlt; ++b)
            if (t.not_diod_vlt[circdrv_at(b)] > 0 && t.iu_vlt[circdrv_at(b)] < 1)
                t_fail(log, "      Error. unknown no. <=0 for novlt = %d.\n", b);
    return n;
}

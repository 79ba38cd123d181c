// Numbering of the circuit unknowns: grad groups, then the branches that
// drive regions, then the other branches, then the circuit nodes; each kind
// in ascending number order.
#include <cstdint>
#include <string>

#include "circdrv_tables.hpp"
#include "log_lines.hpp"

namespace {

// A listed branch without its record: where it was listed, where the
// records are and which branches they define.
[[noreturn]] void fail_not_defined(const circdrv_tables& t, int novlt, FILE* log)
{
    std::fprintf(log, "      Error. volt data not defined. novlt = %d \n", novlt);
    std::fprintf(log, "             t-volt-data.txt line %d lists branch %d, ", t.line_ref_vlt[circdrv_at(novlt)],
                 novlt);
    std::string defined;
    int count = 0;
    for (int b = 1; b <= t.maxvlt; ++b) {
        if (t.idef_vlt[circdrv_at(b)] == 0)
            continue;
        if (++count <= 20)
            defined += " " + std::to_string(b);
    }
    if (count > 20)
        defined += " ... (" + std::to_string(count) + " in all)";
    if (count == 0)
        t_fail(log, "but the branch records, due from line %d, define none.\n",
               t.branch_first_line);
    t_fail(log, "but the branch records of lines %d to %d define only%s.\n", t.branch_first_line,
           t.branch_end_line - 1, defined.c_str());
}

} // namespace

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
            fail_not_defined(t, b, log);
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

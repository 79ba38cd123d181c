/*
 * Loads the circuit tables of the finite-element steps from two open binary files and cross-checks
 * them. The property file is read first, then the counts, grad list and branch list of the second
 * file, in the order they are stored, since nothing seeks. A last pass joins both sources: the
 * coupling switches of the first file against the unknown numbers of the second. Tables are
 * written at number minus 1, and entries that no record names keep what the caller put there.
 */
#include "circuit/volt_files.hpp"

#include <cassert>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_data2.hpp"
#include "circuit/volt_list.hpp"
#include "log_lines.hpp"

namespace {

const char* const file1 = "t-volt-data1.tmp";

struct desc_tables {
    std::span<int> iswvlt_prp, ngrad_prp, iswjh_prp;
    std::span<t_volt_nvect> nvect_prp;
};

// The property list of "t-volt-data1.tmp", each branch-driven property with
// its branch list.
void rd_volt_data1(const desc_tables& t, const cntl& c, FILE* fp, FILE* log)
{
    std::int32_t maxvlt = 0;
    // A failed read and a limit that differs from the run's end with the same line here.
    if (!t_read_i32(fp, maxvlt) || maxvlt != c.maxvlt)
        t_fail_volt_read(log, file1, "maxvlt");

    // The end record counts towards the bound, so maxprp = 5 leaves room for four properties and
    // the closing 0.
    const t_volt_list props{file1, "nop", "nop", "nop", "maxprp", c.maxprp};
    const t_volt_list edges{file1, "novlt", "novlt", "novlt", "maxvlt", c.maxvlt};
    t_rd_volt_list(fp, props, [&](int nop) {
        t_volt1_prop_rec p{nop, 0, 0};
        if (const char* failed = t_read_volt1_prop_tail(fp, p))
            t_fail_volt_read(log, file1, failed);
        if (p.ngrad < 0 || p.ngrad > c.maxvlt)
            t_fail_volt_over(log, file1, "ngrad", "ngrad", "nop", nop);
        t.iswvlt_prp[nop - 1] = p.iswvlt;
        t.ngrad_prp[nop - 1] = p.ngrad;
        // Only a branch-driven property is followed by a branch list. Reading on for another one
        // would take the next property's number for a branch number.
        if (p.iswvlt != 1)
            return;
        t_rd_volt_list(fp, edges, [&](int novlt) {
            t_volt1_edge_rec e{};
            e.novlt = novlt;
            if (const char* failed = t_read_volt1_edge_tail(fp, e))
                t_fail_volt_read(log, file1, failed);
            if (e.nvect.lnon < 0 || e.nvect.lnon > c.maxprp)
                t_fail_volt_over(log, file1, "nvect", "lnon", "novlt", novlt);
            e.nvect.pad = 0;
            // Property-major index: with maxvlt = 4, property 3 and branch 2 give 2 * 4 + 1 = 9.
            std::size_t k = t_volt_pb(c.maxvlt, nop, novlt);
            t.iswjh_prp[k] = e.iswjh;
            t.nvect_prp[k] = e.nvect;
        }, log);
    }, log);
}

} // namespace

void t_alloc_volt_desc(t_volt_desc& d, const cntl& c, FILE* log)
{
    // Held in 64 bits because two int limits can multiply past the int range: 100000 * 100000 is
    // 10^10.
    std::int64_t pb = t_size_prod(c.maxprp, c.maxvlt);
    d.maxprp = c.maxprp;
    d.maxvlt = c.maxvlt;
    d.nvoltg = 0;
    t_alloc_or_fail(d.iswvlt_prp, c.maxprp, "iswvlt_prp", log);
    t_alloc_or_fail(d.ngrad_prp, c.maxprp, "ngrad_prp", log);
    t_alloc_or_fail(d.iswjh_prp, pb, "iswjh_prp", log);
    t_alloc_or_fail(d.nvect_prp, pb, "nvect_prp", log);
    t_alloc_or_fail(d.iu_grd, c.maxvlt, "iu_grd", log);
    t_alloc_or_fail(d.iu_vlt, c.maxvlt, "iu_vlt", log);
}

void t_rd_volt_files(std::span<int> iswvlt_prp, std::span<int> ngrad_prp,
                     std::span<int> iswjh_prp, std::span<t_volt_nvect> nvect_prp,
                     std::span<int> iu_grd, std::span<int> iu_vlt, int nvolte, int& nvoltg,
                     cntl c, FILE* fp_data1, FILE* fp_data2, FILE* log)
{
    const auto maxprp = static_cast<std::size_t>(c.maxprp);
    const auto maxvlt = static_cast<std::size_t>(c.maxvlt);
    // The sizes are a precondition on the caller. With NDEBUG the asserts vanish, and the casts to
    // void below keep the two sizes from being reported as unused.
    assert(iswvlt_prp.size() == maxprp && ngrad_prp.size() == maxprp);
    assert(iswjh_prp.size() == maxprp * maxvlt && nvect_prp.size() == maxprp * maxvlt);
    assert(iu_grd.size() == maxvlt && iu_vlt.size() == maxvlt);
    (void)maxprp;
    (void)maxvlt;

    std::fprintf(log, "        === in func. t_rd_volt_files ===\n");
    std::fprintf(log, "            Now, reading t-volt-data1.tmp +++\n");
    rd_volt_data1({iswvlt_prp, ngrad_prp, iswjh_prp, nvect_prp}, c, fp_data1, log);

    std::fprintf(log, "            Now, reading t-volt-data2.tmp +++\n");
    std::int32_t maxvlt2 = 0;
    if (!t_read_i32(fp_data2, maxvlt2))
        t_fail_volt_read(log, t_volt_data2_file, "maxvlt");
    if (maxvlt2 != c.maxvlt) {
        std::fprintf(log, "      Error. in %s(r:maxvlt).\n", t_volt_data2_file);
        t_fail(log, "             maxvlt is different.\n");
    }
    t_volt2_counts n = t_rd_volt2_counts(fp_data2, c.maxvlt, log);
    nvoltg = n.nvoltg;
    // The caller's number of solves was fixed before this file was read: nvoltg = 2 and nvoltve =
    // 3 need nvolte = 5.
    if (nvolte != n.nvoltg + n.nvoltve)
        t_fail(log, "      Error. nvolte is different.\n");
    t_rd_volt2_grad_list(fp_data2, n, iu_grd, log);
    // The empty spans drop the branch constants and nodes. Reading stops after this list, so the
    // node list and the diode part stay unread in fp_data2.
    t_rd_volt2_edge_list(fp_data2, n, {iu_vlt, {}, {}}, log);

    // A branch that drives a region must be one of the first nvoltve branch
    // unknowns: those are the unit-source solves.
    for (int nop = 1; nop <= c.maxprp; ++nop) {
        if (iswvlt_prp[nop - 1] != 1)
            continue;
        for (int novlt = 1; novlt <= c.maxvlt; ++novlt) {
            // A branch not listed for this property still has the 0 of the caller's zero fill, so
            // it is skipped.
            if (iswjh_prp[t_volt_pb(c.maxvlt, nop, novlt)] <= 0)
                continue;
            int iuv = iu_vlt[novlt - 1];
            if (iuv < 0 || iuv > n.nvoltve) {
                std::fprintf(log, "      Error. iuv over the limit(nvoltve).\n");
                t_fail(log, "             nop = %d, novlt = %d.\n", nop, novlt);
            }
        }
    }
}

void t_rd_volt_files(t_volt_desc& d, int nvolte, const cntl& c, FILE* fp_data1,
                     FILE* fp_data2, FILE* log)
{
    t_rd_volt_files(d.iswvlt_prp, d.ngrad_prp, d.iswjh_prp, d.nvect_prp, d.iu_grd, d.iu_vlt,
                    nvolte, d.nvoltg, c, fp_data1, fp_data2, log);
}

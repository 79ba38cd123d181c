// Writers of "t-volt-data1.tmp", "t-volt-data2.tmp" and
// "t-voltp-solution.tmp" (layouts in circuit/volt_records.hpp).
#include <cstdint>
#include <limits>
#include <vector>

#include "circdrv_tables.hpp"
#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_files.hpp"
#include "circuit/volt_log.hpp"
#include "log_lines.hpp"

namespace {

// A null `failed` means the write went through; otherwise it names the field that failed, and
// t_fail puts it in the message and ends the run.
void check_write(const char* failed, const char* file, FILE* log)
{
    if (failed != nullptr)
        t_fail(log, "      Error. in %s(w:%s).\n", file, failed);
}

// Closes a list with a zero. Groups, branches, nodes, tables and properties count from 1, so a
// zero cannot be mistaken for an entry.
void wr_end(FILE* fp, const char* tag, const char* file, FILE* log)
{
    check_write(t_fields_out{fp}.put(std::int32_t{0}, tag).failed, file, log);
}

} // namespace

// Only a branch-driven property (iswvlt 1) is followed by a branch list and its closing zero; a
// grad-phi property (-1) has neither. With property 2 grad-phi and property 5 driven by branches 1
// and 3, the file holds maxvlt, property 2, property 5, edges 1 and 3, a zero for the list and a
// zero for the properties.
void circdrv_wr_volt_data1(const circdrv_tables& t, FILE* fp, FILE* log)
{
    const char* file = "t-volt-data1.tmp";
    check_write(t_fields_out{fp}.put(std::int32_t{t.maxvlt}, "maxvlt").failed, file, log);
    for (int p = 1; p <= circdrv_nprp(t); ++p) {
        int iswvlt = t.iswvlt_prp[circdrv_at(p)];
        if (iswvlt == 0)
            continue;
        check_write(t_write_volt1_prop(fp, {p, iswvlt, t.ngrad_prp[circdrv_at(p)]}), file, log);
        if (iswvlt != 1)
            continue;
        for (int b = 1; b <= t.maxvlt; ++b) {
            std::size_t k = t_volt_pb(t.maxvlt, p, b);
            if (t.iswjh_prp[k] != 0)
                check_write(t_write_volt1_edge(fp, {b, t.iswjh_prp[k], t.nvect_prp[k]}), file,
                            log);
        }
        wr_end(fp, "novlt", file, log);
    }
    wr_end(fp, "nop", file, log);
}

// Needs the counts that circdrv_set_unknowns returned for this same t, since the records below
// take their unknown numbers from the tables it filled.
void circdrv_wr_volt_data2(const circdrv_tables& t, const t_volt2_counts& n, FILE* fp,
                           FILE* log)
{
    const char* file = "t-volt-data2.tmp";
    auto count = [&](std::int32_t value, const char* name) {
        t_log_volt_count(log, name, value);
        check_write(t_fields_out{fp}.put(value, name).failed, file, log);
    };
    check_write(t_fields_out{fp}.put(n.maxvlt, "maxvlt").failed, file, log);
    count(n.nvoltg, "nvoltg");
    count(n.nvoltv, "nvoltv");
    count(n.nvoltve, "nvoltve");
    count(n.nvoltm, "nvoltm");
    std::int64_t nvolt = t_volt_nvolt(n);
    t_log_volt_count(log, "nvolt", nvolt);
    if (nvolt < 1)
        t_fail(log, "      Error. nvolt <= 0.\n");
    // circdrv_wr_voltp_solution narrows the same total to 32 bits without a check of its own, so
    // this one has to come first.
    if (nvolt > std::numeric_limits<std::int32_t>::max())
        t_fail(log, "      Error. nvolt over the limit.\n");

    std::fputs(t_volt_head_grad, log);
    for (int g = 1; g <= t.maxvlt; ++g) {
        int iug = t.iu_grd[circdrv_at(g)];
        if (iug == 0)
            continue;
        check_write(t_write_volt2_grad(fp, {g, iug}), file, log);
        t_log_volt_grad(log, g, iug);
    }
    wr_end(fp, "ngrad", file, log);

    std::fputs(t_volt_head_edge, log);
    // Records go out by branch number, not by unknown number. If branch 1 is defined but unlisted
    // and branch 2 is listed, the listed one is numbered first, and the records read (1, 2), then
    // (2, 1).
    for (int b = 1; b <= t.maxvlt; ++b) {
        int iuv = t.iu_vlt[circdrv_at(b)];
        if (iuv == 0)
            continue;
        t_volt2_edge_rec r{};
        r.novlt = b;
        r.iuv = iuv;
        for (int k = 0; k < t_volt_nconst; ++k)
            r.constv[k] = t.const_vlt[circdrv_at(b, t_volt_nconst) + k];
        r.icon[0] = t.iconnec_vlt[circdrv_at(b, 2)];
        r.icon[1] = t.iconnec_vlt[circdrv_at(b, 2) + 1];
        check_write(t_write_volt2_edge(fp, r), file, log);
        t_log_volt_edge(log, b, iuv);
    }
    wr_end(fp, "novlt", file, log);

    std::fputs(t_volt_head_node, log);
    for (int node = 1; node <= t.maxvlt; ++node) {
        int ium = t.iu_vltm[circdrv_at(node)];
        // Zero covers both untouched nodes and the ground, so neither gets a record.
        if (ium == 0)
            continue;
        check_write(t_write_volt2_node(fp, {node, ium}), file, log);
        t_log_volt_node(log, node, ium);
    }
    wr_end(fp, "node", file, log);

    // Written even without diode tables: the zero point count then ends the file, with no lists or
    // closing zeros after it.
    check_write(t_write_volt2_diode_head(fp, {t.maxtdat_diod, t.itermax_diod, t.eps_diod}), file,
                log);
    // The diode vectors are filled only when maxtdat_diod > 0, so the loops below must not index
    // them otherwise.
    if (t.maxtdat_diod == 0)
        return;
    for (int b = 1; b <= t.maxvlt; ++b) {
        int nt = t.not_diod_vlt[circdrv_at(b)];
        if (nt != 0)
            check_write(t_write_volt2_diode(fp, {b, nt, t.isign_diod_vlt[circdrv_at(b)]}), file,
                        log);
    }
    wr_end(fp, "novlt_diod", file, log);
    for (int nt = 1; nt <= t.maxvlt; ++nt) {
        int m = t.notable_diod[circdrv_at(nt)];
        // Each table occupies maxtdat_diod slots whatever its own count m: with 10 slots, table 3
        // starts at entry 20.
        if (m != 0)
            check_write(t_write_volt2_table(fp, {nt, m},
                                            &t.table_diod[circdrv_at(nt, t.maxtdat_diod)]),
                        file, log);
    }
    wr_end(fp, "not_diod", file, log);
}

// Reorders the charges from branch number to unknown number; the result stays empty when there are
// no branch unknowns.
std::vector<double> circdrv_set_chg0(const circdrv_tables& t, const t_volt2_counts& n, FILE* log)
{
    std::vector<double> chg0_vlt;
    if (n.nvoltv > 0)
        t_alloc_or_fail(chg0_vlt, n.nvoltv, "chg0_vlt", log);
    for (int b = 1; b <= t.maxvlt; ++b) {
        int iuv = t.iu_vlt[circdrv_at(b)];
        if (iuv == 0)
            continue;
        // Keeps the store below inside chg0_vlt should n and t not belong together.
        if (iuv > n.nvoltv)
            t_fail(log, "      Error. iuv>nvoltv in setting chg0_vlt.\n");
        chg0_vlt[circdrv_at(iuv)] = t.const_vlt[circdrv_at(b, t_volt_nconst) + 5];
    }
    return chg0_vlt;
}

// Layout: nvolt, that many zeros, nvoltv, then the charges. A zero nvoltv ends the file.
void circdrv_wr_voltp_solution(const t_volt2_counts& n, std::span<const double> chg0_vlt, FILE* fp,
                               FILE* log)
{
    const char* file = "t-voltp-solution.tmp";
    auto nvolt = static_cast<std::int32_t>(t_volt_nvolt(n));
    check_write(t_fields_out{fp}.put(nvolt, "nvolt").failed, file, log);
    // The circuit state before the first step is all zero.
    for (std::int32_t k = 0; k < nvolt; ++k)
        check_write(t_fields_out{fp}.put(0.0, "fsolr").failed, file, log);
    check_write(t_fields_out{fp}.put(n.nvoltv, "nvoltv").failed, file, log);
    if (!chg0_vlt.empty() && !t_write_array(fp, chg0_vlt.data(), chg0_vlt.size()))
        check_write("chg0", file, log);
}

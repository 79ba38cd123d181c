/*
 * Reads the circuit branch data of a binary file piece by piece from a stream the caller opened,
 * checks each value before it is stored, and writes counts and list records to the log. The upper
 * limit maxvlt has to be read first, because the counts, the lists and the diode tables are all
 * bounded by it. The counts read next bound the unknown numbers in the grad, edge and node lists.
 * Each list goes through t_rd_volt_list with a lambda that handles the rest of one record once its
 * leading number is known. Bad input ends the run through a t_fail function, so no reader returns
 * an error.
 */
#include "circuit/volt_data2.hpp"

#include <cmath>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_list.hpp"
#include "circuit/volt_log.hpp"
#include "log_lines.hpp"

namespace {

// Ceiling for maxvlt and maxtdat_diod. The product of two such values is at most 10^18, which
// still fits in the 64-bit size of table_diod.
constexpr int big = 1000000000;
const char* const file = t_volt_data2_file;

// Takes the tag kept from a chain of field reads; null means that every field was read.
void check_read(const char* failed, FILE* log)
{
    if (failed != nullptr)
        t_fail_volt_read(log, file, failed);
}

// Zero and hi itself both pass.
void check_count(int value, int hi, const char* name, FILE* log)
{
    if (value < 0 || value > hi)
        t_fail(log, "      Error. %s over the limit.\n", name);
}

// First entry of the row for a 1-based number in a flat table with width entries per row: number 3
// with width 2 gives 4. Nothing is checked here, and number 0 would wrap to a huge index.
std::size_t at(int number, int width)
{
    return static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(width);
}

// The unknown number that follows the leading number of a grad or node record.
struct unknown_field {
    const char* name;   // "iug", "ium"
    int hi;             // the count of that kind of unknown
    void (*log_rec)(FILE*, int, int);
};

// A list of (number, unknown) records: table[number-1] = unknown.
void rd_unknown_list(FILE* fp, const t_volt_list& list, const unknown_field& u,
                     std::span<int> table, FILE* log)
{
    t_rd_volt_list(fp, list, [&](int number) {
        std::int32_t iu = 0;
        if (!t_read_i32(fp, iu))
            t_fail_volt_read(log, file, u.name);
        // Zero is accepted as well as 1 to hi.
        if (iu < 0 || iu > u.hi)
            t_fail(log, "      Error. %s over the limit.\n", u.name);
        u.log_rec(log, number, iu);
        // An empty table means the caller doesn't want the values; the records are still read,
        // checked and logged.
        if (!table.empty())
            table[at(number, 1)] = iu;
    }, log);
}

// Both columns rise strictly, as circdrv requires of the text: two points
// of one current (or one voltage) would make the slope of the diode's
// straight line infinite.
void check_diode_points(int not_diod, int count, const t_volt_vi* pts, FILE* log)
{
    // This has to come before the order test: a comparison with NaN is false, so a NaN point would
    // pass as rising.
    for (int k = 0; k < count; ++k)
        if (!std::isfinite(pts[k].v) || !std::isfinite(pts[k].i))
            t_fail_not_finite(log, file, "r:v-i for diode");
    // The message counts points from 1, so k = 1 reports data 1 and 2.
    for (int k = 1; k < count; ++k)
        if (pts[k].v <= pts[k - 1].v || pts[k].i <= pts[k - 1].i)
            t_fail(log,
                   "      Error. in %s(r:v-i for diode).\n"
                   "             Table data for diod is illegal.\n"
                   "             Table no. === %d \n"
                   "             Data no. === %d and %d \n",
                   file, not_diod, k, k + 1);
}

} // namespace

int t_rd_volt2_maxvlt(FILE* fp, FILE* log)
{
    std::int32_t maxvlt = 0;
    if (!t_read_i32(fp, maxvlt))
        t_fail_volt_read(log, file, "maxvlt");
    // Later code uses this value as a table size, so zero is refused here.
    if (maxvlt < 1 || maxvlt > big)
        t_fail_volt_over(log, file, "maxvlt", "maxvlt", "maxvlt", maxvlt);
    return maxvlt;
}

void t_rd_volt2_same_maxvlt(FILE* fp, int maxvlt, FILE* log)
{
    std::int32_t value = 0;
    if (!t_read_i32(fp, value))
        t_fail_volt_read(log, file, "maxvlt");
    // Equality is enough: the expected value sets the range.
    if (value != maxvlt) {
        std::fprintf(log, "      Error. in %s(r:maxvlt).\n", file);
        t_fail(log, "             maxvlt is different.\n");
    }
}

t_volt2_counts t_rd_volt2_counts(FILE* fp, int maxvlt, FILE* log)
{
    t_volt2_counts n{maxvlt, 0, 0, 0, 0};
    // After the first failed get the later ones read nothing, so the tag names the field that
    // failed first.
    check_read(t_fields_in{fp}
                   .get(n.nvoltg, "nvoltg")
                   .get(n.nvoltv, "nvoltv")
                   .get(n.nvoltve, "nvoltve")
                   .get(n.nvoltm, "nvoltm")
                   .failed,
               log);
    // Logged before the checks, so that a count over the limit can be seen in the log.
    t_log_volt_count(log, "nvoltg", n.nvoltg);
    t_log_volt_count(log, "nvoltv", n.nvoltv);
    t_log_volt_count(log, "nvoltve", n.nvoltve);
    t_log_volt_count(log, "nvoltm", n.nvoltm);
    check_count(n.nvoltg, maxvlt, "nvoltg", log);
    check_count(n.nvoltv, maxvlt, "nvoltv", log);
    // Bounded by nvoltv, which the line above has already held to maxvlt.
    check_count(n.nvoltve, n.nvoltv, "nvoltve", log);
    check_count(n.nvoltm, maxvlt, "nvoltm", log);
    return n;
}

void t_rd_volt2_grad_list(FILE* fp, const t_volt2_counts& n, std::span<int> iu_grd, FILE* log)
{
    std::fputs(t_volt_head_grad, log);
    rd_unknown_list(fp, {file, "ngrad", "ngrad", "ngrad", "maxvlt", n.maxvlt},
                    {"iug", n.nvoltg, t_log_volt_grad}, iu_grd, log);
}

void t_rd_volt2_edge_list(FILE* fp, const t_volt2_counts& n, const t_volt2_edge_tables& out,
                          FILE* log)
{
    std::fputs(t_volt_head_edge, log);
    const t_volt_list list{file, "novlt", "novlt", "novlt", "maxvlt", n.maxvlt};
    t_rd_volt_list(fp, list, [&](int novlt) {
        // The list reader has already consumed the branch number, so only the tail of the record
        // is read here.
        t_volt2_edge_rec r{};
        r.novlt = novlt;
        check_read(t_read_volt2_edge_tail(fp, r), log);
        // The constants enter the circuit matrix and vector.
        if (!t_all_finite(r.constv, t_volt_nconst))
            t_fail_not_finite(log, file, "r:constv");
        if (r.iuv < 0 || r.iuv > n.nvoltv)
            t_fail(log, "      Error. iuv over the limit.\n");
        t_log_volt_edge(log, r.novlt, r.iuv);
        // Each output table is optional on its own; an empty one is skipped.
        if (!out.iu_vlt.empty())
            out.iu_vlt[at(novlt, 1)] = r.iuv;
        if (!out.const_vlt.empty())
            for (int k = 0; k < t_volt_nconst; ++k)
                out.const_vlt[at(novlt, t_volt_nconst) + k] = r.constv[k];
        if (!out.iconnec_vlt.empty()) {
            for (int k = 0; k < 2; ++k) {
                if (r.icon[k] < 0 || r.icon[k] > n.maxvlt)
                    t_fail_volt_over(log, file, "icon", "node", "node", r.icon[k]);
                // Two nodes per branch, side by side: branch 3 fills entries 4 and 5.
                out.iconnec_vlt[at(novlt, 2) + k] = r.icon[k];
            }
        }
    }, log);
}

void t_rd_volt2_node_list(FILE* fp, const t_volt2_counts& n, std::span<int> iu_vltm, FILE* log)
{
    std::fputs(t_volt_head_node, log);
    rd_unknown_list(fp, {file, "node", "node", "node", "maxvlt", n.maxvlt},
                    {"ium", n.nvoltm, t_log_volt_node}, iu_vltm, log);
}

void t_rd_volt2_diode(FILE* fp, int maxvlt, t_volt_diode& d, FILE* log)
{
    t_volt2_diode_head h{};
    check_read(t_read_volt2_diode_head(fp, h), log);
    if (h.maxtdat_diod < 0 || h.maxtdat_diod > big)
        t_fail_volt_over(log, file, "maxtdat_diod", "maxtdat_diod", "maxtdat_diod", h.maxtdat_diod);
    d.maxtdat_diod = h.maxtdat_diod;
    d.itermax_diod = h.itermax_diod;
    d.eps_diod = h.eps_diod;
    if (!std::isfinite(d.eps_diod))
        t_fail_not_finite(log, file, "r:eps_diod");
    // A zero table size means no diode data: neither list is read and the tables in d stay as they
    // were.
    if (d.maxtdat_diod == 0)
        return;

    // The tables start zero-filled, so a branch or table number without a record keeps 0.
    t_alloc_or_fail(d.not_diod_vlt, maxvlt, "not_diod_vlt", log);
    t_alloc_or_fail(d.isign_diod_vlt, maxvlt, "isign_diod_vlt", log);
    // One row of maxtdat_diod points per table number, however few of them are used.
    t_alloc_or_fail(d.table_diod, t_size_prod(maxvlt, d.maxtdat_diod), "table_diod", log);
    t_alloc_or_fail(d.notable_diod, maxvlt, "notable_diod", log);

    const t_volt_list branches{file, "novlt_diod", "novlt", "novlt", "maxvlt", maxvlt};
    t_rd_volt_list(fp, branches, [&](int novlt) {
        t_volt2_diode_rec r{novlt, 0, 0};
        check_read(t_read_volt2_diode_tail(fp, r), log);
        if (r.not_diod < 0 || r.not_diod > maxvlt)
            t_fail_volt_over(log, file, "not_diod", "not", "not", r.not_diod);
        d.not_diod_vlt[at(novlt, 1)] = r.not_diod;
        d.isign_diod_vlt[at(novlt, 1)] = r.isign_diod;
    }, log);

    // A table list without its end record is an error, as every other list.
    const t_volt_list tables{file, "not_diod", "not", "not_diod", "maxvlt", maxvlt};
    t_rd_volt_list(fp, tables, [&](int not_diod) {
        t_volt2_table_head th{not_diod, 0};
        check_read(t_read_volt2_table_count(fp, th), log);
        // Two points are the least that give a slope, and the upper bound keeps the points inside
        // the table's row. Both must hold before the points are read.
        if (th.notable_diod < 2 || th.notable_diod > d.maxtdat_diod) {
            std::fprintf(log, "      Error. in %s(r:notable_diod).\n", file);
            t_fail(log, "             no. of table data over the limit. not_diod = %d \n", not_diod);
        }
        // With maxtdat_diod = 10, table 3 starts at entry 20.
        t_volt_vi* pts = &d.table_diod[at(not_diod, d.maxtdat_diod)];
        check_read(t_read_volt2_table_points(fp, th, pts), log);
        check_diode_points(not_diod, th.notable_diod, pts, log);
        // Stored only after the points have passed their checks.
        d.notable_diod[at(not_diod, 1)] = th.notable_diod;
    }, log);
}

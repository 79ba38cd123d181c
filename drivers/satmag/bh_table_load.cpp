#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bh_tables.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* tmp_file = "bh-table-data.tmp";
constexpr const char* axis_name[3] = {"x", "y", "z"};

// One switch of table notbl, within lo..hi: the material update takes
// isoi and iswh as branch selectors and lnoi and noic as indexes.
std::int32_t rd_switch(FILE* fp, const char* tag, int lo, int hi, int notbl, FILE* log)
{
    std::int32_t v = 0;
    if (!t_read_i32(fp, v))
        t_fail(log, "      Error. in %s(r:%s).\n", tmp_file, tag);
    if (v < lo || v > hi)
        t_fail(log,
               "      Error. in %s(r:%s).\n"
               "             %s over the limit. === %d \n"
               "             Table no. === %d \n",
               tmp_file, tag, tag, v, notbl);
    return v;
}

// Point block d (0 x, 1 y, 2 z) of table notbl into its place of list.
//   count: output, the block's notd
void rd_block(FILE* fp, int d, int notbl, int maxtdat, std::vector<bh_point>& list,
              std::int32_t& count, FILE* log)
{
    std::int32_t notd = 0;
    if (!t_read_i32(fp, notd))
        t_fail(log, "      Error. in %s(r:notd-%s).\n", tmp_file, axis_name[d]);
    if (notd < 2 || notd > maxtdat)
        t_fail(log,
               "      Error. in %s(r:notd-%s).\n"
               "             No. of table data point over the limit.\n"
               "             Table no. === %d \n",
               tmp_file, axis_name[d], notbl);
    bh_point* at = list.data() + static_cast<std::size_t>(notbl - 1) * maxtdat;
    if (!t_read_array(fp, at, static_cast<std::size_t>(notd)))
        t_fail(log, "      Error. in %s(r:tabale data-%s).\n", tmp_file, axis_name[d]);
    for (std::int32_t k = 0; k < notd; ++k)
        if (!std::isfinite(at[k].h) || !std::isfinite(at[k].b) || !std::isfinite(at[k].mu)) {
            std::fprintf(log, "      Error. in %s(r:tabale data-%s).\n", tmp_file, axis_name[d]);
            t_fail(log,
                   "             a value is not a finite number.\n"
                   "             Table no. === %d \n",
                   notbl);
        }
    count = notd;
}

} // namespace

// Loads "bh-table-data.tmp" into the store: for each table its switches at
// table number - 1 and the point blocks they call for. A table read again
// replaces the earlier one, its directions without points left at count 0.
//   s: input/output, sized by bh_alloc_table_points, _switches, _counts
//   iswflac, iswflth: input, 1 when the anisotropy grids and the
//      hysteresis tables are there to be used
void bh_ld_table_data(bh_table_store& s, int iswflac, int iswflth, FILE* fp, FILE* log)
{
    const std::size_t nprp = static_cast<std::size_t>(s.maxprp < 0 ? 0 : s.maxprp);
    assert(s.iswhtab.size() == nprp && s.notablez.size() == nprp);
    assert(s.tablez.size() == nprp * static_cast<std::size_t>(s.maxtdat));
    (void)nprp;

    std::vector<bh_point>* lists[3] = {&s.table, &s.tabley, &s.tablez};
    std::vector<std::int32_t>* counts[3] = {&s.notable, &s.notabley, &s.notablez};
    for (int n = 0; n < s.maxprp; ++n) {
        std::int32_t notbl = 0;
        if (!t_read_i32(fp, notbl))
            t_fail_struct_io(log, tmp_file, "r:not");
        if (notbl < 0 || notbl > s.maxprp)
            t_fail(log, "      Error. table no. over the limit.\n");
        if (notbl == 0)
            return;

        std::size_t k = static_cast<std::size_t>(notbl - 1);
        s.iswrtab[k] = rd_switch(fp, "iswr", 0, 1, notbl, log);
        s.isoitab[k] = rd_switch(fp, "isoi", 0, 1, notbl, log);
        s.lnoitab[k] = rd_switch(fp, "lnoi", 0, s.maxprp, notbl, log);
        s.noictab[k] = rd_switch(fp, "noic", 0, s.maxprp, notbl, log);
        s.iswhtab[k] = rd_switch(fp, "iswh", 0, 1, notbl, log);
        if (s.noictab[k] > 0 && iswflac == 0)
            t_fail(log, "      Error. for noic > 0,iswflac = 0. not = %d \n", notbl);
        if (s.iswhtab[k] > 0 && iswflth == 0)
            t_fail(log, "      Error. for iswh > 0, iswflth = 0. not = %d \n", notbl);

        int blocks = s.iswhtab[k] == 1 ? 0 : (s.isoitab[k] == 1 ? 3 : 1);
        for (int d = 0; d < 3; ++d)
            (*counts[d])[k] = 0;
        for (int d = 0; d < blocks; ++d)
            rd_block(fp, d, notbl, s.maxtdat, *lists[d], (*counts[d])[k], log);
    }
    t_fail_no_end_data(log, tmp_file, "not", "maxprp");
}

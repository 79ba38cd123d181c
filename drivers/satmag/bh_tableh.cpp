#include <cmath>
#include <cstdint>

#include "bh_table_segment.hpp"
#include "checked_size.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* tableh_file = "bh-tableh-data.tmp";
constexpr const char* axis_name[3] = {"x", "y", "z"};
constexpr double mu_space_forced = 1.257e-6;

} // namespace

// Sizes the hysteresis tables of one element.
//   th: output, three point lists of maxtdat points, counts 0
void bh_alloc_tableh(bh_tableh& th, int maxtdat, FILE* log)
{
    for (auto& pts : th.pts)
        t_alloc_or_fail(pts, maxtdat, "tableh", log);
    for (auto& n : th.notd)
        n = 0;
}

// Reads the next record of "bh-tableh-data.tmp", which must belong to
// element noe.
//   isoi: input, switch of the element's table (0: one list, 1: x, y, z)
//   th: output, counts and points; the directions not read get count 0
//   maxtdat: input, most points of one list
void bh_rd_tableh_data(int noe, int isoi, bh_tableh& th, int maxtdat, FILE* fp, FILE* log)
{
    std::int32_t noe_file = 0;
    if (!t_read_i32(fp, noe_file))
        t_fail_struct_io(log, tableh_file, "r1");
    if (noe_file != noe)
        t_fail(log, "      Error. in %s(r1).\n             element no. is different.\n",
               tableh_file);

    std::int32_t ntabl = 0;
    if (!t_read_i32(fp, ntabl))
        t_fail_struct_io(log, tableh_file, "r2");
    if (!((isoi == 1 && ntabl == 3) || (isoi == 0 && ntabl == 1)))
        t_fail(log, "      Error. in %s(r2).\n             ntabl is illegal.\n", tableh_file);

    for (auto& n : th.notd)
        n = 0;
    for (int d = 0; d < ntabl; ++d) {
        std::int32_t notd = 0;
        if (!t_read_i32(fp, notd))
            t_fail(log, "      Error. in %s(r3-%s).\n", tableh_file, axis_name[d]);
        // The list holds maxtdat points; a count beyond it is refused
        // however the caller sized it.
        std::int64_t room = static_cast<std::int64_t>(th.pts[d].size());
        if (notd < 2 || notd > maxtdat || notd > room)
            t_fail(log,
                   "      Error. in %s(r3-%s).\n"
                   "             No. of table data point over the limit.\n"
                   "             Element no. === %d \n",
                   tableh_file, axis_name[d], noe);
        if (!t_read_array(fp, th.pts[d].data(), static_cast<std::size_t>(notd)))
            t_fail(log, "      Error. in %s(r4-%s).\n", tableh_file, axis_name[d]);
        t_check_finite_values(&th.pts[d].data()->h, 3 * static_cast<std::size_t>(notd), tableh_file,
                              d == 0 ? "r4-x" : d == 1 ? "r4-y" : "r4-z", log);
        th.notd[d] = notd;
    }
}

// Looks up the element's hysteresis table of direction id (0..2) at H = hh
// as bh_table_refer does, except that B need not increase and a slope below
// eps is replaced by free space with a warning (b0 keeps the value of the
// interpolated slope). A result that is not a number stops the run: no
// replacement makes it a law.
void bh_tableh_refer(int id, double hh, double* bb, double* amu, double* b0,
                     const bh_tableh& th, double eps, FILE* log)
{
    if (id < 0 || id > 2)
        t_fail(log, "      Error. in bh_tableh_refer.\n"
                    "             no. of direction(id) over the limit. \n");
    int notd = th.notd[id];
    if (notd < 2)
        t_fail(log, "      Error. in bh_tableh_refer.\n             notd < 2, id = %d \n", id);

    const bh_point* pts = th.pts[id].data();
    int i = bh_interval(notd, hh, [pts](int k) { return pts[k].h; });
    if (!(pts[i].h - pts[i - 1].h >= eps))
        t_fail(log, "      Error. in bh_tableh_refer.\n             h2 < h1, id = %d \n", id);

    bh_segment_eval(notd, pts, i, hh, eps, bb, amu, b0);
    if (std::isnan(*amu) || std::isnan(*bb) || std::isnan(*b0)) {
        std::fprintf(log, "      Error. in bh_tableh_refer.\n");
        std::fprintf(log, "             not a number, id = %d \n", id);
        bh_log_lookup_values(log, hh, *bb, *amu);
        t_exit_fatal();
    }
    if (*amu < eps) {
        std::fprintf(log, "      Warning. in bh_tableh_refer.\n");
        std::fprintf(log, "             amu < 0.0\n");
        bh_log_lookup_values(log, hh, *bb, *amu);
        *amu = mu_space_forced;
        std::fprintf(log, "      Forced change to space permealibity.\n");
    }
}

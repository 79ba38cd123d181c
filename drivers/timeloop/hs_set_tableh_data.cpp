/*
 * Produces the B-H branch tables of one step. ld_func first loads the function tables into flat
 * arrays; the element loop then picks three directions per hysteresis element and writes each as a
 * block of points with slopes. A direction with a history goes through hs_rd_record_dir,
 * hs_get_hyscurve and tl::hs_set_dbdh_hys, while the others copy the table curve. The work buffers
 * are sized once for maxtdat points and reused, so just the first n entries are valid after each
 * direction.
 */
#include <cstdint>
#include <vector>

#include "checked_size.hpp"
#include "fatal.hpp"
#include "hs_branch.hpp"
#include "hs_records.hpp"
#include "hs_tables.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* func_file = "hs-tableh-func.tmp";
constexpr const char* out_file = "bh-tableh-data.tmp";

// The directions of the hysteresis tables, indexed [not * 3 + k]; points
// of table not, direction k start at (not * 3 + k) * maxtdat.
struct func_store {
    // With maxtdat 100, table 2 in direction 1 has index 7 and its points start at 700. The stride
    // is fixed, so a shorter table leaves the rest of its stretch unused.
    std::vector<hs_table_point> table_func;
    std::vector<double> delth_min_func;
    std::vector<std::int32_t> notable_func, ndiv_min_func;
};

void rd_i32(FILE* fp, std::int32_t& v, const char* tag, FILE* log)
{
    if (!t_read_i32(fp, v))
        t_fail(log, "      Error. in %s(r:%s).\n", func_file, tag);
}

void ld_func(const cntl& c, FILE* fp, func_store& f, FILE* log)
{
    // Each product is checked in 64 bits before it sizes an array, so large limits end in a logged
    // error instead of a wrapped, too small allocation.
    std::int64_t dirs = 0, points = 0;
    if (!t_size_add(c.maxprp, 1, dirs) || !t_size_mul(dirs, 3, dirs) ||
        !t_size_mul(dirs, c.maxtdat, points))
        t_fail(log, "      Error. Can't allocate (table_func).\n");
    t_alloc_or_fail(f.table_func, points, "table_func", log);
    t_alloc_or_fail(f.delth_min_func, dirs, "delth_min_func", log);
    t_alloc_or_fail(f.notable_func, dirs, "notable_func", log);
    t_alloc_or_fail(f.ndiv_min_func, dirs, "ndiv_min_func", log);
    std::fputs("          Now, reading hs-tableh-func.tmp. \n", log);
    for (int n = 0; n < c.maxprp; ++n) {
        std::int32_t notbl = 0;
        rd_i32(fp, notbl, "not", log);
        if (notbl == 0)
            return;
        if (notbl < 1 || notbl > c.maxprp)
            t_fail(log, "      Error. table no. over the limit. nop = %d \n", notbl);
        // The file stores all three directions of a table without a direction number, so their
        // order alone identifies them.
        for (int k = 0; k < 3; ++k) {
            const std::size_t d = static_cast<std::size_t>(notbl) * 3 + k;
            rd_i32(fp, f.ndiv_min_func[d], "ndiv_min", log);
            if (!t_read_f64(fp, f.delth_min_func[d]))
                t_fail(log, "      Error. in %s(r:delth_min).\n", func_file);
            t_check_finite_values(&f.delth_min_func[d], 1, func_file, "r:delth_min", log);
            // The upper limit keeps the points inside this direction's stretch; one more would run
            // into the next direction. At least two points are needed to form a curve.
            std::int32_t& notd = f.notable_func[d];
            rd_i32(fp, notd, "notd", log);
            if (notd < 2 || notd > c.maxtdat)
                t_fail(log, "      Error. no. of table data over the limit. not = %d \n", notbl);
            hs_table_point* pts = &f.table_func[d * c.maxtdat];
            for (int i = 0; i < notd; ++i) {
                double v[4];
                if (!t_read_array(fp, v, 4))
                    t_fail(log, "      Error. in %s(r:tabale data).\n", func_file);
                t_check_finite_values(v, 4, func_file, "r:tabale data", log);
                // Filled by position, so the order of the members of hs_table_point has to stay H,
                // B, slope, z as in the file.
                pts[i] = {v[0], v[1], v[2], v[3]};
            }
        }
    }
    t_fail_no_end_data(log, func_file, "not", "maxprp");
}

void wr_i32(FILE* fp, std::int32_t v, const char* tag, FILE* log)
{
    if (!t_write_i32(fp, v))
        t_fail(log, "      Error. in %s(w:%s).\n", out_file, tag);
}

// The count goes first because blocks vary in length; pts and slopes must both hold n entries.
void wr_block(FILE* fp, int n, const hs_point* pts, const double* slopes, FILE* log)
{
    wr_i32(fp, n, "notd_hys", log);
    for (int i = 0; i < n; ++i) {
        const double v[3] = {pts[i].h, pts[i].b, slopes[i]};
        if (!t_write_array(fp, v, 3))
            t_fail(log, "      Error. in %s(w:table data).\n", out_file);
    }
}

} // namespace

// Each hysteresis element's three branches of the step: a direction with
// a history gets its branch and slopes, the others the table curve.
//   org: input history "hs-record-data.org", or nullptr without one
void hs_set_tableh_data(cntl c, FILE* fehys, FILE* func, FILE* org, FILE* tableh, FILE* log)
{
    std::fputs("      === in func. hs_set_tableh_data ===\n", log);
    func_store f;
    ld_func(c, func, f, log);
    std::vector<hs_point> tableh_pts;
    std::vector<double> dbdh_hys, hhstep;
    t_alloc_or_fail(tableh_pts, c.maxtdat, "tableh", log);
    t_alloc_or_fail(dbdh_hys, c.maxtdat, "dbdh_hys", log);
    t_alloc_or_fail(hhstep, c.maxtdat, "hhstep", log);
    hs_work work;
    hs_alloc_work(work, c.maxtdat, log);

    hs_for_each_hys_element(c, fehys, log, [&](const hs_fehys_rec& r) {
        // The history has an element number even for an element with no switched direction, so it
        // is read before the directions are looked at.
        if (org != nullptr)
            hs_rd_record_noe(org, r.noe, log);
        wr_i32(tableh, r.noe, "noe", log);
        wr_i32(tableh, 3, "ntabl", log);
        for (int k = 0; k < 3; ++k) {
            // hs_rd_fehys_rec has already held notbl to 1..maxprp for these records, which keeps d
            // inside the arrays.
            const std::size_t d = static_cast<std::size_t>(r.notbl) * 3 + k;
            const int notd = f.notable_func[d];
            // Loaded tables have at least 2 points, so a smaller count marks a table that the
            // function file did not supply.
            if (notd < 2)
                t_fail(log, "      Error. table data not defined. \n");
            const hs_table_point* tab = &f.table_func[d * c.maxtdat];
            int n = notd;
            // An unswitched direction has no entry in the history; reading one here would shift
            // every later read.
            if (org == nullptr || r.iswhys[k] != 1) {
                for (int i = 0; i < notd; ++i) {
                    tableh_pts[i] = {tab[i].h, tab[i].b};
                    dbdh_hys[i] = tab[i].slope;
                }
            } else {
                // The full maxtdat is accepted since nothing is added here, whereas
                // hs_renew_record_data keeps one place free.
                hs_rd_record_dir(org, r.noe, k, c.maxtdat, hhstep, log);
                n = hs_get_hyscurve(notd, tab, static_cast<int>(hhstep.size()), hhstep.data(),
                                    f.ndiv_min_func[d], f.delth_min_func[d], tableh_pts.data(),
                                    work, c.eps_zero, log);
                // The slopes are derived from the branch points just built, so this call must
                // follow hs_get_hyscurve and use the n it returned.
                tl::hs_set_dbdh_hys(n, tableh_pts.data(), dbdh_hys.data(), c.eps_zero, log);
            }
            wr_block(tableh, n, tableh_pts.data(), dbdh_hys.data(), log);
        }
    });
}

#include <cstdint>
#include <vector>

#include "bh_tables.hpp"
#include "checked_size.hpp"
#include "fatal.hpp"
#include "hs_branch.hpp"
#include "hs_tables.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* txt_file = "hs-tableh-data.txt";
constexpr const char* sw_file = "hs-tableh-switch.tmp";
constexpr const char* func_file = "hs-tableh-func.tmp";
constexpr const char* txt_error = "      Error. in hs-tableh-data.txt(r).\n";
constexpr double huge = 1e300;

using head = bh_table_head;

// A hysteresis table reads three directions in the local system of lnoi.
head rd_head(FILE* txt, int maxprp, FILE* log)
{
    head h = bh_rd_table_head(txt, maxprp, log);
    if (h.iswh == 1) {
        std::fprintf(log, "        Note. This table data is for hysteresis. not = %d\n", h.notbl);
        h.iswr = 1;
        h.isoi = 1;
    }
    if (h.isoi == 0 && h.iswh == 0) {
        h.lnoi = 0;
        h.noic = 0;
    }
    return h;
}

[[noreturn]] void fail_block(FILE* log, const char* what, int notbl, int dir, int data = 0)
{
    bh_fail_table_block(log, txt_error, what, notbl, dir, data);
}

void wr_i32(FILE* fp, const char* file, std::int32_t v, const char* tag, FILE* log)
{
    if (!t_write_i32(fp, v))
        t_fail(log, "      Error. in %s(w:%s).\n", file, tag);
}

// One direction's point lines up to the one numbered 0; the lines of a
// plain table go to "bh-table-data.txt" as read. Returns the point count.
int rd_block(FILE* txt, FILE* bh, const head& h, int dir, int iswhys, int maxtdat,
             hs_table_point* pts, FILE* log)
{
    t_param_line p;
    int count = 0;
    for (int n = 0; n < maxtdat; ++n) {
        const int nv = p.read(txt, log);
        if (nv != 5 && (iswhys == 1 || nv != 4))
            t_stop_param_count(p.line, log);
        // The names and units of the plain tables' point lines; H, B and z
        // in oersted and gauss with the unit flag 1.
        const bool oe = h.unit == 1;
        const int id = p.get_int_in(1, 0, maxtdat, {"point no. k"}, log);
        hs_table_point pt{
            p.get_dbl_in(2, -huge, huge, {"field strength H", oe ? "Oe" : "A/m"}, log),
            p.get_dbl_in(3, -huge, huge, {"flux density B", oe ? "G" : "T"}, log),
            p.get_dbl_in(4, -huge, huge, {"slope dB/dH"}, log), 0.0};
        if (iswhys == 1)
            pt.z = p.get_dbl_in(5, -huge, huge, {"hysteresis flux density z", oe ? "G" : "T"}, log);
        if (h.iswh == 0)
            std::fprintf(bh, " %d %le %le %le \n", id, pt.h, pt.b, pt.slope);
        if (id == 0)
            return count;
        if (count == 0 && h.iswh == 0)
            bh_check_first_point(h, dir, pt.h, pt.b, p, log);
        if (h.unit == 1) {
            pt.h *= bh_oersted;
            pt.b *= bh_gauss;
            pt.z *= bh_gauss;
        }
        pts[count++] = pt;
    }
    fail_block(log,
               "             There is no end-data(id=0),\n"
               "             or, maxtdat is too small.\n",
               h.notbl, dir);
}

// Table type 2: strictly increasing points, the slope column from chords
// (ending at each point for iswr 0, starting at it for iswr 1).
void set_chord_slopes(const head& h, int dir, int count, hs_table_point* pts, FILE* log)
{
    for (int k = 1; k < count; ++k)
        if (pts[k - 1].h >= pts[k].h || pts[k - 1].b >= pts[k].b)
            fail_block(log, "             Table data is illegal.\n", h.notbl, dir, k + 1);
    std::vector<double> chord(static_cast<std::size_t>(count - 1));
    for (int k = 0; k + 1 < count; ++k)
        chord[k] = (pts[k + 1].b - pts[k].b) / (pts[k + 1].h - pts[k].h);
    for (int k = 0; k < count; ++k) {
        const int seg = h.iswr == 0 ? (k == 0 ? 0 : k - 1) : (k == count - 1 ? k - 1 : k);
        pts[k].slope = chord[seg];
    }
}

} // namespace

// Reads the hysteresis tables: plain tables pass to "bh-table-data.txt"
// with their points; a hysteresis table leaves its header there and its
// three directions in the func file.
//   c: maxprp (headers, the end one included), maxtdat (point lines of a
//      direction, the end line included)
void hs_rd_tableh_data(cntl c, FILE* txt, FILE* bh, FILE* sw, FILE* func, FILE* log)
{
    t_log_in_func(log, "hs_rd_tableh_data");
    std::vector<hs_table_point> pts;
    t_alloc_or_fail(pts, c.maxtdat, "table", log);
    t_log_reading(log, txt_file);

    for (int n = 0; n < c.maxprp; ++n) {
        const head h = rd_head(txt, c.maxprp, log);
        std::fprintf(bh, " %d %d %d %d %d %d %d %d \n", h.notbl, h.type, h.iswr, h.unit, h.isoi,
                     h.lnoi, h.noic, h.iswh);
        wr_i32(sw, sw_file, h.notbl, "not", log);
        if (h.notbl == 0 || h.iswh == 1)
            wr_i32(func, func_file, h.notbl, "not", log);
        if (h.notbl == 0)
            return;
        wr_i32(sw, sw_file, h.iswh, "iswh", log);
        if (h.iswh == 1)
            wr_i32(sw, sw_file, h.lnoi, "lnoi", log);

        const int blocks = h.isoi == 1 ? 3 : 1;
        int hysteresis_dirs = 0;
        for (int dir = 1; dir <= blocks; ++dir) {
            int iswhys = 0;
            if (h.iswh == 1) {
                t_param_line p;
                p.read_count(txt, log, 3);
                iswhys = p.get_int_in(1, 0, 1, {"hysteresis switch iswhys"}, log);
                const int ndiv_min =
                    p.get_int_in(2, 0, c.maxtdat, {"least division count ndiv_min"}, log);
                const double delth_min =
                    p.get_dbl_in(3, 0.0, huge, {"least field step delth_min"}, log);
                hysteresis_dirs += iswhys;
                wr_i32(sw, sw_file, iswhys, "iswhys", log);
                wr_i32(func, func_file, ndiv_min, "ndiv_min", log);
                if (!t_write_f64(func, delth_min))
                    t_fail(log, "      Error. in %s(w:delth_min).\n", func_file);
            }
            const int count = rd_block(txt, bh, h, dir, iswhys, c.maxtdat, pts.data(), log);
            if (count < 2)
                fail_block(log, "             No. of table data point too small.\n", h.notbl, dir);
            if (h.type == 2)
                set_chord_slopes(h, dir, count, pts.data(), log);
            if (h.iswh == 1) {
                wr_i32(func, func_file, count, "notd", log);
                for (int k = 0; k < count; ++k) {
                    const double v[4] = {pts[k].h, pts[k].b, pts[k].slope, pts[k].z};
                    if (!t_write_array(func, v, 4))
                        t_fail(log, "      Error. in %s(w:tabale data).\n", func_file);
                }
            }
        }
        if (h.iswh == 1 && hysteresis_dirs == 0)
            t_fail(log, "%s             No hysteresis data for iswh=1.\n"
                        "             Table no. === %d \n",
                   txt_error, h.notbl);
    }
    t_fail_no_end_data(log, txt_file, "not", "maxprp");
}

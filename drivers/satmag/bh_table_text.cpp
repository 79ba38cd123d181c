#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bh_tables.hpp"
#include "checked_size.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "../driver_notes.hpp"
#include "model/number_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* txt_file = "bh-table-data.txt";
constexpr const char* tmp_file = "bh-table-data.tmp";
constexpr double huge = 1e300;
constexpr const char* txt_error = "      Error. in bh-table-data.txt(r).\n";

// The local system and the coefficient set belong to the three axes.
bh_table_head rd_head(FILE* txt, int maxprp, FILE* log)
{
    bh_table_head h = bh_rd_table_head(txt, maxprp, log);
    if (h.isoi == 0) {
        h.lnoi = 0;
        h.noic = 0;
    }
    return h;
}

void wr_i32(FILE* tmp, std::int32_t v, const char* tag, FILE* log)
{
    if (!t_write_i32(tmp, v))
        t_fail(log, "      Error. in %s(w:%s).\n", tmp_file, tag);
}

void wr_head(FILE* tmp, const bh_table_head& h, FILE* log)
{
    wr_i32(tmp, h.iswr, "iswr", log);
    wr_i32(tmp, h.isoi, "isoi", log);
    wr_i32(tmp, h.lnoi, "lnoi", log);
    wr_i32(tmp, h.noic, "noic", log);
    wr_i32(tmp, h.iswh, "iswh", log);
}

// Point lines of block dir up to the one with point number 0, in file
// order and in A/m and T; returns the number of points (at most
// maxtdat - 1, the closing line counting against maxtdat).
//   work: output, room for maxtdat points
int rd_block(FILE* txt, const bh_table_head& h, int dir, int maxtdat, bh_point* work, FILE* log)
{
    t_param_line p;
    int count = 0;
    for (int n = 0; n < maxtdat; ++n) {
        p.read_count(txt, log, 4);
        int id = p.get_int_in(1, 0, maxtdat, {"point no. k"}, log);
        bh_point pt;
        const bool oe = h.unit == 1;
        pt.h = p.get_dbl_in(2, -huge, huge, {"field strength H", oe ? "Oe" : "A/m"}, log);
        pt.b = p.get_dbl_in(3, -huge, huge, {"flux density B", oe ? "G" : "T"}, log);
        pt.mu = p.get_dbl_in(4, -huge, huge, {"permeability mu", "H/m"}, log);
        if (id == 0)
            return count;
        if (count == 0)
            bh_check_first_point(h, dir, pt.h, pt.b, p, log);
        if (h.unit == 1) {
            pt.h *= bh_oersted;
            pt.b *= bh_gauss;
        }
        work[count++] = pt;
    }
    bh_fail_table_block(log, txt_error,
               "             There is no end-data(id=0),\n"
               "             or, maxtdat is too small.\n",
               h.notbl, dir);
}

// At least two points, H and B strictly increasing.
void check_block(const bh_table_head& h, int dir, int count, const bh_point* pts, FILE* log)
{
    if (count < 2)
        bh_fail_table_block(log, txt_error, "             No. of table data point too small.\n", h.notbl,
                   dir);
    for (int k = 2; k <= count; ++k) {
        const bh_point& prev = pts[k - 2];
        const bh_point& cur = pts[k - 1];
        if (prev.h >= cur.h || prev.b >= cur.b)
            bh_fail_table_block(log, txt_error, "             Table data is illegal.\n", h.notbl, dir, k);
    }
}

void wr_block(FILE* tmp, const bh_table_head& h, int dir, int count, const bh_point* pts, FILE* log)
{
    if (!t_write_i32(tmp, count))
        bh_fail_table_block(log, "      Error. in bh-table-data.tmp(w:notd).\n", "", h.notbl, dir);
    for (int k = 0; k < count; ++k) {
        const bh_point& pt = pts[k];
        if (!t_write_f64(tmp, pt.h) || !t_write_f64(tmp, pt.b) || !t_write_f64(tmp, pt.mu))
            bh_fail_table_block(log, "      Error. in bh-table-data.tmp(w:tabale data).\n", "", h.notbl,
                       dir, k + 1);
    }
}

// One note per table: a table typed in the other units than its flag says
// (A/m and T under flag 1) shows as a largest B far from a tesla or two,
// which standard error gets too when it lies outside 0.01 to 100 T.
void log_unit_note(const bh_table_head& h, int blocks, double bmax, long line, FILE* log)
{
    if (blocks > 0 && (bmax > 100.0 || bmax < 0.01)) {
        char what[96];
        std::snprintf(what, sizeof what, "B-H table no. %d: largest B = %.4g T", h.notbl, bmax);
        dr_note_at_line(log, what, txt_file, static_cast<int>(line),
                        h.unit == 1 ? "B and H are read in oersted and gauss (unit flag 1); a "
                                      "table in A/m and T takes the flag 0"
                                    : "B and H are read in A/m and T (unit flag 0); a table in "
                                      "oersted and gauss takes the flag 1");
    }
    const char* units = h.unit == 1 ? "oersted and gauss" : "A/m and T";
    if (blocks == 0)
        std::fprintf(log, "  Note. B-H table no. %d: unit flag %d (%s), hysteresis table.\n",
                     h.notbl, h.unit, units);
    else
        std::fprintf(log, "  Note. B-H table no. %d: unit flag %d (%s), largest B = %le T.\n",
                     h.notbl, h.unit, units, bmax);
}

} // namespace

bh_table_head bh_rd_table_head(FILE* txt, int maxprp, FILE* log)
{
    t_param_line p;
    int n = p.read(txt, log);
    if (n != 4 && n != 8)
        t_stop_param_count(p.line, log);
    bh_table_head h;
    h.notbl = p.get_int_in(1, 0, maxprp, {"B-H table no. not"}, log);
    h.type = p.get_int_in(2, 0, 3, {"table type"}, log);
    h.iswr = p.get_int_in(3, 0, 1, {"signed table switch iswr"}, log);
    h.unit = p.get_int_in(4, 0, 1, {"unit flag"}, log);
    if (n == 8) {
        h.isoi = p.get_int_in(5, 0, 1, {"orthotropic switch isoi"}, log);
        h.lnoi = p.get_int_in(6, 0, maxprp, {"local system lnoi"}, log);
        h.noic = p.get_int_in(7, 0, maxprp, {"anisotropy set noic"}, log);
        h.iswh = p.get_int_in(8, 0, 1, {"hysteresis switch iswh"}, log);
    }
    return h;
}

// A curve that starts elsewhere puts a remanence into every element of an
// unsigned table (the chord of its first segment crosses H = 0 away from
// B = 0), and the B-H iteration diverges on it.
void bh_check_first_point(const bh_table_head& h, int dir, double hh, double bb,
                          const t_param_line& p, FILE* log)
{
    if (h.iswr != 0 || (hh == 0.0 && bb == 0.0))
        return;
    const char* block = h.isoi != 1 ? "" : dir == 1 ? " of block x" : dir == 2 ? " of block y"
                                                                        : " of block z";
    char error[320], why[128];
    std::snprintf(error, sizeof error,
                  "      Error. the B-H table %d does not start at H = 0, B = 0: its first "
                  "point%s is H = %.9g %s, B = %.9g %s.\n"
                  "             An unsigned table (iswr 0) begins with the point 0 0.\n",
                  h.notbl, block, hh, h.unit == 1 ? "Oe" : "A/m", bb, h.unit == 1 ? "G" : "T");
    std::snprintf(why, sizeof why,
                  "is not 0 at the first point%s of the unsigned table %d (iswr 0 begins with "
                  "the point 0 0)",
                  block, h.notbl);
    // The field that is off the origin; H where both are.
    const bool h_off = hh != 0.0;
    const t_field_name field =
        h_off ? t_field_name{"field strength H", h.unit == 1 ? "Oe" : "A/m"}
              : t_field_name{"flux density B", h.unit == 1 ? "G" : "T"};
    p.stop_field(h_off ? 2 : 3, field, why, error, log);
}

void bh_fail_table_block(FILE* log, const char* first, const char* what, int notbl, int dir,
                         int data)
{
    std::fprintf(log, "%s%s", first, what);
    std::fprintf(log, "             Table no. === %d \n", notbl);
    std::fprintf(log, "             Direction no. ===%d \n", dir);
    if (data >= 1)
        std::fprintf(log, "             Data no. === %d \n", data);
    t_exit_fatal();
}

// Converts "bh-table-data.txt" into "bh-table-data.tmp": per table the
// switches, then its point blocks (none for a hysteresis table, x, y, z for
// an orthotropic one, one otherwise) in A/m, T and H/m; table type 2 gets
// the slope column of hs_set_dbdh_hys.
//   c: input, maxprp (tables, closing header included), maxtdat (point
//      lines of a block, closing line included), eps_zero
//   txt: input text; tmp: output, written field by field without padding
void bh_rd_table_data(cntl c, FILE* txt, FILE* tmp, FILE* log)
{
    t_log_in_func(log, "bh_rd_table_data");
    std::vector<bh_point> work;
    std::vector<double> dbdh_tmp;
    t_alloc_or_fail(work, c.maxtdat, "table", log);
    t_alloc_or_fail(dbdh_tmp, c.maxtdat, "dbdh_tmp", log);
    t_log_reading(log, txt_file);

    t_number_once tables;
    long line = 0;   // of the text, the last one read
    for (int n = 0; n < c.maxprp; ++n) {
        bh_table_head h = rd_head(txt, c.maxprp, log);
        const long head_line = ++line;
        wr_i32(tmp, h.notbl, "not", log);
        if (h.notbl == 0)
            return;
        tables.take(h.notbl, line, "B-H table", txt_file, log);
        wr_head(tmp, h, log);

        int blocks = h.iswh == 1 ? 0 : (h.isoi == 1 ? 3 : 1);
        double bmax = 0.0;
        for (int dir = 1; dir <= blocks; ++dir) {
            int count = rd_block(txt, h, dir, c.maxtdat, work.data(), log);
            line += count + 1;
            check_block(h, dir, count, work.data(), log);
            bmax = std::max(bmax, std::fabs(work[count - 1].b));
            bmax = std::max(bmax, std::fabs(work[0].b));
            if (h.type == 2) {
                hs_set_dbdh_hys(count, work.data(), dbdh_tmp.data(), c.eps_zero, log);
                for (int k = 0; k < count; ++k)
                    work[k].mu = dbdh_tmp[k];
            }
            if (!t_all_finite(&work.data()->h, 3 * static_cast<std::size_t>(count)))
                bh_fail_table_block(log, "      Error. in bh-table-data.tmp(w:tabale data).\n",
                                    "             a value is not a finite number.\n", h.notbl,
                                    dir);
            wr_block(tmp, h, dir, count, work.data(), log);
        }
        log_unit_note(h, blocks, bmax, head_line, log);
    }
    t_fail_no_end_data(log, txt_file, "not", "maxprp");
}

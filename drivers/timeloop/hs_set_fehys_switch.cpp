/*
 * Joins three inputs into one switch record per finite element. The properties and the table
 * switches are loaded first into arrays indexed by their own numbers, since the element loop looks
 * them up in arbitrary order: element to property, property to table, table to hysteresis
 * switches. The elements are then streamed through once and written in file order, with the
 * closing 0 copied as the end record. A reference to an undefined property or table ends the run.
 */
#include <cstdint>
#include <vector>

#include "checked_size.hpp"
#include "fatal.hpp"
#include "model/felms_record.hpp"
#include "hs_tables.hpp"
#include "log_lines.hpp"
#include "props/sc_prop.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* sw_file = "hs-tableh-switch.tmp";
constexpr const char* out_file = "hs-fehys-switch.tmp";

// The idef arrays hold 1 for a number that was read; the element loop tests them before it relies
// on the other entries.
struct tables {
    std::vector<std::int32_t> idef_prp, iswtv_prp;        // by property number
    std::vector<std::int32_t> idef_tabh, iswh_tabh, lnoi_tabh;
    std::vector<std::int32_t> iswhys_tabh;                 // 3 per table
};

void alloc(const cntl& c, tables& t, FILE* log)
{
    // One slot more than maxprp lets the numbers 1..maxprp serve as indices directly. With maxprp
    // 4, n is 5 and n3 is 15, and the last switch used is 4 * 3 + 2 = 14.
    std::int64_t n = 0, n3 = 0;
    if (!t_size_add(c.maxprp, 1, n) || !t_size_mul(n, 3, n3))
        t_fail(log, "      Error. Can't allocate (idef_prp).\n");
    t_alloc_or_fail(t.idef_prp, n, "idef_prp", log);
    t_alloc_or_fail(t.iswtv_prp, n, "iswtv_prp", log);
    t_alloc_or_fail(t.idef_tabh, n, "idef_tabh", log);
    t_alloc_or_fail(t.iswh_tabh, n, "iswh_tabh", log);
    t_alloc_or_fail(t.lnoi_tabh, n, "lnoi_tabh", log);
    t_alloc_or_fail(t.iswhys_tabh, n3, "iswhys_tabh", log);
}

void rd_props(const cntl& c, FILE* prop, tables& t, FILE* log)
{
    std::fputs("        Now, reading sc(at)-prop-struct.org. \n", log);
    // The end record takes one of the maxprp passes, so at most maxprp - 1 properties fit before
    // the missing end is reported.
    for (int n = 0; n < c.maxprp; ++n) {
        sc_prop p{};
        if (!t_read_rec(prop, p))
            t_fail(log, "      Error. in sc-prop-struct.org(r).\n");
        if (p.nop == 0)
            return;
        if (p.nop < 1 || p.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit.\n");
        // 0 is allowed and means the property has no table. Whether a positive number names a
        // table that exists is tested later, per element, because the tables are not loaded yet.
        if (p.iswtv < 0 || p.iswtv > c.maxprp)
            t_fail(log, "      Error. table no. over the limit. nop = %d \n", p.nop);
        // A property number that occurs twice keeps the values of its later record.
        t.idef_prp[p.nop] = 1;
        t.iswtv_prp[p.nop] = p.iswtv;
    }
    t_fail_no_end_data(log, "sc(at,as)-prop-struct.org", "nop", "maxprp");
}

void rd_i32(FILE* fp, std::int32_t& v, const char* tag, FILE* log)
{
    if (!t_read_i32(fp, v))
        t_fail(log, "      Error. in %s(r:%s).\n", sw_file, tag);
}

void rd_switch(const cntl& c, FILE* sw, tables& t, FILE* log)
{
    std::fputs("        Now, reading hs-tableh-switch.tmp. \n", log);
    for (int n = 0; n < c.maxprp; ++n) {
        std::int32_t notbl = 0, iswh = 0;
        rd_i32(sw, notbl, "not", log);
        if (notbl == 0)
            return;
        if (notbl < 1 || notbl > c.maxprp)
            t_fail(log, "      Error. table no. over the limit.\n");
        rd_i32(sw, iswh, "iswh", log);
        t.idef_tabh[notbl] = 1;
        t.iswh_tabh[notbl] = iswh;
        // The record is shorter for other values of iswh; reading lnoi and iswhys regardless would
        // take the next table's bytes.
        if (iswh == 1) {
            rd_i32(sw, t.lnoi_tabh[notbl], "lnoi", log);
            // Table 2, direction 1 lands in slot 2 * 3 + 1 = 7; the element loop uses the same
            // formula.
            for (int k = 0; k < 3; ++k)
                if (!t_read_i32(sw, t.iswhys_tabh[notbl * 3 + k]))
                    t_fail(log, "      Error. in %s(r:iswhys). k=%d \n", sw_file, k);
        }
    }
    t_fail_no_end_data(log, sw_file, "not", "maxprp");
}

// Dimension codes 0 and 1 share one set of element types, and any other code takes the second set.
bool type_fits(int type, int isw_dim)
{
    if (isw_dim == 0 || isw_dim == 1)
        return type == 203 || type == 204 || type == 206 || type == 208;
    for (int t : {304, 305, 306, 308, 310, 315, 320})
        if (type == t)
            return true;
    return false;
}

void wr_i32(FILE* fp, std::int32_t v, const char* tag, FILE* log)
{
    if (!t_write_i32(fp, v))
        t_fail(log, "      Error. in %s(w:%s).\n", out_file, tag);
}

} // namespace

// Per element its property, the property's table and, for a hysteresis
// table, the table's local system and direction switches.
void hs_set_fehys_switch(cntl c, FILE* felms, FILE* prop, FILE* sw, FILE* fehys, FILE* log)
{
    t_log_in_func(log, "hs_set_fehys_switch");
    tables t;
    alloc(c, t, log);
    rd_props(c, prop, t, log);
    rd_switch(c, sw, t, log);

    std::fputs("        Now, reading t-felms-struct.tmp. \n", log);
    for (int n = 0; n < c.maxfelm; ++n) {
        t_felms e{};
        if (!t_read_felms(felms, e))
            t_fail(log, "      Error. in t-felms-struct.tmp(r).\n");
        // Written ahead of the end test so that the terminating 0 reaches the output too; readers
        // of the file stop on it.
        wr_i32(fehys, e.noe, "noe", log);
        if (e.noe == 0)
            return;
        if (e.noe < 0 || e.noe > c.maxfelm)
            t_fail(log, "      Error. finite element no. over the limit.\n");
        if (e.nop < 1 || e.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit. noe = %d \n", e.noe);
        // The range test above must come first, as nop is the index here.
        if (t.idef_prp[e.nop] != 1)
            t_fail(log, "      Error. prop data not defined. nop = %d \n", e.nop);
        if (!type_fits(e.type, c.isw_dim))
            t_fail(log, "      Error. finite element type no. is illegal.\n             noe = %d \n",
                   e.noe);
        const int notbl = t.iswtv_prp[e.nop];
        if (notbl > 0 && t.idef_tabh[notbl] != 1)
            t_fail(log, "      Error. table data not defined. not = %d \n", notbl);
        // An element without a table gets iswh 0, which makes hs_for_each_hys_element pass over
        // it.
        const int iswh = notbl > 0 ? t.iswh_tabh[notbl] : 0;
        wr_i32(fehys, e.nop, "nop", log);
        wr_i32(fehys, notbl, "not", log);
        wr_i32(fehys, iswh, "iswh", log);
        // These four values must follow exactly when the iswh just written is 1, the condition
        // under which hs_rd_fehys_rec reads them.
        if (iswh == 1) {
            wr_i32(fehys, t.lnoi_tabh[notbl], "lnoi", log);
            for (int k = 0; k < 3; ++k)
                if (!t_write_i32(fehys, t.iswhys_tabh[notbl * 3 + k]))
                    t_fail(log, "      Error. in %s(w:iswhys). k = %d \n", out_file, k);
        }
    }
    t_fail_no_end_data(log, "t-felms-struct.tmp", "noe", "maxfelm");
}

/*
 * Reduces the property records of three analysis kinds to one common table and passes it on
 * through a file. bh_rd_prop_struct reads the records, fills a bh_prop_store and writes it as
 * maxprp followed by four bare arrays; bh_rd_prop_iswtv reads them back in the same order. The
 * arrays carry no lengths, so writer and reader must agree on maxprp and on the order, and the
 * store must be sized with both bh_alloc functions before it is read into.
 */
#include "bh_prop_iswtv.hpp"

#include <cmath>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "props/as_prop.hpp"
#include "props/at_prop.hpp"
#include "props/sc_prop.hpp"
#include "struct_io.hpp"

namespace {

const char* prop_file_name(int kind)
{
    // kind indexes the list unchecked and has to be 0, 1 or 2.
    static const char* const names[3] = {"sc-prop-struct.tmp", "at-prop-struct.tmp",
                                         "as-prop-struct.tmp"};
    return names[kind];
}

// One property record of the kind: its number, table and direction.
struct prop_fields {
    std::int32_t nop = 0;
    std::int32_t iswtv = 0;
    std::int32_t lnob = 0;
    double v[3] = {0.0, 0.0, 0.0};
};

bool read_prop(int kind, FILE* fp, prop_fields& f)
{
    // The direction comes from b0 in one kind and from m0 in another. The closing record also
    // returns true, with nop 0 for the caller to test; false means a failed read only.
    if (kind == 0) {
        sc_prop r{};
        if (!t_read_rec(fp, r))
            return false;
        f = {r.nop, r.iswtv, r.lnob, {r.b0[0], r.b0[1], r.b0[2]}};
    } else if (kind == 1) {
        at_prop r{};
        if (!t_read_rec(fp, r))
            return false;
        f = {r.nop, r.iswtv, r.lnob, {r.m0[0], r.m0[1], r.m0[2]}};
    } else {
        as_prop r{};
        if (!t_read_rec(fp, r))
            return false;
        // The harmonic analysis has no signed tables: no direction.
        f = {r.nop, r.iswtv, 0, {0.0, 0.0, 0.0}};
    }
    return true;
}

void write_i32s(FILE* fp, const std::vector<std::int32_t>& v, const char* tag, FILE* log)
{
    if (!t_write_array(fp, v.data(), v.size()))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", tag);
}

void read_i32s(FILE* fp, std::vector<std::int32_t>& v, const char* tag, FILE* log)
{
    if (!t_read_array(fp, v.data(), v.size()))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", tag);
}

} // namespace

void bh_alloc_prop_vecmprp(bh_prop_store& p, int maxprp, FILE* log)
{
    std::int64_t n = 0;
    // A product that does not fit is passed on as -1, so that the allocation reports it like
    // memory running out.
    if (!t_size_mul(maxprp, 3, n))
        n = -1;
    t_alloc_or_fail(p.vecmprp, n, "vecmprp", log);
}

void bh_alloc_prop_switches(bh_prop_store& p, int maxprp, FILE* log)
{
    t_alloc_or_fail(p.idefprp, maxprp, "idefprp", log);
    t_alloc_or_fail(p.iswtvp, maxprp, "iswtvp", log);
    t_alloc_or_fail(p.lnomprp, maxprp, "lnomprp", log);
}

void bh_rd_prop_struct(cntl c, FILE* prop, FILE* out, FILE* log)
{
    t_log_in_func(log, "bh_rd_prop_struct");
    bh_prop_store p;
    bh_alloc_prop_vecmprp(p, c.maxprp, log);
    bh_alloc_prop_switches(p, c.maxprp, log);

    const int kind = c.isw_analysis;
    bool ended = false;
    // The closing record counts among the maxprp reads: with maxprp 5, at most 4 property records
    // fit before it.
    for (int i = 0; i < c.maxprp; ++i) {
        prop_fields f;
        if (!read_prop(kind, prop, f))
            t_fail_struct_io(log, prop_file_name(kind), "r");
        if (f.nop == 0) {
            ended = true;
            break;
        }
        // nop becomes an array index below, so it is held to 1..maxprp. A number given again
        // overwrites the earlier entry.
        if (f.nop < 0 || f.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit.\n");
        const std::size_t k = static_cast<std::size_t>(f.nop - 1);
        p.idefprp[k] = 1;
        p.iswtvp[k] = f.iswtv;
        p.lnomprp[k] = f.lnob;
        const double s = f.v[0] * f.v[0] + f.v[1] * f.v[1] + f.v[2] * f.v[2];
        // Scales the direction to unit length: (0, 3, 4) has s = 25 and becomes (0, 0.6, 0.8). A
        // vector with s at or below eps_zero is left as it is, which avoids a division by zero.
        if (s > c.eps_zero) {
            const double r = std::sqrt(s);
            for (double& x : f.v)
                x /= r;
        }
        for (int j = 0; j < 3; ++j)
            p.vecmprp[3 * k + static_cast<std::size_t>(j)] = f.v[j];
    }
    if (!ended)
        t_fail_no_end_data(log, "sc(at,as)-prop-struct.tmp", "nop", "maxprp");

    if (!t_write_i32(out, c.maxprp))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", "w1");
    write_i32s(out, p.idefprp, "w2", log);
    write_i32s(out, p.iswtvp, "w3", log);
    write_i32s(out, p.lnomprp, "w4", log);
    if (!t_write_array(out, p.vecmprp.data(), p.vecmprp.size()))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", "w5");
}

void bh_rd_prop_iswtv(bh_prop_store& p, int maxprp, FILE* fp, FILE* log)
{
    std::int32_t n = 0;
    if (!t_read_i32(fp, n))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", "r1");
    // The array lengths below come from the store, not from n: with another maxprp each array
    // after the first would start at the wrong place in the file.
    if (n != maxprp)
        t_fail(log, "      Error. in bh-prop-iswtv.tmp(r1).\n"
                    "             maxprp is different. \n");
    read_i32s(fp, p.idefprp, "r2", log);
    read_i32s(fp, p.iswtvp, "r3", log);
    read_i32s(fp, p.lnomprp, "r4", log);
    if (!t_read_array(fp, p.vecmprp.data(), p.vecmprp.size()))
        t_fail_struct_io(log, "bh-prop-iswtv.tmp", "r5");
    // A direction that is not finite would otherwise spread through the projection of H into the
    // whole tensor.
    t_check_finite_values(p.vecmprp.data(), p.vecmprp.size(), "bh-prop-iswtv.tmp", "r5", log);
}

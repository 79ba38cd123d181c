/*
 * Scales the source field h0 of the properties by their time functions for the current step.
 * at_rd_tfunc_struct loads the functions into a table indexed by property number, and
 * st_renew_prop_step copies the property list from org to out, multiplying h0 where a function
 * exists. Without a function file, or with maxtdat 0, nothing is loaded and the properties pass
 * through unscaled.
 */
#include "at_tfunc.hpp"
#include "checked_size.hpp"
#include "log_lines.hpp"
#include "props/sc_prop.hpp"
#include "struct_io.hpp"
#include "tl_list_copy.hpp"

namespace {

constexpr const char* tfunc_tmp = "at-tfunc-data.tmp";

void read_or_fail(bool ok, const char* tag, FILE* log)
{
    if (!ok)
        t_fail_struct_io(log, tfunc_tmp, tag);
}

} // namespace

at_tfunc_table at_rd_tfunc_struct(const cntl& c, FILE* in, FILE* log)
{
    at_tfunc_table f;
    // The extra slot lets property numbers 1..maxprp be used as indices; the widening comes before
    // the addition so that it cannot overflow.
    const std::int64_t slots = static_cast<std::int64_t>(c.maxprp) + 1;
    std::int64_t nconst = 0;
    if (!t_try_alloc(f.points, slots))
        t_fail(log, "      Error. Can't allocate (tfunc).\n");
    if (!t_size_mul(slots, 5, nconst) || !t_try_alloc(f.consts, nconst))
        t_fail(log, "      Error. Can't allocate (const_tfunc).\n");
    if (!t_try_alloc(f.notd, slots))
        t_fail(log, "      Error. Can't allocate (no_tfunc).\n");

    // The end test precedes the count test. With maxprp 4, three functions and the 0 record pass,
    // but a nonzero number at the fourth read is an error.
    for (int count = 1;; ++count) {
        std::int32_t nop = 0;
        read_or_fail(t_read_i32(in, nop), "r1", log);
        if (nop < 0 || nop > c.maxprp)
            t_fail(log, "      Error. prop(tfunc) no.(nop) over the limit.\n");
        if (nop == 0)
            return f;
        if (count >= c.maxprp)
            t_fail_no_end_data(log, tfunc_tmp, "nop", "maxprp");
        std::int32_t notd = 0;
        read_or_fail(t_read_i32(in, notd), "r2", log);
        if (notd < 2 || notd > c.maxtdat)
            t_fail(log,
                   "      Error. in at-tfunc-data.tmp(r2).\n"
                   "             No. of tfunc data point over the limit.\n"
                   "             Prop(tfunc) no. === %d \n",
                   nop);
        // Each property owns five consecutive constants, so property 2 fills slots 10 to 14.
        read_or_fail(t_read_array(in, &f.consts[5 * static_cast<std::size_t>(nop)], 5), "r3",
                     log);
        t_check_finite_values(&f.consts[5 * static_cast<std::size_t>(nop)], 5, tfunc_tmp, "r3",
                              log);
        std::vector<double>& pts = f.points[static_cast<std::size_t>(nop)];
        // A point takes three doubles, so notd 4 allocates and reads 12 values.
        if (!t_try_alloc(pts, 3 * static_cast<std::int64_t>(notd)))
            t_fail(log, "      Error. Can't allocate (tfunc).\n");
        read_or_fail(t_read_array(in, pts.data(), pts.size()), "r4", log);
        t_check_finite_values(pts.data(), pts.size(), tfunc_tmp, "r4", log);
        // A positive count marks the property as having a function; st_renew_prop_step tests it
        // before asking for a value.
        f.notd[static_cast<std::size_t>(nop)] = notd;
    }
}

void st_renew_prop_step(double time, cntl c, FILE* tfunc, FILE* org, FILE* out, FILE* log)
{
    std::fputs("      === in func. st_renew_prop_step ===\n", log);
    at_tfunc_table f;
    const bool scaled = c.maxtdat > 0 && tfunc != nullptr;
    if (scaled)
        f = at_rd_tfunc_struct(c, tfunc, log);

    const tl_list_names n{"sc-prop-struct.org", "sc-prop-struct.tmp", "nop", "maxprp",
                          "      Error. prop no. over the limit.\n"};
    tl_copy_list(n, &sc_prop::nop, c.maxprp, org, out, log, [&](sc_prop& r) {
        // The order matters: when scaled is false, f.notd is empty and must not be indexed.
        if (scaled && f.notd[static_cast<std::size_t>(r.nop)] > 0) {
            // A factor of 0.5 turns a component of 200 into 100. It applies to h0 as read from
            // org, so out should not be fed back as org, or the factors would multiply up.
            const double s = at_tfunc_value(f, r.nop, time, c.eps_zero, log);
            for (double& h : r.h0)
                h *= s;
            // An overflow of the scaled field would reach potsolv's system.
            t_check_finite_values(r.h0, std::size(r.h0), "sc-prop-struct.tmp", "w:h0", log);
        }
    });
}

/*
 * Carries the field history one step forward by merging three streams that must list the
 * hysteresis elements in the same order: the switch records, the step's field and, after the first
 * step, the old history. The switch records drive the loop, and the noe read from the other two is
 * compared with theirs. For each switched direction the old values are loaded into hhstep, the new
 * one is added if it differs, and the result is written out under the layout the next step reads
 * back.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "checked_size.hpp"
#include "fatal.hpp"
#include "hs_records.hpp"
#include "hs_tables.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* rec_file = "hs-record-data.tmp";

void wr_i32(FILE* fp, std::int32_t v, const char* tag, FILE* log)
{
    if (!t_write_i32(fp, v))
        t_fail(log, "      Error. in %s(w-%s).\n", rec_file, tag);
}

} // namespace

// Appends the step's field of each hysteresis direction to its history.
//   org: input history, or nullptr on the first step
//   hresl: input, the step's field of each hysteresis element
void hs_renew_record_data(cntl c, FILE* org, FILE* hresl, FILE* fehys, FILE* rec, FILE* log)
{
    std::fputs("      === in func. hs_renew_record_data ===\n", log);
    std::vector<double> hhstep;
    t_alloc_or_fail(hhstep, c.maxtdat, "hhstep", log);

    hs_for_each_hys_element(c, fehys, log, [&](const hs_fehys_rec& r) {
        std::int32_t noe = 0;
        double hvec[3];
        if (!t_read_i32(hresl, noe))
            t_fail(log, "      Error. in hs-fehys-hresl.tmp(r-noe).\n             noe = %d \n",
                   r.noe);
        if (noe != r.noe)
            t_fail(log,
                   "      Error. in hs-fehys-hresl.tmp(r-noe).\n"
                   "             noe is different from hs-fehys-switch.tmp. \n"
                   "             noe = %d \n",
                   r.noe);
        if (!t_read_array(hresl, hvec, 3))
            t_fail(log, "      Error. in hs-fehys-hresl.tmp(r-hvecl).\n             noe = %d \n",
                   r.noe);
        t_check_finite_values(hvec, 3, "hs-fehys-hresl.tmp", "r-hvecl", log);
        // The element number is written below even if no direction is switched, so it has to be
        // consumed here in the same way.
        if (org != nullptr)
            hs_rd_record_noe(org, r.noe, log);
        wr_i32(rec, r.noe, "noe", log);
        for (int k = 0; k < 3; ++k) {
            if (r.iswhys[k] != 1)
                continue;
            // The history must leave room for the value of this step.
            if (org != nullptr)
                hs_rd_record_dir(org, r.noe, k, c.maxtdat - 1, hhstep, log);
            else
                hhstep.clear();
            // The empty test comes first because back() needs a value; a first step thus stores
            // its field whatever its size. After 0, 50 a field of 80 gives nstep 3, while a
            // repeated 50 leaves nstep at 2. Small moves are measured from the last stored value,
            // so they add up until they exceed eps_zero.
            if (hhstep.empty() || std::fabs(hvec[k] - hhstep.back()) > c.eps_zero)
                hhstep.push_back(hvec[k]);
            wr_i32(rec, k, "k", log);
            wr_i32(rec, static_cast<std::int32_t>(hhstep.size()), "nstep", log);
            if (!t_write_array(rec, hhstep.data(), hhstep.size()))
                t_fail(log, "      Error. in %s(w-hhstep).\n", rec_file);
        }
    });
}

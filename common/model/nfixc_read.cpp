/*
 * Merges two text inputs into one binary file: first the fixed components of nodes, then the local
 * systems assigned to nodes. Each list is read up to a line with node number 0 and closed in the
 * output by a single zero integer. A write that fails ends the run under the tag of the field
 * concerned.
 */
#include "model/nfixc_read.hpp"

#include <cmath>
#include <cstdint>

#include "log_lines.hpp"
#include "model/nfixc_record.hpp"
#include "param_line.hpp"

namespace {

constexpr double value_limit = 1e300;
constexpr const char* fixc_tmp_name = "n-fixc-data.tmp";

// Joins the record writers to the fatal exit: they return nullptr when every field was written,
// and then nothing happens here.
void write_or_fail(const char* failed_tag, FILE* log)
{
    if (failed_tag != nullptr)
        t_fail_struct_io(log, fixc_tmp_name, failed_tag);
}

// The component lines; returns after the end line.
void read_fixc_lines(const cntl& c, FILE* fixc_txt, FILE* fixc_tmp, FILE* log)
{
    t_param_line p;
    // Three components per node: 3 maxnog lines, beyond the int32 range for
    // the largest limits.
    const std::int64_t max_lines = 3 * static_cast<std::int64_t>(c.maxnog);
    for (std::int64_t count = 0; count < max_lines; ++count) {
        p.read_count(fixc_txt, log, 7);
        n_fixc_rec rec{};
        const t_field_name ic{"component ic"};
        const t_field_name icind{"component icind"};
        rec.nog = p.get_int_in(1, 0, c.maxnog, {"node no. nog"}, log);
        rec.ic = p.get_int_in(2, 0, 3, ic, log);
        double amp = p.get_dbl_in(3, -value_limit, value_limit, {"fixed value"}, log);
        double phase = p.get_dbl_in(4, -value_limit, value_limit, {"phase", "degrees"}, log);
        rec.noind = p.get_int_in(5, 0, c.maxnog, {"independent node no. noind"}, log);
        rec.icind = p.get_int_in(6, 0, 3, icind, log);
        rec.acoef = p.get_dbl_in(7, -value_limit, value_limit, {"coefficient acoef"}, log);
        // Amplitude and phase become a complex number, c.rad turning degrees into radians:
        // amplitude 2 at 90 degrees gives a real part of about 0 and an imaginary part of 2.
        rec.a0_re = amp * std::cos(phase * c.rad);
        rec.a0_im = amp * std::sin(phase * c.rad);

        // With the line, so that standard error names it too.
        if (rec.ic == 0 && rec.nog > 0)
            p.stop_field(2, ic, "is 0 for a node: a fixed node's component is 1 to 3",
                         "      Error. ic=0 for nog>0 in n-fixc-data.txt.\n", log);
        // A line without a dependency has noind 0, and its icind may then be 0 as well.
        if (rec.icind == 0 && rec.noind > 0)
            p.stop_field(6, icind,
                         "is 0 for an independent node: its component is 1 to 3",
                         "      Error. icind=0 for noind>0 in n-fixc-data.txt.\n", log);

        // This comes after the checks above, so they apply to the end line too. Only the integer 0
        // is written, not a whole 40-byte record.
        if (rec.nog == 0) {
            if (!t_write_i32(fixc_tmp, 0))
                write_or_fail("w-nog1", log);
            return;
        }
        write_or_fail(n_write_fixc(fixc_tmp, rec), log);
    }
    t_fail_no_end_data(log, "n-fixc-data.txt", "nog", "maxnog");
}

} // namespace

void n_rd_fixc_data(cntl c, FILE* fixc_txt, FILE* nclcs_txt, FILE* fixc_tmp, FILE* log)
{
    t_log_in_func(log, "n_rd_fixc_data");
    t_log_reading(log, "n-fixc-data.txt");
    // The first list must be complete, closing zero included, before the second starts, because
    // both go to the same output stream.
    read_fixc_lines(c, fixc_txt, fixc_tmp, log);

    t_log_reading(log, "n-nclcs-data.txt");
    t_param_line p;
    // The end line takes one of the turns, so maxnog = 100 leaves room for 99 node lines.
    for (int count = 0; count < c.maxnog; ++count) {
        p.read_count(nclcs_txt, log, 2);
        n_nclcs_rec rec{};
        rec.nog = p.get_int_in(1, 0, c.maxnog, {"node no. nog"}, log);
        rec.lnoc = p.get_int_in(2, 0, c.maxprp, {"local system lnoc"}, log);
        if (rec.nog == 0) {
            if (!t_write_i32(fixc_tmp, 0))
                write_or_fail("w-nog2", log);
            return;
        }
        write_or_fail(n_write_nclcs(fixc_tmp, rec), log);
    }
    t_fail_no_end_data(log, "n-nclcs-data.txt", "nog", "maxnog");
}

#include <cmath>
#include <map>
#include <set>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_propev_record.hpp"
#include "pw_steps.hpp"

void pw_rd_propev_data(pw_cntl pc, FILE* in, FILE* out, FILE* log, const std::set<int>* lcs)
{
    t_log_in_func(log, "pw_rd_propev_data");
    t_log_reading(log, "pw-propev-data.txt");
    const char* const file = "pw-propev-data.txt";
    t_param_line p;
    // The head line of each property listed: a second entry would replace
    // the first in the power step's table without a word.
    std::map<int, long> head_line;
    long line = 0;
    for (int count = 0; count < pc.maxprp; ++count) {
        pw_read_fields(p, in, log, 2, file);
        ++line;
        pw_propev rec;
        rec.nop = p.get_int(1, 0, pc.maxprp, log);
        rec.isw = p.get_int(2, 0, 1, log);
        if (rec.nop != 0) {
            const auto [at, fresh] = head_line.emplace(rec.nop, line);
            if (!fresh)
                pw_stop_domain(p.line, log,
                               "property %d has two entries in %s (lines %ld and %ld).",
                               rec.nop, file, at->second, line);
            if (rec.isw == 1 && pc.isw_e0vect == 0)
                pw_note_at(file, line,
                           "isw 1 of property %d is not used: isw_e0vect is 0 in "
                           "pw-cntl-data.txt, so no per-element field replaces its own",
                           rec.nop);
        }
        if (rec.nop == 0) {
            if (!t_write_rec(out, pw_propev{}))
                t_fail_struct_io(log, "pw-propev-struct.tmp", "w");
            return;
        }
        pw_read_fields(p, in, log, 6, file);
        ++line;
        rec.lnoe = p.get_int(1, 0, pc.maxprp, log);
        // The power step would stop at the first element of the property,
        // naming neither the file nor the line.
        if (lcs != nullptr && rec.lnoe != 0 && lcs->count(rec.lnoe) == 0)
            pw_stop_domain(p.line, log,
                           "local system %d of property %d is not in t-lcs-data.txt "
                           "(lnoe: 0 for global components, or a system of "
                           "t-lcs-data.txt%s).",
                           rec.lnoe, rec.nop, lcs->empty() ? ", which defines none" : "");
        double v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = p.get_dbl(2 + k, -1e300, 1e300, log);
        double amp = p.get_dbl(5, -1e300, 1e300, log);
        const double phi = p.get_dbl(6, -1e300, 1e300, log) * pc.deg;
        // The direction acts as a unit vector unless it is (near) zero. Its
        // length is taken without squaring, so that a direction of 1e300
        // is one and not an overflow.
        const double norm = std::hypot(v[0], v[1], v[2]);
        if (norm * norm > pc.eps_zero)
            amp /= norm;
        else if (amp != 0.0)
            pw_note_at(file, line,
                       "the direction of property %d has a length squared within the "
                       "tolerance, so its impressed field of magnitude %g is (about) 0",
                       rec.nop, amp);
        for (int k = 0; k < 3; ++k)
            rec.e0[k] = {std::cos(phi) * amp * v[k], std::sin(phi) * amp * v[k]};
        for (int k = 0; k < 3; ++k)
            if (!pw_all_finite({rec.e0[k].real(), rec.e0[k].imag()})) {
                t_fatal_note_input(in, false);
                t_fail(log,
                       "      Error. the impressed field of pw-propev-data.txt is not a finite "
                       "number.\n"
                       "             nop = %d \n",
                       rec.nop);
            }
        if (!t_write_rec(out, rec))
            t_fail_struct_io(log, "pw-propev-struct.tmp", "w");
    }
    t_fail_no_end_data(log, "pw-propev-data.txt", "nop", "maxprp");
}

/*
 * Turns the impressed-field entries of the property text file into binary records. Each entry is
 * checked as it is read, its direction, magnitude and phase are folded into one complex vector,
 * and the record is written at once, in the order of the input. A property number of 0 closes the
 * list and becomes the all-zero end record. An input that breaks a rule ends the run, so records
 * written before it may already be in the output.
 */
#include <cmath>
#include <map>
#include <set>
#include <string>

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
    pw_text_line p(in, file, log);
    // The head line of each property listed: a second entry would replace
    // the first in the power step's table without a word.
    std::map<int, long> head_line;
    for (int count = 0; count < pc.maxprp; ++count) {
        p.read(2);
        pw_propev rec;
        rec.nop = p.get_int(1, 0, pc.maxprp, {"property number nop"});
        rec.isw = p.get_int(2, 0, 1, {"isw"});
        if (rec.nop != 0) {
            const auto [at, fresh] = head_line.emplace(rec.nop, p.number);
            if (!fresh)
                p.stop(1, {"property number nop"},
                       "is given twice (lines " + std::to_string(at->second) + " and " +
                           std::to_string(p.number) + "): each property has one entry");
            if (rec.isw == 1 && pc.isw_e0vect == 0)
                p.note(2, {"isw"}, "of property " + std::to_string(rec.nop) + " is not used",
                       "isw_e0vect is 0 in pw-cntl-data.txt, so no per-element field replaces "
                       "its own");
        }
        if (rec.nop == 0) {
            // The value-initialised record is written, not rec, so that an isw given on the
            // closing line doesn't reach the file.
            if (!t_write_rec(out, pw_propev{}))
                t_fail_struct_io(log, "pw-propev-struct.tmp", "w");
            return;
        }
        p.read(6);
        rec.lnoe = p.get_int(1, 0, pc.maxprp, {"local system lnoe"});
        // The power step would stop at the first element of the property,
        // naming neither the file nor the line.
        if (lcs != nullptr && rec.lnoe != 0 && lcs->count(rec.lnoe) == 0)
            p.stop(1, {"local system lnoe"},
                   "of property " + std::to_string(rec.nop) +
                       " is not in t-lcs-data.txt (0 for global components, or a system of "
                       "t-lcs-data.txt" +
                       (lcs->empty() ? ", which defines none)" : ")"));
        double v[3];
        static constexpr const char* direction[3] = {"direction vx", "direction vy",
                                                     "direction vz"};
        for (int k = 0; k < 3; ++k)
            v[k] = p.get_dbl(2 + k, -1e300, 1e300, {direction[k]});
        double amp = p.get_dbl(5, -1e300, 1e300, {"magnitude", "V/m"});
        const double phi = p.get_dbl(6, -1e300, 1e300, {"phase", "degrees"}) * pc.deg;
        // The direction acts as a unit vector unless it is (near) zero. Its
        // length is taken without squaring, so that a direction of 1e300
        // is one and not an overflow.
        const double norm = std::hypot(v[0], v[1], v[2]);
        // Direction (3, 4, 0) with magnitude 10 has norm 5, so amp becomes 2 and the field (6, 8,
        // 0) at phase 0. For a huge direction the square may become infinity, which still passes
        // this test.
        if (norm * norm > pc.eps_zero)
            amp /= norm;
        else if (amp != 0.0)
            p.note(5, {"magnitude", "V/m"},
                   "of property " + std::to_string(rec.nop) +
                       " has a direction whose length squared is within the tolerance",
                   "its impressed field is (about) 0");
        // Each component is a complex number, amp * v[k] turned by phi: at 0 degrees it is all
        // real, at 90 degrees all imaginary apart from rounding.
        for (int k = 0; k < 3; ++k)
            rec.e0[k] = {std::cos(phi) * amp * v[k], std::sin(phi) * amp * v[k]};
        // Finite inputs don't ensure a finite field: with a tolerance of 1e-60, a direction of
        // length 1e-29 and a magnitude of 1e300 make the division above overflow.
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
    // Reached when maxprp entries went by and none had the number 0; the closing entry counts as
    // one of them.
    t_fail_no_end_data(log, "pw-propev-data.txt", "nop", "maxprp");
}

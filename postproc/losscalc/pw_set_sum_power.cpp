/*
 * Adds up five power densities over a chosen part of the model and logs the totals. Two lists of
 * numbers, elements first and properties second, are loaded as flags. The element, result, volume
 * and centre files are then walked side by side, one element per turn, and the element numbers are
 * compared so that no value is credited to another element. A read error, a mismatch or a value
 * that is not finite ends the run before the totals are printed.
 */
#include <cstdint>

#include "global_system.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/pw_eresl_record.hpp"
#include "pw_felm_input.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_number_flags.hpp"
#include "pw_steps.hpp"
#include "warning.hpp"

namespace {

// Reads one list of "pw-setsum-data.tmp" (numbers 1..limit) up to its 0
// into flags.
void read_selection(pw_number_flags& flags, std::int64_t limit, const char* counter,
                    const char* limit_name, const char* member_text, const char* flags_name,
                    FILE* fp, FILE* log)
{
    for (std::int64_t count = 0; count < limit; ++count) {
        std::int32_t k = 0;
        if (!t_read_i32(fp, k))
            t_fail_struct_io(log, "pw-setsum-data.tmp", "r");
        // Returning right after the 0 leaves the file at the start of whatever follows, which is
        // how the second list is found.
        if (k == 0)
            return;
        // The 0 has been dealt with above, so this catches negative numbers and those past the
        // limit before they are used as a flag position.
        if (k < 1 || k > limit)
            t_fail(log, "      Error. in pw-setsum-data.tmp(r).\n             %s over the limit.\n",
                   member_text);
        if (!flags.set(k))
            t_fail(log, "      Error. Can't allocate (%s).\n", flags_name);
    }
    t_fail_no_end_data(log, "pw-setsum-data.tmp", counter, limit_name);
}

// Reads the next volume and requires it to belong to element noe.
void read_volume(FILE* fp, int noe, double& vole, FILE* log)
{
    std::int32_t noet = 0;
    const t_felm_vole_io io = t_read_felm_vole(fp, noet, vole);
    if (io == t_felm_vole_io::noe)
        t_fail_struct_io(log, "t-felm-vole.tmp", "r1");
    // This stands between the two read errors on purpose of order: once the number has been read
    // it can be compared, even if the volume after it could not be read. A wrong element is thus
    // reported ahead of a missing volume.
    if (noet != noe)
        t_fail(log,
               "      Error. in t-felm-vole.tmp(r1).\n"
               "             finite element no. is different. \n"
               "             noe = %d, noet = %d \n",
               noe, noet);
    if (io == t_felm_vole_io::vole)
        t_fail_struct_io(log, "t-felm-vole.tmp", "r2");
}

} // namespace

void pw_set_sum_power(pw_cntl pc, const pw_sum_files& f, FILE* log)
{
    t_log_in_func(log, "pw_set_sum_power");
    pw_number_flags isw_noe, isw_nop;
    read_selection(isw_noe, pc.maxfelm, "noe", "maxfelm", "finite element no.", "isw_noe",
                   f.setsum, log);
    // Both lists share one file and nothing rewinds it, so this call must come after the one for
    // the elements.
    read_selection(isw_nop, pc.maxprp, "nop", "maxprp", "prop no.", "isw_nop", f.setsum, log);

    double em = 0.0, pm = 0.0, pe = 0.0, pj = 0.0, p0 = 0.0;
    long long summed = 0;
    bool ended = false;
    for (int count = 0; count < pc.maxfelm && !ended; ++count) {
        pw_felm_in el;
        // The element file sets the length of the walk: a false return is its regular end, and no
        // other file is read in that turn.
        if (!pw_rd_felm_next(pc, f.felm, el, log)) {
            ended = true;
            break;
        }
        pw_eresl rec;
        if (!t_read_rec(f.eresl, rec))
            t_fail_struct_io(log, "pw-eresl-struct.tmp", "r");
        // Files are paired by position, so one record too few or too many would shift all later
        // ones; comparing the numbers stops at the first shift.
        if (rec.noe != el.noe)
            pw_fail_other_element(log, "pw-eresl-struct.tmp", el.noe, rec.noe);
        if (!pw_eresl_finite(rec))
            pw_fail_not_finite(log, "a value of", "pw-eresl-struct.tmp", count + 1, el.noe);
        // Volume and centre are read for unselected elements too, because each read moves its file
        // on by one element. Skipping them would leave these files behind the element file.
        double vole = 0.0;
        read_volume(f.vole, el.noe, vole, log);
        if (!pw_all_finite({vole}))
            pw_fail_not_finite(log, "a value of", "t-felm-vole.tmp", count + 1, el.noe);
        double xyz[3];
        t_rd_felm_cntr_next(f.cntr, el.noe, xyz, log);
        if (!pw_all_finite(xyz, 3))
            pw_fail_not_finite(log, "a value of", "t-felm-cntr.tmp", count + 1, el.noe);

        // In the axisymmetric case vole is multiplied by the circumference at the centre's radius
        // xyz[0]: radius 0.1 and vole 0.002 give 2 * pi * 0.1 * 0.002, about 0.00126. Otherwise
        // vole is the weight as it stands.
        const double weight = pc.dimension == 1 ? 2.0 * pc.pi * xyz[0] * vole : vole;
        // One test with "or" adds an element once, even when both its own number and its property
        // are listed.
        if (isw_noe.test(el.noe) || isw_nop.test(el.nop)) {
            em += weight * rec.em;
            pm += weight * rec.pm;
            pe += weight * rec.pe;
            pj += weight * rec.pj;
            p0 += weight * rec.p0;
            // Counts elements, not power, so that totals of 0 from selected elements can be told
            // from a selection that matched nothing.
            ++summed;
            // Finite powers and volumes can still overflow in the sum.
            if (!pw_all_finite({em, pm, pe, pj, p0}))
                t_fail(log,
                       "      Error. a total power is not a finite number.\n"
                       "             from record = %d of pw-eresl-struct.tmp, noe = %d \n",
                       count + 1, el.noe);
        }
    }
    // Without this, a walk stopped by maxfelm would log partial sums as if they were the totals.
    if (!ended)
        pw_fail_felm_no_end(pc, log);

    std::fprintf(log,
                 "\n\n    +++ total powers +++\n"
                 "      em(=0.5*h*b) === %15.5e \n"
                 "      pm(=h*db/dt) === %15.5e \n"
                 "      pe(=e*dd/dt) === %15.5e \n"
                 "      pj(=jc*ec)   === %15.5e \n"
                 "      p0(=jc*e0)   === %15.5e \n"
                 "\n        then, pe=e*jd, jc=j0+je, ec=e0+e \n"
                 "\n\n",
                 em, pm, pe, pj, p0);
    // After the block, so that the Joule total keeps its line.
    // Not surely a slip (a run for the element powers alone), but a 0 the
    // user would otherwise take for a result.
    if (summed == 0) {
        std::fputs("      Note. The totals cover no element: no element and no property of\n"
                   "            pw-setsum-data.tmp is in the element file.\n",
                   log);
        pw_note("The totals cover no element: no element and no property of "
                "pw-setsum-data.tmp is in the element file, so each total is 0");
    }
    // A source current density in a conducting region whose eddy current
    // is free (a region named COIL without the voltage flag) gives pj =
    // j0.e + sigma |e|^2 there, and j0.e is the work of the induced field
    // against the source: the sum of the two can fall below 0.
    if (pj < 0.0)
        t_warn_untrusted(log,
                         "      Warning. The Joule total pj = %.5e is below 0: it is no loss.\n"
                         "            pj = jc*ec with jc = j0+je, ec = e0+e: a source current "
                         "density j0 in a\n"
                         "            conducting region counts against its eddy field e. An "
                         "impressed field\n"
                         "            e0 = j0/sigma there (pw-propev-data.txt) makes pj the "
                         "loss |J|^2/2sigma.\n",
                         pj);
}

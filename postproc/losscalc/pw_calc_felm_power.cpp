/*
 * Computes five power values for each finite element and writes them twice, as a text row and as a
 * binary record. The setup loads the local systems and the impressed fields of the properties into
 * tables. The loop then reads the element file and its companion files side by side, so the result
 * records must follow the element order. Each pass gathers the fields in a fresh pw_work, reduces
 * them to real values unless powers are time-averaged, adds sources and computed fields, masks
 * plane models and multiplies. A value that is not finite or a record of another element ends the
 * run.
 */
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/lcs_table.hpp"
#include "model/lcs_transform.hpp"
#include "model/numbered_table.hpp"
#include "model/pw_eresl_record.hpp"
#include "pw_banner.hpp"
#include "pw_felm_input.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_propev_record.hpp"
#include "pw_steps.hpp"

namespace {

// The working values of one element; all start at zero.
struct pw_work {
    pw_cplx b[3] = {}, h[3] = {}, e[3] = {}, jd[3] = {}, je[3] = {};
    pw_cplx j0[3] = {}, e0[3] = {}, jc[3] = {}, ec[3] = {};
    // Real only: the instantaneous branch of powers uses them, while the time-averaged branch
    // works from the complex b and h.
    double dbdt[3] = {}, havg[3] = {};
};

// The value at the run's phase of a complex amplitude: c re - s im.
struct pw_phase {
    // Both stay 0 unless the run is harmonic with isw_phase 1, and at() would then return 0 for
    // any value, so it is called in that case alone.
    double c = 0.0, s = 0.0;
    // For v = 3 + 4i a phase of 0 degrees gives 3 and one of 90 degrees gives -4.
    double at(pw_cplx v) const { return c * v.real() - s * v.imag(); }
    void at3(pw_cplx* v) const
    {
        for (int k = 0; k < 3; ++k)
            v[k] = at(v[k]);
    }
};

// The standard lays out an array of std::complex<double> as consecutive real and imaginary
// doubles, so three values can be checked as six numbers.
bool finite_e0(const std::complex<double>* e0)
{
    return pw_all_finite(reinterpret_cast<const double*>(e0), 6);
}

// A local system whose origin or axes are not finite would carry its NaN
// into every field given in it.
void check_lcs(std::span<const t_lcs> table, FILE* log)
{
    for (const t_lcs& l : table)
        if (l.lno != 0 && (!pw_all_finite(l.origin, 3) || !pw_all_finite(l.a, 9)))
            t_fail(log,
                   "      Error. a value of t-lcs-struct.tmp is not a finite number.\n"
                   "             lno = %d \n",
                   l.lno);
}

// Files each record under its nop, which impressed_field later looks up at index nop - 1. The end
// record has to be among the first maxprp records: with maxprp 3, at most two properties can
// precede it.
void load_propev(std::span<pw_propev> table, const pw_cntl& pc, FILE* fp, FILE* log)
{
    for (int count = 0; count < pc.maxprp; ++count) {
        pw_propev rec;
        if (!t_read_rec(fp, rec))
            t_fail_struct_io(log, "pw-propev-struct.tmp", "r");
        if (rec.nop == 0)
            return;
        if (!finite_e0(rec.e0))
            t_fail(log,
                   "      Error. a value of pw-propev-struct.tmp is not a finite number.\n"
                   "             record = %d, nop = %d \n",
                   count + 1, rec.nop);
        pw_propev* entry = t_numbered_entry(table, rec.nop);
        if (entry == nullptr)
            t_fail(log, "      Error. prop no. over the limit.\n");
        *entry = rec;
    }
    t_fail_no_end_data(log, "pw-propev-struct.tmp", "nop", "maxprp");
}

// Kinds 0 and 1: the time step the difference quotient divides by.
double time_step(const pw_cntl& pc, FILE* log)
{
    if (pc.delta_t >= pc.eps_zero)
        return pc.delta_t;
    char tolerance[64];
    std::snprintf(tolerance, sizeof tolerance, "below the zero tolerance %g", pc.eps_zero);
    const auto form = [&](const char* then) {
        return pw_form({"time step delta_t", "s"}, pc.delta_t_text,
                       std::string(tolerance) + then, "pw-cntl-data.txt", 4);
    };
    if (pc.isw_prev == 1)
        pw_stop_form(log, form(": the previous-step results (isw_prev 1) are divided by it"),
                     nullptr, "time step(delta_t) is zero.");
    std::fputs("      Note. time step(delta_t) is changed \n"
               "            as delta_t = 1.0. \n",
               log);
    pw_note_form(t_note_text({"time step delta_t", "s"}, pc.delta_t_text, tolerance,
                             "pw-cntl-data.txt", 4, "1.0 is taken (isw_prev 0)"));
    // Without a previous step b_prev is 0, so a step of 1.0 makes dbdt equal to b itself.
    return 1.0;
}

// Step f: e0 of the element's property, turned from its local system at the
// element centre, or its own record of "pw-e0vect-struct.tmp".
void impressed_field(pw_work& w, const pw_felm_in& el, const double* xyz,
                     std::span<const pw_propev> propev, std::span<const t_lcs> lcs_data,
                     const pw_cntl& pc, const pw_phase& ph, const pw_power_files& f, FILE* log)
{
    // pw_rd_felm_next has already held nop to 1..maxprp, the size of this table.
    const pw_propev& entry = propev[static_cast<std::size_t>(el.nop - 1)];
    // A slot with another nop means the property has no record; its e0 then stays zero and no
    // e0vect record is read for the element.
    if (entry.nop == el.nop) {
        for (int k = 0; k < 3; ++k)
            w.e0[k] = entry.e0[k];
        if (entry.lnoe < 0 || entry.lnoe > pc.maxprp)
            t_fail(log, "      Error. lnoe no. over the limit.\n             nop = %d lnoe = %d \n",
                   el.nop, entry.lnoe);
        if (entry.lnoe >= 1) {
            t_lcs lcs{};
            t_get_lcs_data(lcs_data, lcs, entry.lnoe, log);
            double re[3], im[3];
            // The turn takes real vectors, so the real and imaginary parts go through it
            // separately, at the same centre, and are joined again afterwards.
            for (int k = 0; k < 3; ++k) {
                re[k] = w.e0[k].real();
                im[k] = w.e0[k].imag();
            }
            const std::span<const double, 3> at(xyz, 3);
            t_trans_lcs_vector(re, at, pc.eps_zero, lcs);
            t_trans_lcs_vector(im, at, pc.eps_zero, lcs);
            for (int k = 0; k < 3; ++k)
                w.e0[k] = {re[k], im[k]};
        }
        // The e0vect file advances only for elements whose property has isw 1, so it must hold a
        // record for each of those, in element order. The record is read even if its own isw is 0,
        // which keeps the file in step and leaves the property's field in place.
        if (pc.isw_e0vect == 1 && entry.isw == 1) {
            pw_e0vect rec;
            if (!t_read_rec(f.e0vect, rec))
                t_fail_struct_io(log, "pw-e0vect-struct.tmp", "r");
            if (rec.noe != el.noe)
                pw_fail_other_element(log, "pw-e0vect-struct.tmp", el.noe, rec.noe);
            if (!finite_e0(rec.e0))
                pw_fail_not_finite(log, "a value of", "pw-e0vect-struct.tmp",
                                   pw_record_read(f.e0vect, sizeof rec), el.noe);
            if (rec.isw == 1)
                for (int k = 0; k < 3; ++k)
                    w.e0[k] = rec.e0[k];
        }
    }
    // Must match what the main loop does to the other fields: real parts for kind 1, the value at
    // the phase for an instantaneous harmonic run, and complex amplitudes left alone for time
    // averages.
    if (pc.kind == 1)
        for (auto& v : w.e0)
            v = v.real();
    else if (pc.isw_phase == 1)
        ph.at3(w.e0);
}

// Step i: what a planar or axisymmetric model cannot carry: B and H out of
// the plane, currents and electric fields in it. A current-flow analysis
// (kind 3) has its currents in the plane and keeps them.
void mask_plane(pw_work& w, int kind)
{
    w.b[2] = w.h[2] = 0.0;
    w.dbdt[2] = w.havg[2] = 0.0;
    for (int k = 0; k < 2; ++k) {
        w.jd[k] = w.e0[k] = 0.0;
        if (kind != 3)
            w.jc[k] = w.e[k] = w.ec[k] = 0.0;
    }
}

// Step j: em, pm, pe, pj, p0 into rec.
void powers(const pw_work& w, bool complex, double omega, pw_eresl& rec)
{
    // Sums over the components with +=, so rec must come in with its powers at zero. The complex
    // branch takes peak amplitudes, hence the extra factor of one half: h = 2 and b = 3 give em
    // 1.5 as a time average but 3 as an instantaneous value.
    for (int k = 0; k < 3; ++k) {
        if (complex) {
            rec.em += 0.25 * (w.h[k].real() * w.b[k].real() + w.h[k].imag() * w.b[k].imag());
            // Half omega times the imaginary part of h times conjugate b, which vanishes when both
            // are in phase. With omega 2, b = 3 and h = 4i it is 12.
            rec.pm += 0.5 * omega *
                      (w.h[k].imag() * w.b[k].real() - w.b[k].imag() * w.h[k].real());
            rec.pe += 0.5 * (w.e[k].real() * w.jd[k].real() + w.e[k].imag() * w.jd[k].imag());
            rec.pj += 0.5 * (w.ec[k].real() * w.jc[k].real() + w.ec[k].imag() * w.jc[k].imag());
            rec.p0 += 0.5 * (w.e0[k].real() * w.jc[k].real() + w.e0[k].imag() * w.jc[k].imag());
        } else {
            rec.em += 0.5 * w.h[k].real() * w.b[k].real();
            rec.pm += w.havg[k] * w.dbdt[k];
            rec.pe += w.e[k].real() * w.jd[k].real();
            rec.pj += w.ec[k].real() * w.jc[k].real();
            rec.p0 += w.e0[k].real() * w.jc[k].real();
        }
    }
}

} // namespace

// Takes files that are already open and leaves closing them to the caller. It returns only on
// reaching the element file's end record.
void pw_calc_felm_power(cntl c, pw_cntl pc, const pw_power_files& f, FILE* log)
{
    t_log_in_func(log, "pw_calc_felm_power");
    t_table<t_lcs> lcs_data;
    t_alloc_lcs_data(lcs_data, c, log);
    std::vector<pw_propev> propev;
    t_alloc_or_fail(propev, pc.maxprp, "propev_data", log);
    t_rd_lcs_struct(lcs_data, c, f.lcs, log);
    check_lcs(lcs_data, log);
    load_propev(propev, pc, f.propev, log);

    // Kind 3 is neither stepped nor fielded, so dbdt, havg and e0 stay zero and with them pm and
    // p0.
    const bool stepped = pc.kind == 0 || pc.kind == 1;
    const bool fielded = pc.kind == 1 || pc.kind == 2;
    const double dt = stepped ? time_step(pc, log) : 0.0;
    pw_phase ph;
    if (pc.kind == 2 && pc.isw_phase == 1) {
        ph.c = std::cos(pc.phase);
        ph.s = std::sin(pc.phase);
    }
    // False only for a time-averaged harmonic run, the one case where powers gets complex
    // amplitudes.
    const bool instant = !(pc.kind == 2 && pc.isw_phase == 0);
    const bool phased = pc.kind == 2 && pc.isw_phase == 1;

    pw_wr_banner(f.resl_txt);
    std::fputs("    === electro-magnetic power for each finite element ===\n\n"
               "      noe, nop, em, pm, pe, pj, p0 ... \n",
               f.resl_txt);

    for (int count = 0; count < pc.maxfelm; ++count) {
        pw_work w;
        pw_felm_in el;
        if (!pw_rd_felm_next(pc, f.felm, el, log)) {
            // The element file's end record is answered with a default record that closes the
            // output.
            if (!t_write_rec(f.eresl_out, pw_eresl{}))
                t_fail_struct_io(log, "pw-eresl-struct.tmp", "w");
            return;
        }
        for (int k = 0; k < 3; ++k)
            w.j0[k] = el.j0[k];
        if (phased)
            ph.at3(w.j0);

        pw_eresl_in r;
        pw_rd_eresl_next(pc, f.eresl, el.noe, r, log);
        for (int k = 0; k < 3; ++k) {
            w.b[k] = r.b[k];
            w.h[k] = r.h[k];
            w.je[k] = r.je[k];
            w.jd[k] = r.jd[k];
            w.e[k] = r.e[k];
        }
        if (phased) {
            for (int k = 0; k < 3; ++k) {
                // The time derivative of the phased b, taken from the untouched amplitude in r
                // because at3 reduces w.b below. For b = 1, omega 2 and 90 degrees it is -2.
                w.dbdt[k] = -pc.omega * (ph.s * r.b[k].real() + ph.c * r.b[k].imag());
                w.havg[k] = ph.at(r.h[k]);
            }
            ph.at3(w.b);
            ph.at3(w.h);
            ph.at3(w.je);
            ph.at3(w.jd);
            ph.at3(w.e);
        } else if (instant) {
            // Instantaneous powers use the real parts alone.
            for (pw_cplx* v : {w.b, w.h, w.je, w.jd, w.e})
                for (int k = 0; k < 3; ++k)
                    v[k] = v[k].real();
        }

        if (fielded) {
            double xyz[3];
            t_rd_felm_cntr_next(f.cntr, el.noe, xyz, log);
            if (!pw_all_finite(xyz, 3))
                pw_fail_not_finite(log, "a value of", "t-felm-cntr.tmp", count + 1, el.noe);
            impressed_field(w, el, xyz, propev, lcs_data, pc, ph, f, log);
        }

        if (stepped) {
            // Without previous-step results these zeros stand in, so havg becomes half the present
            // h.
            double b_prev[3] = {}, h_prev[3] = {};
            if (pc.isw_prev == 1)
                pw_rd_epresl_next(pc, f.epresl, el.noe, b_prev, h_prev, log);
            for (int k = 0; k < 3; ++k) {
                // A b going from 1.0 to 1.5 in a step of 0.1 gives 5; h values of 100 and 200
                // average to 150.
                w.dbdt[k] = (w.b[k].real() - b_prev[k]) / dt;
                w.havg[k] = (w.h[k].real() + h_prev[k]) * 0.5;
            }
        }

        for (int k = 0; k < 3; ++k) {
            // pj uses the sums while p0 uses e0 alone, so p0 is the share of pj that the impressed
            // field accounts for.
            w.jc[k] = w.j0[k] + w.je[k];
            w.ec[k] = w.e0[k] + w.e[k];
        }
        // Has to follow the sums, which would otherwise fill the cleared jc and ec again from
        // their parts.
        if (pc.dimension != 2)
            mask_plane(w, pc.kind);

        pw_eresl rec;
        rec.noe = el.noe;
        rec.itype = el.itype;
        rec.nop = el.nop;
        powers(w, !instant, pc.omega, rec);
        // Finite inputs can still overflow (1e200 times 1e200).
        if (!pw_eresl_finite(rec))
            pw_fail_not_finite(log, "a result for", "pw-eresl-struct.tmp", count + 1, el.noe);
        // Written only after the finite check, so no row of the table shows a NaN or an infinity.
        std::fprintf(f.resl_txt, "  %10d %5d %15.5e %15.5e %15.5e %15.5e %15.5e \n", rec.noe,
                     rec.nop, rec.em, rec.pm, rec.pe, rec.pj, rec.p0);
        if (!t_write_rec(f.eresl_out, rec))
            t_fail_struct_io(log, "pw-eresl-struct.tmp", "w");
    }
    // Reached when maxfelm records have been read and none of them was the end record.
    pw_fail_felm_no_end(pc, log);
}

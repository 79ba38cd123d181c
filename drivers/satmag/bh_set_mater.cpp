/*
 * Renews the material of the elements that use a B-H table: it loads tables, properties, local
 * systems and optional anisotropy sets, then makes one pass over the element records. For each
 * element it reads the centre, decides whether the material changes, and for a table material gets
 * the law from the isotropic or orthotropic rule, writes it as a tensor record and adds it to the
 * convergence sums. The inputs are read forwards side by side, so each element must take its
 * records even where their values go unused. A negative iter means the initial material, without
 * fields or convergence.
 */
#include "bh_set_mater.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "bh_convergence.hpp"
#include "bh_mater_rules.hpp"
#include "bh_prop_iswtv.hpp"
#include "bh_tables.hpp"
#include "felm_override.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/felm_types.hpp"
#include "model/felms_record.hpp"
#include "model/lcs_table.hpp"
#include "resl_records.hpp"

namespace {

// One element as the update reads it: number, type, property and the
// solver's B and H as the material law uses them.
struct elem_rec {
    std::int32_t noe = 0, type = 0, nop = 0;
    double b[3] = {0.0, 0.0, 0.0};
    double h[3] = {0.0, 0.0, 0.0};
};

// Amplitude of a harmonic component, scaled by coef_bh.
double amplitude(std::complex<double> z, double coef, double eps)
{
    const double s = z.real() * z.real() + z.imag() * z.imag();
    if (std::isnan(s))
        return s;   // stopped by the caller, not taken as a zero field
    // 3 + 4i with coef 1 gives 5. The phase is lost and the result is not negative for a positive
    // coef, component by component.
    return s > eps ? coef * std::sqrt(s) : 0.0;
}

// Reads the next element; false at a short read.
bool read_elem(int iter, const cntl& c, FILE* fp, elem_rec& e)
{
    // No solver result exists before the first solution, so the elements come from the mesh
    // records, with B and H zero.
    if (iter < 0) {
        t_felms r{};
        if (!t_read_felms(fp, r))
            return false;
        e = {r.noe, r.type, r.nop, {}, {}};
        return true;
    }
    if (c.isw_analysis == 0) {
        sc_eresl r{};
        if (!t_read_rec(fp, r))
            return false;
        e = {r.noe, r.itype, r.nop, {r.b[0], r.b[1], r.b[2]}, {r.h[0], r.h[1], r.h[2]}};
    } else if (c.isw_analysis == 1) {
        at_eresl r{};
        if (!t_read_rec(fp, r))
            return false;
        e = {r.noe, r.itype, r.nop, {r.b[0], r.b[1], r.b[2]}, {r.h[0], r.h[1], r.h[2]}};
    } else {
        as_eresl r{};
        if (!t_read_rec(fp, r))
            return false;
        e.noe = r.noe;
        e.type = r.itype;
        e.nop = r.nop;
        for (int i = 0; i < 3; ++i) {
            e.b[i] = amplitude(r.b[i], c.coef_bh, c.eps_zero);
            e.h[i] = amplitude(r.h[i], c.coef_bh, c.eps_zero);
        }
    }
    // Planar and axisymmetric runs use two components; a leftover third one would enter |H| and
    // the convergence norms.
    if (c.isw_dim == 0 || c.isw_dim == 1) {
        e.b[2] = 0.0;
        e.h[2] = 0.0;
    }
    return true;
}

const char* elems_file_name(int iter, int kind)
{
    // Follows the same choice as read_elem, so that messages name the file actually read.
    return iter < 0 ? "t-felms-struct.tmp" : bh_eresl_file_name(kind);
}

// The centre of element noe, the next record of "t-felm-cntr.tmp". A
// record of another element is reported without the two numbers.
//   xyz: output, 3 coordinates
void rd_centre(FILE* fp, int noe, double* xyz, FILE* log)
{
    t_felm_cntr rec{};
    const t_felm_cntr_io io = t_read_felm_cntr(fp, rec);
    // The order of the tests matters: a wrong element number is reported before missing
    // coordinates, since rec.noe is already known when only the coordinates failed.
    if (io == t_felm_cntr_io::noe)
        t_fail_struct_io(log, "t-felm-cntr.tmp", "r1");
    if (rec.noe != noe)
        t_fail(log, "      Error. in t-felm-cntr.tmp(r1).\n"
                    "             finite element no. is different. \n");
    if (io == t_felm_cntr_io::coords)
        t_fail_struct_io(log, "t-felm-cntr.tmp", "r2");
    xyz[0] = rec.x;
    xyz[1] = rec.y;
    xyz[2] = rec.z;
}

// isw is 1 for an element whose material stays as it is and 0 for one that is renewed.
void write_rens(FILE* fp, int noe, int isw, FILE* log)
{
    if (!t_write_i32(fp, noe))
        t_fail_struct_io(log, "bh-rensmatr-switch.tmp", "w-noe");
    if (!t_write_i32(fp, isw))
        t_fail_struct_io(log, "bh-rensmatr-switch.tmp", "w-isw_rensmatr");
}

void write_tensor(FILE* fp, const as_proptv& r, int kind, FILE* log)
{
    // The solver takes the tensor as it stands: a NaN or an overflow of the
    // update stops here.
    if (!t_all_finite(&r.tens[0][0], 9) || !t_all_finite(r.vect, 3))
        t_fail_not_finite(log, bh_proptv_file_name(kind), "w");
    if (!t_write_as_proptv(fp, r))
        t_fail_struct_io(log, bh_proptv_file_name(kind), "w");
}

} // namespace

const char* bh_eresl_file_name(int kind)
{
    static const char* const names[3] = {"sc-eresl-struct.tmp", "at-eresl-struct.tmp",
                                         "as-eresl-struct.tmp"};
    return names[kind];
}

const char* bh_proptv_file_name(int kind)
{
    static const char* const names[3] = {"sc-proptv-struct.tmp", "at-proptv-struct.tmp",
                                         "as-proptv-struct.tmp"};
    return names[kind];
}

// *eps_bh is set only for iter 0 or more. With isproptv 0 no element is read and the measure is
// that of empty sums, 0.
void bh_set_mater(int iter, double* eps_bh, cntl c, int iswflac, int iswflth, int iswref,
                  const bh_mater_files& f, FILE* log)
{
    std::fputs("      === in func. bh_set_mater ===\n", log);
    const int kind = c.isw_analysis;

    t_table<t_lcs> lcs_data;
    t_alloc_lcs_data(lcs_data, c, log);
    bh_table_store tables;
    bh_prop_store props;
    bh_aniso_store aniso;
    bh_tableh th;
    bh_alloc_table_points(tables, c.maxprp, c.maxtdat, log);
    bh_alloc_prop_vecmprp(props, c.maxprp, log);
    bh_alloc_table_switches(tables, log);
    bh_alloc_table_counts(tables, log);
    bh_alloc_prop_switches(props, c.maxprp, log);
    // aniso and th stay empty unless their switch is set, so a table may refer to them only when
    // the switch given here is on.
    if (iswflac == 1)
        bh_alloc_anisocoef(aniso, c.maxprp, c.maxtdat, log);
    if (iswflth == 1)
        bh_alloc_tableh(th, c.maxtdat, log);

    // The tables must be complete before the element loop, which looks up any property and table
    // number at once.
    bh_rd_prop_iswtv(props, c.maxprp, f.iswtv, log);
    bh_ld_table_data(tables, iswflac, iswflth, f.table, log);
    t_rd_lcs_struct(lcs_data, c, f.lcs, log);
    if (iswflac == 1)
        bh_rd_anisocoef(aniso, f.aniso, log);

    bh_convergence conv;
    if (c.isproptv != 0) {
        // Without iswref the recorded reference fields are passed as nullptr, and the orthotropic
        // rule starts from the current field alone.
        const bh_side_files side{f.tableh, iswref == 1 ? f.href_org : nullptr, f.href_tmp, f.hys};
        int ntotal = 0, nrenew = 0;
        bool ended = false;
        // The closing record with noe 0 takes one of the maxfelm reads, so maxfelm has to exceed
        // the number of elements.
        for (int i = 0; i < c.maxfelm; ++i) {
            elem_rec e;
            if (!read_elem(iter, c, f.elems, e))
                t_fail_struct_io(log, elems_file_name(iter, kind), "r");
            if (e.noe == 0) {
                ended = true;
                break;
            }
            if (e.noe < 0 || e.noe > c.maxfelm)
                t_fail(log, "      Error. finite element no. over the limit.\n");
            // nop indexes the property arrays from here on, and those hold maxprp entries.
            if (e.nop < 1 || e.nop > c.maxprp)
                t_fail(log, "      Error. prop no. over the limit. noe = %d \n", e.noe);
            // A NaN field would pass every convergence test below.
            for (int i = 0; i < 3; ++i)
                if (!std::isfinite(e.b[i]) || !std::isfinite(e.h[i]))
                    t_fail(log,
                           "      Error. B or H is not a finite number in %s.\n"
                           "             noe = %d \n",
                           elems_file_name(iter, kind), e.noe);
            const std::size_t p = static_cast<std::size_t>(e.nop - 1);
            if (props.idefprp[p] != 1)
                t_fail(log, "      Error. prop data not defined. nop = %d \n", e.nop);
            if (t_felm_node_count_for_dim(e.type, c.isw_dim, t_felm_type_set::driver) == 0)
                t_fail(log, "      Error. finite element type no. is illegal.\n"
                            "             noe = %d \n", e.noe);
            bh_elem_state st;
            // Read for linear elements too, although only table materials use the centre: leaving
            // one out would put the centre file out of step with the elements.
            rd_centre(f.cntr, e.noe, st.centre, log);

            const int notbl = props.iswtvp[p];
            // A table number outside the store would index past it.
            if (notbl < 0 || notbl > c.maxprp)
                t_fail(log, "      Error. table no. over the limit.\n");
            // Without a table k is only a placeholder; the tests of notbl below keep it from being
            // used.
            const std::size_t k = notbl >= 1 ? static_cast<std::size_t>(notbl - 1) : 0;
            const int iswr = notbl >= 1 ? tables.iswrtab[k] : 0;
            const int isoi = notbl >= 1 ? tables.isoitab[k] : 0;
            const int lnoi = notbl >= 1 ? tables.lnoitab[k] : 0;
            const int iswh = notbl >= 1 ? tables.iswhtab[k] : 0;
            const int lnob = props.lnomprp[p];

            int rens = 0;
            // A material that cannot change needs no renewal: a linear one, or an isotropic table
            // of 2 points without hysteresis, which is one straight line. A 3-point table gives
            // rens 0. In the initial material each element counts as renewed. The test of notbl
            // comes first, so that tables.notable[k] is read only for a real table.
            if (iter >= 0 &&
                (notbl == 0 || (isoi == 0 && iswh == 0 && tables.notable[k] == 2)))
                rens = 1;
            ++ntotal;
            if (rens == 0)
                ++nrenew;
            // Written before linear elements are skipped, so the switch file has a record for each
            // element while the tensor file has them only for table materials.
            write_rens(f.rens, e.noe, rens, log);
            // Linear elements also stay out of the convergence sums.
            if (notbl == 0)
                continue;

            if (lnob < 0 || lnob > c.maxprp)
                t_fail(log, "      Error. lnob no. over the limit.\n"
                            "             nop = %d lnob = %d \n", e.nop, lnob);
            // The harmonic fields are amplitudes without a sign, and the harmonic property records
            // bring no direction along which a signed table could be read.
            if (kind == 2 && iswr != 0)
                t_fail(log, "      Error. The parameter(iswr) is not available for harmsolv. \n"
                            "             nop = %d not = %d \n", e.nop, notbl);

            st.iter = iter;
            st.noe = e.noe;
            st.notbl = notbl;
            st.harmonic = kind == 2 ? 1 : 0;
            st.eps = c.eps_zero;
            for (int j = 0; j < 3; ++j)
                st.h[j] = e.h[j];
            // Stays value-initialised where no local system applies; the rules look for lno 1 or
            // more before they use it.
            t_lcs lcs{};
            bh_elem_law law;
            if (isoi == 0) {
                // The two rules take their axes from different places: the isotropic one from the
                // property (lnob), and only for a signed table, the orthotropic one from the table
                // (lnoi).
                if (iswr == 1 && lnob >= 1)
                    t_get_lcs_data(lcs_data, lcs, lnob, log);
                // The direction is indexed by property (p), the table by its own number (notbl):
                // two properties may share a table and differ in direction.
                law = bh_isotropic_law(st, tables, th,
                                       std::span<const double, 3>(&props.vecmprp[3 * p], 3), lcs,
                                       side, log);
            } else {
                if (lnoi >= 1)
                    t_get_lcs_data(lcs_data, lcs, lnoi, log);
                law = bh_orthotropic_law(st, tables, th, aniso, lcs, side, log);
            }

            as_proptv rec;
            rec.noe = e.noe;
            rec.iswitch = 1;
            // Copied as raw bytes with the record's sizes, so law.mu and law.m must keep the same
            // element type, shape and row order as tens and vect.
            std::memcpy(rec.tens, law.mu, sizeof rec.tens);
            std::memcpy(rec.vect, law.m, sizeof rec.vect);
            write_tensor(f.proptv, rec, kind, log);
            // Compares the solver's B with the law just renewed at the solver's H, so the measure
            // falls as the material settles.
            if (iter >= 0)
                bh_conv_add(conv, e.noe, e.b, e.h, law.mu, law.m, c.eps_zero);
        }
        // Reaching maxfelm without the closing record means that elements may be left unread, so
        // the run stops before it closes its outputs.
        if (!ended) {
            std::fprintf(log, "      Error. in %s(r).\n", elems_file_name(iter, kind));
            t_fail(log, "             There is no end-data(noe=0),\n"
                        "             or, maxfelm is too small.\n");
        }

        // Element number 0 closes each side file, in the way the element loop itself finds its
        // end. The file is closed whenever its switch is on, even if no element wrote to it.
        if (iswflac == 1 && !t_write_i32(f.href_tmp, 0))
            t_fail_struct_io(log, "bh-anisocoef-hrefer.tmp", "w-noe");
        if (iswflth == 1 && !t_write_i32(f.hys, 0))
            t_fail_struct_io(log, "hs-fehys-hresl.tmp", "w-noe");
        // A default record closes the tensor file and passes the same finite check as the others.
        write_tensor(f.proptv, as_proptv{}, kind, log);
        std::fprintf(log, "\n          no. of total finite element       === %d \n", ntotal);
        std::fprintf(log, "          no. of element of renwal material === %d \n\n", nrenew);
    }

    // The initial material has no B to compare with, so the caller's *eps_bh is left untouched.
    if (iter >= 0) {
        *eps_bh = bh_conv_measure(conv, c.iswconv_bh, c.eps_zero);
        bh_conv_log(conv, iter, c.isw_dim, c.eps_zero, log);
    }
}

/*
 * Turns the field of one element into a permeability tensor and an offset vector in global axes.
 * Both rules work the same way: find the direction or the local axes, project H on them, look the
 * table up through look_up, and turn the result back. Hysteresis tables are read into the caller's
 * th just before the lookup. The orthotropic rule also reads and writes side files record by
 * record, so it has to be called once per element, in the order of those files.
 */
#include "bh_mater_rules.hpp"

#include <cmath>

#include "log_lines.hpp"
#include "model/lcs_transform.hpp"
#include "struct_io.hpp"

namespace {

// Vacuum permeability in H/m: what remains across a signed table's direction and where an
// anisotropy coefficient goes to 0.
constexpr double mu0 = 1.25663704e-6;

// Result along one direction, used by the rules as B = amu * hh + b0.
struct lookup {
    double bb = 0.0, amu = 0.0, b0 = 0.0;
};

// Table lookup of direction j (0 x, 1 y, 2 z) at hh, from the material's
// table or from the element's hysteresis tables, then the offset rules of
// the initial material and of the harmonic secant.
lookup look_up(const bh_elem_state& e, const bh_table_store& s, const bh_tableh& th, int j,
               double hh, FILE* log)
{
    lookup r;
    // notbl has to be 1 or more: a 0 would wrap k round to a huge index. bh_set_mater skips
    // elements without a table before it calls the rules.
    const std::size_t k = static_cast<std::size_t>(e.notbl - 1);
    if (s.iswhtab[k] == 0) {
        const std::vector<bh_point>* lists[3] = {&s.table, &s.tabley, &s.tablez};
        const std::vector<std::int32_t>* counts[3] = {&s.notable, &s.notabley, &s.notablez};
        const bh_point* pts = lists[j]->data() + k * static_cast<std::size_t>(s.maxtdat);
        bh_table_refer(e.notbl, hh, &r.bb, &r.amu, &r.b0, (*counts[j])[k], pts, e.eps, log);
    } else {
        bh_tableh_refer(j, hh, &r.bb, &r.amu, &r.b0, th, e.eps, log);
    }
    // The initial material of an unsigned table starts without an offset; a signed table keeps its
    // own, so its M is present from the start.
    if (s.iswrtab[k] == 0 && e.iter < 0)
        r.b0 = 0.0;
    // The secant puts all of B into the permeability: bb 1.5 at hh 1000 gives amu 0.0015 and b0 0.
    // At a field of eps or less the division is left out and the table's amu stands.
    if (e.harmonic && hh > e.eps) {
        r.b0 = 0.0;
        r.amu = r.bb / hh;
    }
    return r;
}

void write_href(FILE* fp, int noe, double hx, double hy, FILE* log)
{
    if (!t_write_i32(fp, noe))
        t_fail_struct_io(log, "bh-anisocoef-hrefer.tmp", "w-noe");
    if (!t_write_f64(fp, hx))
        t_fail_struct_io(log, "bh-anisocoef-hrefer.tmp", "w-hrefx");
    if (!t_write_f64(fp, hy))
        t_fail_struct_io(log, "bh-anisocoef-hrefer.tmp", "w-hrefy");
}

// The reference field of the element: the recorded one, raised to the
// current local field where that is larger in magnitude.
void reference_field(int noe, const double* hl, FILE* org, double* hx, double* hy, FILE* log)
{
    *hx = 0.0;
    *hy = 0.0;
    // The recorded file is read in step with the elements, one record a call, and the number check
    // catches a file that has lost step. Without a file the reference starts from 0 and becomes
    // the current field.
    if (org != nullptr) {
        std::int32_t n = 0;
        if (!t_read_i32(org, n))
            t_fail_struct_io(log, "bh-anisocoef-hrefer.org", "r-noe");
        if (n != noe)
            t_fail(log, "      Error. in bh-anisocoef-hrefer.org(r-noe).\n"
                        "             finite element no. is different. \n");
        if (!t_read_f64(org, *hx))
            t_fail_struct_io(log, "bh-anisocoef-hrefer.org", "r-hrefx");
        if (!t_read_f64(org, *hy))
            t_fail_struct_io(log, "bh-anisocoef-hrefer.org", "r-hrefy");
        const double href[2] = {*hx, *hy};
        t_check_finite_values(href, 2, "bh-anisocoef-hrefer.org", "r-hrefx,hrefy", log);
    }
    // Magnitudes are compared but the value is taken with its sign: a recorded 200 against a
    // current -350 gives -350. x and y are raised independently.
    if (std::fabs(hl[0]) > std::fabs(*hx))
        *hx = hl[0];
    if (std::fabs(hl[1]) > std::fabs(*hy))
        *hy = hl[1];
}

} // namespace

bh_elem_law bh_isotropic_law(const bh_elem_state& e, const bh_table_store& s, bh_tableh& th,
                             std::span<const double, 3> dir, const t_lcs& lcs,
                             const bh_side_files& f, FILE* log)
{
    const std::size_t k = static_cast<std::size_t>(e.notbl - 1);
    const int iswr = s.iswrtab[k];
    double u[3] = {0.0, 0.0, 0.0};
    // An unsigned table acts along H itself. In the initial material, or where H vanishes, u stays
    // zero: hh and the offset vector are then 0, and the tensor does not need u because d is 0.
    if (iswr == 0) {
        const double s2 = e.h[0] * e.h[0] + e.h[1] * e.h[1] + e.h[2] * e.h[2];
        if (e.iter >= 0 && s2 > e.eps) {
            const double r = std::sqrt(s2);
            for (int i = 0; i < 3; ++i)
                u[i] = e.h[i] / r;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            u[i] = dir[static_cast<std::size_t>(i)];
        // The direction is turned at the element's centre before H is projected on it, so that
        // both are in global axes.
        if (lcs.lno >= 1)
            t_trans_lcs_vector(std::span<double, 3>(u), std::span<const double, 3>(e.centre),
                               e.eps, lcs);
    }
    // This is |H| for an unsigned table and a projection that may be negative for a signed one.
    const double hh = e.iter < 0 ? 0.0 : u[0] * e.h[0] + u[1] * e.h[1] + u[2] * e.h[2];

    if (s.iswhtab[k] != 0)
        bh_rd_tableh_data(e.noe, 0, th, s.maxtdat, f.tableh, log);
    lookup r = look_up(e, s, th, 0, hh, log);

    // The tensor is mui I + d u u^T. An unsigned table gives amu on the whole diagonal; a signed
    // one gives amu along u and mu0 across it, so u = (1, 0, 0) yields the diagonal amu, mu0, mu0.
    const double mui = iswr == 0 ? r.amu : mu0;
    const double d = iswr == 0 ? 0.0 : r.amu - mu0;
    bh_elem_law law;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            law.mu[i][j] = (i == j ? mui : 0.0) + d * u[i] * u[j];
        law.m[i] = r.b0 * u[i];
    }
    return law;
}

bh_elem_law bh_orthotropic_law(const bh_elem_state& e, const bh_table_store& s, bh_tableh& th,
                               const bh_aniso_store& aniso, const t_lcs& lcs,
                               const bh_side_files& f, FILE* log)
{
    const std::size_t k = static_cast<std::size_t>(e.notbl - 1);
    const int iswr = s.iswrtab[k];
    // The columns of rot are the local axes in global components; the identity stands for global
    // axes.
    double rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (lcs.lno >= 1)
        t_get_lcs_matrix(std::span<double, 9>(rot), std::span<const double, 3>(e.centre), e.eps,
                         lcs);

    // Local field Hl = R^T H, then magnitudes for an unsigned table.
    double hl[3] = {0.0, 0.0, 0.0};
    double sign[3] = {1.0, 1.0, 1.0};
    if (e.iter >= 0)
        for (int j = 0; j < 3; ++j)
            hl[j] = rot[0 + j] * e.h[0] + rot[3 + j] * e.h[1] + rot[6 + j] * e.h[2];
    if (iswr == 0)
        for (int j = 0; j < 3; ++j)
            if (hl[j] < 0.0) {
                // The sign goes back on the offset after the lookup: a local field of -300 is
                // looked up at 300, and an offset of 0.4 becomes -0.4.
                sign[j] = -1.0;
                hl[j] = -hl[j];
            }

    if (s.iswhtab[k] != 0)
        bh_rd_tableh_data(e.noe, 1, th, s.maxtdat, f.tableh, log);
    double dg[3], ml[3];
    for (int j = 0; j < 3; ++j) {
        const lookup r = look_up(e, s, th, j, hl[j], log);
        dg[j] = r.amu;
        ml[j] = r.b0 * sign[j];
    }

    if (s.noictab[k] >= 1) {
        double hx = 0.0, hy = 0.0, cx = 1.0, cy = 1.0;
        reference_field(e.noe, hl, f.href_org, &hx, &hy, log);
        bh_get_anisocoef(s.noictab[k], hx, hy, &cx, &cy, aniso, e.eps, log);
        // The coefficient moves each axis between vacuum (0) and the full table (1): cx 0.5 gives
        // the mean of mu0 and amu and half the offset. The z axis keeps its table values.
        dg[0] = (1.0 - cx) * mu0 + cx * dg[0];
        dg[1] = (1.0 - cy) * mu0 + cy * dg[1];
        ml[0] *= cx;
        ml[1] *= cy;
        write_href(f.href_tmp, e.noe, hx, hy, log);
    }

    bh_elem_law law;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double v = 0.0;
            // mu = R diag(dg) R^T, the local diagonal turned to global axes; the offset below
            // turns as R ml.
            for (int a = 0; a < 3; ++a)
                v += rot[3 * i + a] * dg[a] * rot[3 * j + a];
            law.mu[i][j] = v;
        }
        law.m[i] = rot[3 * i + 0] * ml[0] + rot[3 * i + 1] * ml[1] + rot[3 * i + 2] * ml[2];
    }

    if (s.iswhtab[k] != 0) {
        if (!t_write_i32(f.hys, e.noe))
            t_fail_struct_io(log, "hs-fehys-hresl.tmp", "w-noe");
        // The local field goes out as it was looked up, so for an unsigned table these are
        // magnitudes.
        if (!t_write_array(f.hys, hl, 3))
            t_fail_struct_io(log, "hs-fehys-hresl.tmp", "w-hvecl");
    }
    return law;
}

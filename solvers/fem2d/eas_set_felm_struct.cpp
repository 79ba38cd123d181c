/*
 * Builds the element records of the harmonic analysis, so later steps get reluctivity,
 * magnetization field and sources without reading property files. The properties are loaded once,
 * then a per-element function is handed to the shared element loop. For an element it turns the
 * property's vectors into global components, lets the override records replace permeability and
 * magnetization, and inverts the result. The override files are read forward only, so elements
 * must come in the order in which their records were written.
 */
#include <complex>
#include <vector>

#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "felm_struct_loop.hpp"
#include "felm_struct_steps.hpp"
#include "inv_cmplx_tensor.hpp"
#include "log_lines.hpp"
#include "props/as_prop.hpp"

using cplx = std::complex<double>;

namespace {

// nu = inverse of the in-plane permeability with mu(2,2) = mu0; numag = nu M
// with M in the plane. False when mu is singular.
bool reluctivity(cplx mu[3][3], cplx m[3], double eps_zero, as_felm& rec)
{
    // Clearing the z couplings before the inversion splits the tensor into an in-plane 2 x 2 block
    // and the single zz term, so neither affects the other's inverse.
    m[2] = 0.0;
    mu[0][2] = mu[1][2] = mu[2][0] = mu[2][1] = 0.0;
    mu[2][2] = t_mu0;
    double are[9], aim[9], bre[9], bim[9];
    for (int i = 0; i < 9; ++i) {
        are[i] = mu[i / 3][i % 3].real();
        aim[i] = mu[i / 3][i % 3].imag();
    }
    if (t_inv_cmplx_tensor(are, aim, bre, bim, eps_zero) != 0)
        return false;
    for (int i = 0; i < 9; ++i)
        rec.nu[i / 3][i % 3] = {bre[i], bim[i]};
    // With an in-plane mu of diag(2, 4) and m = (1, 2, 5), z was cleared above, so numag becomes
    // (0.5, 0.5, 0).
    for (int i = 0; i < 3; ++i)
        rec.numag[i] = rec.nu[i][0] * m[0] + rec.nu[i][1] * m[1] + rec.nu[i][2] * m[2];
    rec.numag[2] = 0.0;
    rec.nu[0][2] = rec.nu[1][2] = rec.nu[2][0] = rec.nu[2][1] = 0.0;
    rec.nu[2][2] = t_nu0;
    return true;
}

} // namespace

void eas_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* propcp,
                         FILE* j0vect, FILE* lcs, FILE* cntr, FILE* out, FILE* log)
{
    t_log_in_func(log, "eas_set_felm_struct");
    const std::vector<as_prop> props = as_rd_prop_struct(c, prop, log);

    auto material = [&](const t_felm_site& s, const as_prop& p, as_felm& rec) {
        const int noe = s.e.noe;
        cplx m[3], h0[3], j0[3];
        for (int i = 0; i < 3; ++i) {
            m[i] = p.m0[i];
            h0[i] = p.h0[i];
            j0[i] = p.j0[i];
        }
        t_felm_lcs_vector(c, s, "lnob", p.lnob, m, log);
        t_felm_lcs_vector(c, s, "lnoh", p.lnoh, h0, log);
        t_felm_lcs_vector(c, s, "lnoj", p.lnoj, j0, log);

        cplx mu[3][3] = {};
        mu[0][0] = mu[1][1] = mu[2][2] = cplx(p.mu_re, p.mu_im);
        // The nonlinear tensor, then the complex one, which is taken as
        // global and wins.
        as_proptv tv;
        // The switches stand left of the read because reading consumes a record: an element with
        // iswtv 0 has none, and a read would take the next element's. A record whose flag is 0 is
        // consumed too, but changes nothing. Its vector replaces the already transformed m and is
        // not transformed again.
        if (c.isproptv == 1 && p.iswtv >= 1 &&
            t_rd_felm_override(proptv, "as-proptv-struct.tmp", noe, tv, log)) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    mu[i][j] = tv.tens[i][j];
                m[i] = tv.vect[i];
            }
        }
        as_propcp cp;
        // Read even if the nonlinear record applied, which keeps both files in step with the
        // elements.
        if (c.iswpropcp == 1 && p.isw_propcp >= 1 &&
            t_rd_felm_override(propcp, "as-propcp-struct.tmp", noe, cp, log)) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    mu[i][j] = cp.tens[i][j];
                m[i] = cp.vect[i];
            }
        }
        if (!reluctivity(mu, m, c.eps_zero, rec))
            t_fail_mu_tens(noe, log);

        for (int i = 0; i < 3; ++i) {
            rec.h0[i] = h0[i];
            rec.j0[i] = j0[i];
        }
        rec.sigma = p.sigma;
        rec.val3 = p.value3;
        rec.iswpropsg = p.isw_propsg;
        rec.iswpropep = p.isw_propep;
        // Must follow the copy of j0 above: the record replaces rec.j0 only when its flag is 1,
        // otherwise the property's value stands.
        t_felm_j0vect<as_j0vect>(c.iswj0vect, p.isw_j0vect, j0vect, "as-j0vect-struct.tmp", noe,
                                 rec.j0, log);
    };
    t_felm_struct_loop<as_prop, as_felm>(c, props, felms, lcs, cntr, out, "as-felm-struct.tmp",
                                         log, material);
}

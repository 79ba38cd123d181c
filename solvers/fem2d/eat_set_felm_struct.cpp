/*
 * Builds the element records of the transient analysis, with real values throughout. For an
 * element the property gives a scalar permeability and the source vectors, an optional tensor
 * record replaces the in-plane part, and the inverse becomes the reluctivity. The shared loop
 * takes this work as a function, together with the property table and the files.
 */
#include <vector>

#include "elemlib/jacobian.hpp"
#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "felm_struct_loop.hpp"
#include "felm_struct_steps.hpp"
#include "log_lines.hpp"
#include "props/at_prop.hpp"

void eat_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* j0vect, FILE* lcs,
                         FILE* cntr, FILE* out, FILE* log)
{
    t_log_in_func(log, "eat_set_felm_struct");
    const std::vector<at_prop> props = at_rd_prop_struct(c, prop, log);

    auto material = [&](const t_felm_site& s, const at_prop& p, at_felm& rec) {
        const int noe = s.e.noe;
        double m[3] = {p.m0[0], p.m0[1], p.m0[2]};
        double h0[3] = {p.h0[0], p.h0[1], p.h0[2]};
        t_felm_lcs_vector(c, s, "lnob", p.lnob, m, log);
        t_felm_lcs_vector(c, s, "lnoh", p.lnoh, h0, log);

        double mu[3][3] = {{p.mu, 0, 0}, {0, p.mu, 0}, {0, 0, p.mu}};
        at_proptv tv;
        if (c.isproptv == 1 && p.iswtv >= 1 &&
            t_rd_felm_override(proptv, "at-proptv-struct.tmp", noe, tv, log)) {
            // Only the x and y entries are taken from the record; its z row, z column and z vector
            // component are ignored.
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j)
                    mu[i][j] = tv.tens[i][j];
                m[i] = tv.vect[i];
            }
        }
        // Comes after the override, so the zz term is mu0 for scalar and tensor materials alike.
        // It also keeps the inverse free of z couplings.
        mu[0][2] = mu[1][2] = mu[2][0] = mu[2][1] = 0.0;
        mu[2][2] = t_mu0;
        double det = 0.0;
        if (t_inv_jacobian(mu, rec.nu, &det, c.eps_zero) != 0)
            t_fail_mu_tens(noe, log);
        for (int i = 0; i < 3; ++i) {
            // m[2] is left out, and nu[2][0] and nu[2][1] are zero, so numag[2] comes out 0. For a
            // scalar mu of 2 and m[0] = 3, numag[0] is 1.5.
            rec.numag[i] = rec.nu[i][0] * m[0] + rec.nu[i][1] * m[1];
            rec.h0[i] = h0[i];
            rec.j0[i] = p.j0[i];
        }
        rec.sigma = p.sigma;
        rec.iswpropsg = p.isw_propsg;
        t_felm_j0vect<at_j0vect>(c.iswj0vect, p.isw_j0vect, j0vect, "at-j0vect-struct.tmp", noe,
                                 rec.j0, log);
    };
    t_felm_struct_loop<at_prop, at_felm>(c, props, felms, lcs, cntr, out, "at-felm-struct.tmp",
                                         log, material);
}

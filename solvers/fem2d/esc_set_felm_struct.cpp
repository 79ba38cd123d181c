/*
 * Builds the element records of the scalar analysis, where the material tensor is stored as it is
 * and not inverted. Property values are written straight into the record, transformed there to
 * global components, and then partly replaced by a tensor record if one applies. The cut to the
 * plane comes last, so it covers both sources.
 */
#include <vector>

#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "felm_struct_loop.hpp"
#include "felm_struct_steps.hpp"
#include "log_lines.hpp"
#include "props/sc_prop.hpp"

void esc_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* lcs, FILE* cntr,
                         FILE* out, FILE* log)
{
    t_log_in_func(log, "esc_set_felm_struct");
    const std::vector<sc_prop> props = sc_rd_prop_struct(c, prop, log);

    auto material = [&](const t_felm_site& s, const sc_prop& p, sc_felm& rec) {
        // Only the diagonal is set here; the off-diagonal terms keep the zeros a new sc_felm
        // starts with unless a record replaces them.
        for (int i = 0; i < 3; ++i) {
            rec.b0[i] = p.b0[i];
            rec.h0[i] = p.h0[i];
            rec.tens[i][i] = p.coef;
        }
        t_felm_lcs_vector(c, s, "lnob", p.lnob, rec.b0, log);
        t_felm_lcs_vector(c, s, "lnoh", p.lnoh, rec.h0, log);
        sc_proptv tv;
        if (c.isproptv == 1 && p.iswtv >= 1 &&
            t_rd_felm_override(proptv, "sc-proptv-struct.tmp", s.e.noe, tv, log)) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    rec.tens[i][j] = tv.tens[i][j];
                rec.b0[i] = tv.vect[i];
            }
        }
        // In the plane; H0 keeps its z component.
        rec.tens[0][2] = rec.tens[1][2] = rec.tens[2][0] = rec.tens[2][1] = rec.tens[2][2] = 0.0;
        // Both the coordinate transformation and the record's vector can bring in a z component,
        // so it is cleared after them.
        rec.b0[2] = 0.0;
        rec.q = p.value2;
        rec.cap = p.value3;
    };
    t_felm_struct_loop<sc_prop, sc_felm>(c, props, felms, lcs, cntr, out, "sc-felm-struct.tmp",
                                         log, material);
}

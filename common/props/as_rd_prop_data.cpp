#include "props/prop_records.hpp"
#include "props/props_steps.hpp"

as_prop as_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_mhj& vec)
{
    as_prop r{};
    r.nop = h.nop;
    r.iswtv = h.iswtv;
    r.isw_propsg = h.flag[0];
    r.isw_j0vect = h.flag[1];
    r.isw_propep = h.flag[2];
    r.isw_propcp = h.flag[3];
    r.mu_re = v[0];
    t_prop_vec_phasor(vec.m, c.eps_zero, c.rad, r.m0);
    t_prop_vec_phasor(vec.h, c.eps_zero, c.rad, r.h0);
    t_prop_vec_phasor(vec.j, c.eps_zero, c.rad, r.j0);
    r.sigma = v[1];
    r.value3 = v[2];
    r.mu_im = v[3];
    r.lnob = vec.m.lno;
    r.lnoh = vec.h.lno;
    r.lnoj = vec.j.lno;
    return r;
}

// Converts the harmonic property blocks into as_prop records.
//   in:  input, "as-prop-data.txt": header of 6 integers (nop, iswtv and the
//        propsg, j0vect, propep, propcp flags), 4 doubles (mu', sigma, third
//        value, mu''), then M, H0 and J0 lines of 1 integer and 5 doubles
//   out: output, "as-prop-struct.tmp", 216-byte records and the end record
void as_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    c.isw_analysis = 2;   // the kind this text holds, for its notes
    const t_prop_names names{"as_rd_prop_data", "as-prop-data.txt", "as-prop-struct.tmp"};
    t_rd_prop_blocks<as_prop>(c, names, 6, as_write_prop, in, out, log,
                              [&](const t_prop_head& h, t_prop_text& text) {
        double v[4];
        // mu'' may be negative: the sign convention of a loss is the file's.
        static const t_field_name nonnegative[4] = {
            {"permeability mu'", "H/m"}, {"conductivity sigma", "S/m"}, {nullptr}, {nullptr}};
        t_rd_prop_values(text, in, log, 4, v, nonnegative);
        t_prop_mhj vec = t_rd_prop_mhj(text, c, h.iswtv, in, log, true);
        return as_prop_of_block(c, h, v, vec);
    });
}

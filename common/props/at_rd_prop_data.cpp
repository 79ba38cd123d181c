#include "props/prop_records.hpp"
#include "props/props_steps.hpp"

at_prop at_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_mhj& vec)
{
    at_prop r{};
    r.nop = h.nop;
    r.iswtv = h.iswtv;
    r.isw_propsg = h.flag[0];
    r.isw_j0vect = h.flag[1];
    r.mu = v[0];
    t_prop_vec_real(vec.m, c.eps_zero, r.m0);
    t_prop_vec_real(vec.h, c.eps_zero, r.h0);
    t_prop_vec_real(vec.j, c.eps_zero, r.j0);
    r.sigma = v[1];
    r.lnob = vec.m.lno;
    r.lnoh = vec.h.lno;
    r.lnoj = vec.j.lno;
    return r;
}

// Converts the transient property blocks into at_prop records.
//   in:  input, "at-prop-data.txt": header of 4 integers (nop, iswtv and the
//        propsg, j0vect flags), 2 doubles (mu, sigma), then M, H0 and J0
//        lines of 1 integer and 4 doubles
//   out: output, "at-prop-struct.tmp", 120-byte records and the end record
void at_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    c.isw_analysis = 1;   // the kind this text holds, for its notes
    const t_prop_names names{"at_rd_prop_data", "at-prop-data.txt", "at-prop-struct.tmp"};
    t_rd_prop_blocks<at_prop>(c, names, 4, at_write_prop, in, out, log,
                              [&](const t_prop_head& h, t_prop_text& text) {
        double v[2];
        static const t_field_name nonnegative[2] = {{"permeability mu", "H/m"},
                                                    {"conductivity sigma", "S/m"}};
        t_rd_prop_values(text, in, log, 2, v, nonnegative);
        t_prop_mhj vec = t_rd_prop_mhj(text, c, h.iswtv, in, log, false);
        return at_prop_of_block(c, h, v, vec);
    });
}

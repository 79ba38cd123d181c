#include "props/prop_records.hpp"
#include "props/props_steps.hpp"

sc_prop sc_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_vec& b, const t_prop_vec& hv)
{
    sc_prop r{};
    r.nop = h.nop;
    r.iswtv = h.iswtv;
    r.coef = v[0];
    t_prop_vec_real(b, c.eps_zero, r.b0);
    t_prop_vec_real(hv, c.eps_zero, r.h0);
    r.value2 = v[1];
    r.value3 = v[2];
    r.lnob = b.lno;
    r.lnoh = hv.lno;
    return r;
}

// Converts the scalar property blocks into sc_prop records.
//   in:  input, "sc-prop-data.txt": header of 2 integers (nop, iswtv),
//        3 doubles (material coefficient, second and third values), then B0
//        and H0 lines of 1 integer and 4 doubles; no dimension rule applies
//   out: output, "sc-prop-struct.tmp", 88-byte records and the end record
void sc_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    const t_prop_names names{"sc_rd_prop_data", "sc-prop-data.txt", "sc-prop-struct.tmp"};
    t_rd_prop_blocks<sc_prop>(c, names, 2, sc_write_prop, in, out, log,
                              [&](const t_prop_head& h, t_prop_text& text) {
        double v[3];
        // The source Q may be a sink.
        static const t_field_name nonnegative[3] = {
            {"material coefficient"}, {nullptr}, {"heat capacity c", "J/(m³ K)"}};
        t_rd_prop_values(text, in, log, 3, v, nonnegative);
        t_prop_vec b = t_rd_prop_vec(in, log, c.maxprp, false);
        t_prop_vec hv = t_rd_prop_vec(in, log, c.maxprp, false);
        t_prop_vec_unit_for_table(c, h.iswtv, b);
        return sc_prop_of_block(c, h, v, b, hv);
    });
}

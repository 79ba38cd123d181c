// The element result step of the scalar analysis: H = H0 - grad phi and
// B = B0 + T.H at every element centre.
#include "assembly_records.hpp"
#include "calc_resl.hpp"
#include "resl_input.hpp"
#include "resl_kinds.hpp"
#include "resl_text.hpp"

namespace {

// The element's record of "sc-h0vect-struct.tmp", checked by element number.
// Returns true when its flag is 1 (the field is added).
bool rd_h0vect(FILE* fp, std::int32_t noe, sc_h0vect& r, FILE* log)
{
    const char* file = t_resl_scalar::h0vect_file;
    if (!t_read_rec(fp, r))
        t_fail_struct_io(log, file, "r");
    if (r.noe != noe)
        t_fail(log, "      Error. in %s(r).\n"
                    "             finite element no. is illegal.\n", file);
    return r.iswitch == 1;
}

} // namespace

void esc_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* h0vect, FILE* solution,
                        FILE* resl_txt, FILE* eresl, FILE* log)
{
    using K = t_resl_scalar;
    t_log_in_func(log, K::felm_step);
    const std::vector<double> x = t_rd_resl_solution<double>(solution, false, 0, log);
    t_resl_nodes<double> nodes;
    t_rd_resl_nodes<K::node>(c, node, K::node_file, x, false, nodes, log);

    t_wr_resl_head(resl_txt, K::banner(), K::notice, t_resl_felm_title,
                   K::felm_header[t_resl_dim(c)]);
    t_rd_resl_felm_list<K::felm>(c, felm, K::felm_file, log, [&](const K::felm& f) {
        double h0[2] = {f.h0[0], f.h0[1]};
        if (c.iswh0vect == 1) {
            sc_h0vect r;
            if (rd_h0vect(h0vect, f.noe, r, log)) {
                h0[0] += r.h[0][0];
                h0[1] += r.h[1][0];
            }
        }
        // The gradient in (r, z) is formed like that in (x, y).
        t_resl_elem<double> e;
        t_eval_resl_elem(c, nodes, f.noe, f.itype, f.nodes, e, log);
        double gx = 0.0, gy = 0.0;
        for (int j = 0; j < e.n; ++j) {
            gx += e.a[j] * e.p.dx[j];
            gy += e.a[j] * e.p.dy[j];
        }
        const double h[2] = {h0[0] - gx, h0[1] - gy};
        const double b[2] = {f.b0[0] + f.tens[0][0] * h[0] + f.tens[0][1] * h[1],
                             f.b0[1] + f.tens[1][0] * h[0] + f.tens[1][1] * h[1]};

        t_check_resl_row(b, 2, K::eresl_file, log);
        t_check_resl_row(h, 2, K::eresl_file, log);
        t_wr_resl_elem_lines(resl_txt, f.noe, f.nop, b, h, 2);
        K::eresl rec{};
        rec.noe = f.noe;
        rec.itype = f.itype;
        rec.nop = f.nop;
        rec.b[0] = b[0];
        rec.b[1] = b[1];
        rec.h[0] = h[0];
        rec.h[1] = h[1];
        t_wr_resl_rec(eresl, rec, K::eresl_file, log);
    });
    t_wr_resl_rec(eresl, K::eresl{}, K::eresl_file, log);
}

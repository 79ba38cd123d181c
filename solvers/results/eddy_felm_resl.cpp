// The element result steps of the eddy-current analyses: B, H, E and J at
// every element centre, in complex (harmonic) or real (transient)
// arithmetic, with the totals of the grad-phi conductors of a circuit.
#include "assembly_records.hpp"
#include "calc_resl.hpp"
#include "felm_override.hpp"
#include "resl_circuit.hpp"
#include "resl_input.hpp"
#include "resl_kinds.hpp"
#include "resl_text.hpp"

namespace {

// Hooks of eddy_felm_resl for complex amplitudes. There is no previous step, so rd_prev does
// nothing, and ez gives only the induced part of E; the caller subtracts grad phi.
struct harmonic : t_resl_harmonic {
    static constexpr bool with_prev = false;

    static void rd_prev(const cntl&, FILE*, t_resl_nodes<V>&, FILE*) {}

    static void rd_propep(const cntl& c, FILE* fp, const felm& f, FILE* log)
    {
        if (c.iswpropep == 1 && f.iswpropep == 1) {
            t_propep r;
            t_rd_felm_override(fp, "as-propep-struct.tmp", f.noe, r, log);
        }
    }

    // Ez = -j omega sum N A.
    static V ez(const cntl& c, const t_resl_elem<V>& e)
    {
        // Written as a negated comparison so that a NaN omega also gives a zero field.
        if (!(c.omega > c.eps_zero))
            return {};
        V s{};
        for (int j = 0; j < e.n; ++j)
            s += e.p.N[j] * e.a[j];
        // The product -j omega s written out: with omega = 2 and s = 3 + 4j the result is 8 - 6j.
        return {c.omega * s.imag(), -c.omega * s.real()};
    }
};

// Hooks of eddy_felm_resl for real values in time. rd_prev stores into the node table by node
// number, so it runs after t_rd_resl_nodes, which is given with_prev.
struct transient : t_resl_transient {
    static constexpr bool with_prev = true;

    // The previous step's potentials, when the step continues a time series.
    static void rd_prev(const cntl& c, FILE* fp, t_resl_nodes<V>& t, FILE* log)
    {
        if (c.iswtrans != 1)
            return;
        // Only a continued series ends here on a step below eps_zero; otherwise ez returns zero
        // for such a step.
        if (c.delta_t < c.eps_zero)
            t_fail(log, "      Error. time step(cntl.delta_t) is zero.\n");
        const t_list_spec spec{"at-npresl-struct.tmp", "nog", "maxnog",
                               "      Error. node no. over the limit.\n", c.maxnog, true};
        t_rd_list(fp, spec, &t_npresl::nog, log,
                  [&](const t_npresl& r) { t.avalp[r.nog] = r.value; });
    }

    static void rd_propep(const cntl&, FILE*, const felm&, FILE*) {}

    // Ez = -dA/dt over the step: -sum N (A - Ap) / delta_t.
    static V ez(const cntl& c, const t_resl_elem<V>& e)
    {
        // Reached with a tiny step when iswtrans is not 1, since rd_prev then returns before its
        // check; this avoids the division.
        if (!(c.delta_t > c.eps_zero))
            return 0.0;
        V s = 0.0;
        for (int j = 0; j < e.n; ++j)
            s += e.p.N[j] * (e.a[j] - e.ap[j]);
        // A weighted change of 0.002 over a step of 0.01 gives Ez = -0.2.
        return -s / c.delta_t;
    }
};

// The streams of both analyses in one set; the harmonic step leaves npresl null and the transient
// step propep. It is filled by position and every member is a FILE*, so reordering the members
// without the two initialisers would swap files with no compile error.
struct eddy_files {
    FILE *node, *felm, *propsg, *propep, *npresl, *solution, *resl_txt, *eresl;
    FILE *volt1, *volt2, *voltsol;
};

// Loads the node potentials, and the circuit data when nvolte is above 0, before the single pass
// over the elements. Each element is evaluated at its centre, added to its conductor's totals, and
// written as text and as a record. Override records are read inside that pass, so their reads
// follow the order of the element list.
template <class K>
void eddy_felm_resl(const cntl& c, const eddy_files& fp, int nvolte, FILE* log)
{
    using V = typename K::V;
    using felm = typename K::felm;
    t_log_in_func(log, K::felm_step);
    const std::vector<V> x = t_rd_resl_solution<V>(fp.solution, true, c.maxndim, log);
    t_resl_nodes<V> nodes;
    t_rd_resl_nodes<typename K::node>(c, fp.node, K::node_file, x, K::with_prev, nodes, log);
    K::rd_prev(c, fp.npresl, nodes, log);
    t_resl_circuit<V> circ;
    if (nvolte > 0)
        t_rd_resl_circuit(c, nvolte, fp.volt1, fp.volt2, fp.voltsol, circ, log);

    t_wr_resl_head(fp.resl_txt, K::banner(), K::notice, t_resl_felm_title,
                   K::felm_header[t_resl_dim(c)]);
    const bool axisym = c.isw_dim == 1;
    t_rd_resl_felm_list<felm>(c, fp.felm, K::felm_file, log, [&](const felm& f) {
        double sigma = f.sigma;
        // Judged by the element's own sigma or its flag, not by the override value, so a flagged
        // element with zero sigma still gets an E field.
        const bool conducting = f.sigma > c.eps_zero || f.iswpropsg == 1;
        if (c.iswpropsg == 1 && f.iswpropsg == 1) {
            t_propsg r;
            if (t_rd_felm_override(fp.propsg, K::propsg_file, f.noe, r, log))
                sigma = r.sigma[2][2];
        }
        K::rd_propep(c, fp.propep, f, log);

        t_resl_elem<V> e;
        t_eval_resl_elem(c, nodes, f.noe, f.itype, f.nodes, e, log);
        if (axisym) {
            // A_theta r is the flux function: d/dr picks up N / r.
            for (int j = 0; j < e.n; ++j)
                e.p.dx[j] += e.p.N[j] / e.p.r;
        }

        V sx{}, sy{};
        for (int j = 0; j < e.n; ++j) {
            sx += e.p.dx[j] * e.a[j];
            sy += e.p.dy[j] * e.a[j];
        }
        // B is the curl of the out-of-plane potential. For sx = 3 and sy = 2 the plane case gives
        // (2, -3); the axisymmetric case, with its (r, z) axes, flips both signs to (-2, 3).
        V b[3] = {sy, -sx, V{}};
        if (axisym) {
            b[0] = -b[0];
            b[1] = -b[1];
        }
        V h[3];
        // For a diagonal nu of 2, b = 3 and numag = 1 the component is 2 * 3 - 1 = 5.
        for (int i = 0; i < 3; ++i)
            h[i] = f.nu[i][0] * b[0] + f.nu[i][1] * b[1] + f.nu[i][2] * b[2] - f.numag[i];

        const int g = t_resl_grad_group(circ, f.nop, log);
        V vg{};
        // Around the axis the gradient falls with radius: a group value of 6 at r = 2 gives 3.
        if (g > 0)
            vg = t_resl_grad_value(circ, g) / (axisym ? e.p.r : 1.0);
        V ez{}, jz{};
        if (conducting) {
            ez = K::ez(c, e) - vg;
            jz = sigma * ez;
        }
        // The first total takes the whole current, the second only its grad-phi part. With sigma
        // 2, induced field 5, vg 3 and wdet 0.5, jz is 4, so they change by 2 and -3.
        if (g > 0) {
            circ.total_curr[g] += jz * e.p.wdet;
            circ.total_gfai[g] -= sigma * vg * e.p.wdet;
            t_check_resl_row(&circ.total_curr[g], 1, K::eresl_file, log);
            t_check_resl_row(&circ.total_gfai[g], 1, K::eresl_file, log);
        }

        // The third column pairs J with B and E with H. h[2], which nu and numag can make
        // non-zero, goes to the record but not to the text table.
        const V row1[3] = {b[0], b[1], jz};
        const V row2[3] = {h[0], h[1], ez};
        t_check_resl_row(row1, 3, K::eresl_file, log);
        t_check_resl_row(row2, 3, K::eresl_file, log);
        t_wr_resl_elem_lines(fp.resl_txt, f.noe, f.nop, row1, row2, 3);
        typename K::eresl rec{};
        rec.noe = f.noe;
        rec.itype = f.itype;
        rec.nop = f.nop;
        for (int i = 0; i < 3; ++i) {
            rec.b[i] = b[i];
            rec.h[i] = h[i];
        }
        rec.j[2] = jz;
        rec.e[2] = ez;
        t_wr_resl_rec(fp.eresl, rec, K::eresl_file, log);
    });
    t_wr_resl_rec(fp.eresl, typename K::eresl{}, K::eresl_file, log);
    // The totals are complete only after the last element; without a circuit, circ is still in its
    // initial state here.
    t_wr_resl_check(fp.resl_txt, circ);
}

} // namespace

void eas_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* propep,
                        FILE* solution, FILE* resl_txt, FILE* eresl, FILE* volt1, FILE* volt2,
                        FILE* voltsol, int nvolte, FILE* log)
{
    const eddy_files fp{node,     felm,  propsg, propep, nullptr, solution,
                        resl_txt, eresl, volt1,  volt2,  voltsol};
    eddy_felm_resl<harmonic>(c, fp, nvolte, log);
}

void eat_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* npresl,
                        FILE* solution, FILE* resl_txt, FILE* eresl, FILE* volt1, FILE* volt2,
                        FILE* voltsol, int nvolte, FILE* log)
{
    const eddy_files fp{node,     felm,  propsg, nullptr, npresl, solution,
                        resl_txt, eresl, volt1,  volt2,   voltsol};
    eddy_felm_resl<transient>(c, fp, nvolte, log);
}

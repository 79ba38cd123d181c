/*
 * Turns the solution vector and the node records into potentials by node number, then evaluates
 * single elements from those tables. The data fixes the order: t_rd_resl_solution delivers x,
 * t_rd_resl_nodes combines it with the node list, and t_eval_resl_elem reads the resulting tables.
 * Input that fails a check is reported on the log and ends the run, so the functions return no
 * error codes.
 */
#include "resl_input.hpp"

#include "insolv/work_alloc.hpp"
#include "node_struct.hpp"

template <class V>
std::vector<V> t_rd_resl_solution(FILE* fp, bool limited, int maxndim, FILE* log)
{
    const char* file = t_sys_kind<V>::solution_file;
    std::int32_t ndim = 0;
    if (!t_read_i32(fp, ndim))
        t_fail_struct_io(log, file, "r1");
    std::fprintf(log, "      ndim = %d \n", ndim);
    // One of the two tests applies, depending on limited; without it maxndim is ignored. Either
    // way ndim is at least 1 when the values are read.
    if (!limited && ndim <= 0)
        t_fail(log, "      Error. ndim <= 0.\n");
    if (limited && (ndim < 1 || ndim > maxndim))
        t_fail(log, "      Error. unknown no. over the limit, or, 0.\n"
                    "             ndim = %d\n", ndim);
    // Grown as the file delivers, so a corrupt count cannot size memory alone.
    std::vector<V> x;
    switch (t_read_append(fp, x, ndim)) {
    case t_append_result::short_read:
        t_fail_struct_io(log, file, "r2");
    case t_append_result::no_memory:
        t_fail_alloc(log, "xvecr");
    case t_append_result::ok:
        break;
    }
    return x;
}

template <class Node, class V>
void t_rd_resl_nodes(const cntl& c, FILE* fp, const char* file, const std::vector<V>& x,
                     bool with_prev, t_resl_nodes<V>& t, FILE* log)
{
    const std::int64_t n = std::int64_t{c.maxnog} + 1;
    if (!t_try_alloc(t.x, n) || !t_try_alloc(t.y, n))
        t_fail_alloc(log, "ggg");
    t_alloc_or_fail(t.aval, n, "aval", log);
    // avalp is only allocated here; the node list below does not fill it. Left empty, it makes
    // t_eval_resl_elem use zero as the previous potential.
    if (with_prev)
        t_alloc_or_fail(t.avalp, n, "avalp", log);
    // The list checks run before this callback, so nog can index the tables directly.
    t_rd_resl_node_list<Node>(c, fp, file, x, log, [&](const Node& r, const V& a) {
        t.x[r.nog] = r.x;
        t.y[r.nog] = r.y;
        t.aval[r.nog] = a;
    });
}

template <class V>
void t_eval_resl_elem(const cntl& c, const t_resl_nodes<V>& t, std::int32_t noe,
                      std::int32_t type, const std::int32_t* nodes, t_resl_elem<V>& e,
                      FILE* log)
{
    e.n = t_felm_nodes(type);
    // Only the first e.n entries are written. An e reused after an element with more nodes keeps
    // old values beyond them, so loops over it must stop at e.n.
    for (int j = 0; j < e.n; ++j) {
        const std::int32_t k = nodes[j];
        if (k < 1 || k > c.maxnog)
            t_fail(log, "      Error. node no. over the limit.\n");
        e.coord[j][0] = t.x[k];
        e.coord[j][1] = t.y[k];
        e.coord[j][2] = 0.0;
        e.a[j] = t.aval[k];
        e.ap[j] = t.avalp.empty() ? V{} : t.avalp[k];
    }
    // (reference area, xi, eta) of the centre: the weight makes wdet the
    // element area at the centre.
    const bool quad = type == 204 || type == 208;
    // Quadrilaterals take the point (0, 0) with weight 4, triangles (1/3, 1/3) with weight 1/2. A
    // unit square has det 0.25 at its centre, so wdet = 0.25 x 4 = 1, its area.
    const double centre[3] = {quad ? 4.0 : 0.5, quad ? 0.0 : 1.0 / 3.0, quad ? 0.0 : 1.0 / 3.0};
    if (!t_felm_gpoint(type, e.coord, centre, c.eps_zero, e.p))
        t_fail_jacobian(log, noe, type, e.coord);
}

template std::vector<double> t_rd_resl_solution<double>(FILE*, bool, int, FILE*);
template std::vector<t_cplx> t_rd_resl_solution<t_cplx>(FILE*, bool, int, FILE*);
// Node type and value type are instantiated as a pair; another pairing needs its own line here or
// it will not link.
template void t_rd_resl_nodes<as_node, t_cplx>(const cntl&, FILE*, const char*,
                                               const std::vector<t_cplx>&, bool,
                                               t_resl_nodes<t_cplx>&, FILE*);
template void t_rd_resl_nodes<at_node, double>(const cntl&, FILE*, const char*,
                                               const std::vector<double>&, bool,
                                               t_resl_nodes<double>&, FILE*);
template void t_eval_resl_elem<double>(const cntl&, const t_resl_nodes<double>&, std::int32_t,
                                       std::int32_t, const std::int32_t*,
                                       t_resl_elem<double>&, FILE*);
template void t_eval_resl_elem<t_cplx>(const cntl&, const t_resl_nodes<t_cplx>&, std::int32_t,
                                       std::int32_t, const std::int32_t*,
                                       t_resl_elem<t_cplx>&, FILE*);

// Inputs shared by the result steps: the solution vector, the node potentials
// and the element list with each element's centre.
#pragma once

#include "lazy_table.hpp"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"
#include "gauss_point.hpp"
#include "insolv/sys_value.hpp"
#include "list_read.hpp"
#include "log_lines.hpp"
#include "node_struct.hpp"

// Reads the solution file of kind V ("t-femc-solution.tmp" or
// "t-femr-solution.tmp"): ndim, logged as "      ndim = %d ", then ndim
// values into x ("(r1)", "(r2)" on short reads, "Can't allocate (xvecr)."
// when memory runs out). Without a limit ndim <= 0 gives
// "Error. ndim <= 0."; with one, ndim outside 1..maxndim gives
// "Error. unknown no. over the limit, or, 0." with the ndim line.
// Returns x (ndim values, unknown k + 1 at k).
template <class V>
std::vector<V> t_rd_resl_solution(FILE* fp, bool limited, int maxndim, FILE* log);

// The potential of a node: fai0 + acoef x (solution value nufai) when nufai
// is 1 or more, fai0 otherwise. x: input, the solution; nufai <= x.size().
template <class Node, class V>
V t_resl_potential(const Node& r, const std::vector<V>& x)
{
    if (r.nufai >= 1)
        return r.fai0 + r.acoef * x[static_cast<std::size_t>(r.nufai - 1)];
    return r.fai0;
}

// Hands every node record of the list to on_node(record, potential), in file
// order, after the list checks (limit maxnog) and the check of nufai
// against -1..ndim (t_check_nufai).
template <class Node, class V, class Fn>
void t_rd_resl_node_list(const cntl& c, FILE* fp, const char* file, const std::vector<V>& x,
                         FILE* log, Fn&& on_node)
{
    const t_list_spec spec{file, "nog", "maxnog", "      Error. node no. over the limit.\n",
                           c.maxnog};
    const auto ndim = static_cast<std::int64_t>(x.size());
    t_rd_list(fp, spec, &Node::nog, log, [&](const Node& r) {
        t_check_nufai(r, ndim, log);
        on_node(r, t_resl_potential(r, x));
    });
}

// Node tables of an element step, indexed by node number 1..maxnog:
// coordinates (ggg), potential (aval) and, when asked, the previous-step
// potential (avalp, 0 where not read).
template <class V>
struct t_resl_nodes {
    t_table<double> x, y;
    t_table<V> aval;
    t_table<V> avalp;
};

// Allocates the tables (messages ggg, aval, then avalp when with_prev) and
// fills them from the node list.
template <class Node, class V>
void t_rd_resl_nodes(const cntl& c, FILE* fp, const char* file, const std::vector<V>& x,
                     bool with_prev, t_resl_nodes<V>& t, FILE* log);

// One element evaluated at its reference centre: node coordinates and
// potentials, shape values, global derivatives, det and wdet = det times the
// reference area (4 for quadrilaterals, 1/2 for triangles).
template <class V>
struct t_resl_elem {
    int n = 0;
    double coord[20][3] = {};
    V a[20] = {};
    V ap[20] = {};   // previous-step potentials (0 without avalp)
    t_gpoint p{};
};

// Gathers the element's nodes (a number outside 1..maxnog gives
// "Error. node no. over the limit.") and evaluates the centre ("Error.
// Jacobian is illegal." with the element number when the Jacobian test
// against eps_zero fails). type: 203, 204, 206 or 208.
template <class V>
void t_eval_resl_elem(const cntl& c, const t_resl_nodes<V>& t, std::int32_t noe,
                      std::int32_t type, const std::int32_t* nodes, t_resl_elem<V>& e,
                      FILE* log);

// Hands every element record of the list (limit maxfelm) to on_elem(record)
// after the element type check ("Error. finite element type no. is
// illegal." with the element number).
template <class Felm, class Fn>
void t_rd_resl_felm_list(const cntl& c, FILE* fp, const char* file, FILE* log, Fn&& on_elem)
{
    const t_list_spec spec{file, "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(fp, spec, &Felm::noe, log, [&](const Felm& f) {
        if (t_felm_nodes(f.itype) == 0)
            t_fail(log, "      Error. finite element type no. is illegal.\n"
                        "             noe = %d \n", f.noe);
        on_elem(f);
    });
}

// Writes a result record; a failure gives "Error. in <file>(w)." and ends
// the run.
template <class Rec>
void t_wr_resl_rec(FILE* fp, const Rec& r, const char* file, FILE* log)
{
    if (!t_write_rec(fp, r))
        t_fail_struct_io(log, file, "w");
}

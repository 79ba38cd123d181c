/*
 * Turns the node records and the element list into the index of the matrix's non-zero terms. The
 * nodes are read first, into a table from node number to unknown number, because the elements name
 * only nodes. Each element then enters its couplings in the index table, which is written once the
 * last element is in.
 */
#include "set_matrix_index.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "checked_size.hpp"
#include "lazy_table.hpp"
#include "felm_list.hpp"
#include "list_read.hpp"
#include "log_lines.hpp"
#include "matrix_index.hpp"
#include "node_struct.hpp"

template <class Node>
void t_set_matrix_index(const cntl& c, const char* step, const char* node_file, FILE* nodes,
                        FILE* felms, FILE* index, FILE* log)
{
    t_log_in_func(log, step);
    t_table<std::int32_t> nufai;
    if (!t_try_alloc(nufai, c.maxnog))
        t_fail(log, "      Error. Can't allocate (nufai).\n");
    t_mindex_table table;
    t_mindex_alloc(table, c.maxndim, c.maxnzero, log);

    std::int32_t ndim = 0;
    const t_list_spec spec{node_file, "nog", "maxnog", "      Error. node no. over the limit.\n",
                           c.maxnog};
    t_rd_list(nodes, spec, &Node::nog, log, [&](const Node& n) {
        // The upper bound is the ndim test below.
        if (n.nufai < -1)
            t_fail(log, "      Error. node.nufai < -1.  nog = %d \n", n.nog);
        nufai[n.nog - 1] = n.nufai;
        // Starting from 0, the maximum is not lowered by fixed nodes (-1); a model with no unknown
        // leaves 0 and fails the test below.
        ndim = std::max(ndim, n.nufai);
    });
    // Tested before any element is entered, since the index table was allocated for maxndim
    // unknowns.
    if (ndim < 1 || ndim > c.maxndim)
        t_fail(log,
               "      Error. unknown no. over the limit, or, 0.\n"
               "             ndim = %d\n",
               ndim);

    t_rd_felms_checked(c, felms, log, [&](const t_felms& e, int n) {
        // Equation numbers from 0; fixed and unused nodes are negative.
        std::int32_t l[20];
        // Unknown 5 becomes equation 4, an unused node (0) becomes -1 and a fixed one (-1) becomes
        // -2. The array has room for 20 nodes an element.
        for (int j = 0; j < n; ++j)
            l[j] = nufai[e.node[j] - 1] - 1;
        if (!t_mindex_add_element(table, {l, static_cast<std::size_t>(n)}))
            t_fail(log, "      Error. no. of non-zero term. over the limit.\n");
    });
    t_wr_matrix_index(index, table, ndim, log);
}

// The template's body is in this source file only, so each node type that callers use needs an
// instantiation here.
template void t_set_matrix_index<as_node>(const cntl&, const char*, const char*, FILE*, FILE*,
                                          FILE*, FILE*);
template void t_set_matrix_index<at_node>(const cntl&, const char*, const char*, FILE*, FILE*,
                                          FILE*, FILE*);

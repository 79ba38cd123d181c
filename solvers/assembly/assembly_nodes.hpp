// Node data of an assembly, indexed by node number: coordinates, fixed
// value, coefficient, unknown number and the previous-step value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "assembly_records.hpp"
#include "checked_size.hpp"
#include "lazy_table.hpp"
#include "cntl.hpp"
#include "log_lines.hpp"
#include "model/node_cover.hpp"
#include "node_struct.hpp"

template <class V>
struct t_asm_nodes {
    t_table<double> x, y;
    t_table<V> aval0;
    t_table<double> acoef;
    t_table<std::int32_t> nufai;
    t_table<V> prev;   // previous-step value, 0 when not read
    // The nodes of the node file; those an element uses (unknown or fixed)
    // need a previous-step value.
    t_node_cover cover;
};

// Allocates the tables for node numbers 1..maxnog, naming each array as the
// step's allocation messages do (names[0..4]: ggg, aval0, acoef, prev or
// nullptr, nufai).
template <class V>
void t_alloc_asm_nodes(const cntl& c, t_asm_nodes<V>& t, const char* const names[5], FILE* log)
{
    const std::int64_t n = std::int64_t{c.maxnog} + 1;
    if (!t_try_alloc(t.x, n) || !t_try_alloc(t.y, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", names[0]);
    if (!t_try_alloc(t.aval0, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", names[1]);
    if (!t_try_alloc(t.acoef, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", names[2]);
    if (!t_try_alloc(t.prev, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", names[3] ? names[3] : names[1]);
    if (!t_try_alloc(t.nufai, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", names[4]);
}

// Reads the node records into the tables and t.cover; a nufai outside -1,
// 0, 1..ndim ends the run.
template <class Node, class V>
void t_rd_asm_nodes(const cntl& c, FILE* fp, const char* file, int ndim, t_asm_nodes<V>& t,
                    FILE* log)
{
    const t_list_spec spec{file, "nog", "maxnog", "      Error. node no. over the limit.\n",
                           c.maxnog};
    std::vector<std::int32_t> defined, used;
    t_rd_list(fp, spec, &Node::nog, log, [&](const Node& r) {
        t_check_nufai(r, ndim, log);
        t.x[r.nog] = r.x;
        t.y[r.nog] = r.y;
        t.aval0[r.nog] = r.fai0;
        t.acoef[r.nog] = r.acoef;
        t.nufai[r.nog] = r.nufai;
        defined.push_back(r.nog);
        if (r.nufai != 0)   // 0: used by no element
            used.push_back(r.nog);
    });
    t.cover = t_node_cover_of(std::move(defined));
    t_node_cover_use(t.cover, used.data(), static_cast<int>(used.size()));
}

// Reads the previous-step values of "at-npresl-struct.tmp" or
// "sc-npresl-struct.tmp" into t.prev, after the node records: the file
// must hold each node an element uses once and no node the node file
// lacks, or a node would start from 0.
template <class V>
void t_rd_asm_npresl(const cntl& c, FILE* fp, const char* file, t_asm_nodes<V>& t, FILE* log)
{
    const t_list_spec spec{file, "nog", "maxnog", "      Error. node no. over the limit.\n",
                           c.maxnog, true};
    std::vector<std::int32_t> nodes;
    t_rd_list(fp, spec, &t_npresl::nog, log, [&](const t_npresl& r) {
        t.prev[r.nog] = r.value;
        nodes.push_back(r.nog);
    });
    t_check_node_cover(t.cover, std::move(nodes), file, log);
}

// Per element node: coordinates, 0-based equation number (negative for a
// fixed or unused node), fixed value, coefficient and previous value. A node
// number outside 1..maxnog (a struct file from elsewhere) ends the run.
template <class V>
struct t_elem_nodes {
    double coord[20][3] = {};
    int eq[20] = {};
    V aval0[20] = {};
    double acoef[20] = {};
    V prev[20] = {};
};

template <class V>
void t_gather_elem_nodes(const cntl& c, const t_asm_nodes<V>& t, const std::int32_t* nodes,
                         int n, t_elem_nodes<V>& e, FILE* log)
{
    for (int j = 0; j < n; ++j) {
        const std::int32_t k = nodes[j];
        if (k < 1 || k > c.maxnog)
            t_fail(log, "      Error. node no. over the limit.\n");
        e.coord[j][0] = t.x[k];
        e.coord[j][1] = t.y[k];
        e.coord[j][2] = 0.0;
        e.eq[j] = t.nufai[k] - 1;
        e.aval0[j] = t.aval0[k];
        e.acoef[j] = t.acoef[k];
        e.prev[j] = t.prev[k];
    }
}

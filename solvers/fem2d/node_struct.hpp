// Node records of the three analyses: the numbering of the unknowns.
//
// One record per defined node in ascending node number, then an end record
// with nog 0 and every other field 0. A node's potential is
// fai0 + acoef * (solution of unknown nufai) when nufai >= 1, fai0 alone when
// nufai is -1 (fixed); a node with nufai 0 is used by no element.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cntl.hpp"
#include "list_read.hpp"
#include "struct_io.hpp"

static_assert(std::is_trivially_copyable_v<std::complex<double>> &&
              sizeof(std::complex<double>) == 16);

// "as-node-struct.tmp", harmonic analysis (complex fixed value).
struct as_node {
    std::int32_t nog = 0;      // node number, 1..maxnog; 0 ends the list
    std::int32_t pad0 = 0;
    double x = 0.0;            // x, or r of an axisymmetric model (m)
    double y = 0.0;            // y, or z
    double z = 0.0;            // always 0.0
    std::int32_t nufai = 0;    // unknown 1..ndim, -1 fixed, 0 unused
    std::int32_t pad1 = 0;
    std::complex<double> fai0{};  // fixed value / constant of a dependency
    double acoef = 0.0;        // coefficient of the unknown
};
static_assert(sizeof(as_node) == 64);
static_assert(offsetof(as_node, x) == 8 && offsetof(as_node, y) == 16 &&
              offsetof(as_node, z) == 24 && offsetof(as_node, nufai) == 32 &&
              offsetof(as_node, fai0) == 40 && offsetof(as_node, acoef) == 56);

// "at-node-struct.tmp" (transient) and "sc-node-struct.tmp" (scalar): the
// fields of as_node with a real fixed value.
struct at_node {
    std::int32_t nog = 0;
    std::int32_t pad0 = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t nufai = 0;
    std::int32_t pad1 = 0;
    double fai0 = 0.0;
    double acoef = 0.0;
};
static_assert(sizeof(at_node) == 56);
static_assert(offsetof(at_node, x) == 8 && offsetof(at_node, y) == 16 &&
              offsetof(at_node, z) == 24 && offsetof(at_node, nufai) == 32 &&
              offsetof(at_node, fai0) == 40 && offsetof(at_node, acoef) == 48);

// The scalar analysis writes the transient layout.
using sc_node = at_node;

inline bool t_read_as_node(FILE* fp, as_node& r) { return t_read_rec(fp, r); }
inline bool t_write_as_node(FILE* fp, const as_node& r) { return t_write_rec(fp, r); }
inline bool t_read_at_node(FILE* fp, at_node& r) { return t_read_rec(fp, r); }
inline bool t_write_at_node(FILE* fp, const at_node& r) { return t_write_rec(fp, r); }
// sc_node records are read and written by the at_node pair.

// A node's unknown number as a struct file may hold it: -1 (fixed), 0
// (unused) or 1..ndim; anything else, a corrupt or foreign file, would index
// past the solution, and ends the run.
template <class Node>
void t_check_nufai(const Node& r, std::int64_t ndim, FILE* log)
{
    if (r.nufai > ndim)
        t_fail(log, "      Error. node.nufai > ndim.  nog = %d \n", r.nog);
    if (r.nufai < -1)
        t_fail(log, "      Error. node.nufai < -1.  nog = %d \n", r.nog);
}

// Reads a node record file into memory, in file order, without its end
// record. At most maxnog records are read: a short read gives
// "Error. in <file>(r).", a node number outside 0..maxnog
// "Error. node no. over the limit.", and maxnog records without the end
// record the three no-end-data lines; each ends the run.
// fp: input, open for binary reading at the start of the list.
// file: input, the file's name for the messages.
// Returns the records (at most maxnog - 1).
template <class Node>
std::vector<Node> t_rd_node_list(const cntl& c, FILE* fp, const char* file, FILE* log)
{
    const t_list_spec spec{file, "nog", "maxnog",
                           "      Error. node no. over the limit.\n", c.maxnog};
    return t_rd_list_all(fp, spec, &Node::nog, log);
}

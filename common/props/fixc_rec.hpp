// The records of the fixed-condition files "as-fixc-data.tmp",
// "at-fixc-data.tmp" and "sc-fixc-data.tmp", and their readers and writers.
//
// The files hold field-by-field records without padding: an edge list (the
// eddy-current kinds only) and a node list, each ended by a lone int32 0.
// The value type V is std::complex<double> in the harmonic kind (real part,
// imaginary part) and double otherwise.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cntl.hpp"
#include "struct_io.hpp"

// Edge record; in memory as on disk (40 bytes complex, 32 real).
template <class V>
struct t_fixc_edge {
    std::int32_t n1;     // first end node; 0 ends the list
    std::int32_t n2;     // second end node
    V value;             // fixed value
    std::int32_t n3;     // end nodes of the paired edge (0 = none)
    std::int32_t n4;
    double coef;         // coefficient
};

// Node record; in memory with zeroed padding, on disk without it (32 bytes
// complex, 24 real).
template <class V>
struct t_fixc_node {
    std::int32_t nog;    // node number; 0 ends the list
    std::int32_t pad1;   // in memory only
    V fai0;              // fixed value
    std::int32_t noi;    // independent node (0 = none)
    std::int32_t pad2;   // in memory only
    double acoef;        // coefficient of the independent node's unknown
};

using as_fixc_edge = t_fixc_edge<std::complex<double>>;
using at_fixc_edge = t_fixc_edge<double>;
using as_fixc_node = t_fixc_node<std::complex<double>>;
using at_fixc_node = t_fixc_node<double>;
using sc_fixc_node = t_fixc_node<double>;

static_assert(std::is_trivially_copyable_v<as_fixc_edge> && std::is_standard_layout_v<as_fixc_edge>);
static_assert(std::is_trivially_copyable_v<as_fixc_node> && std::is_standard_layout_v<as_fixc_node>);
static_assert(sizeof(as_fixc_edge) == 40);
static_assert(offsetof(as_fixc_edge, n2) == 4);
static_assert(offsetof(as_fixc_edge, value) == 8);
static_assert(offsetof(as_fixc_edge, n3) == 24);
static_assert(offsetof(as_fixc_edge, n4) == 28);
static_assert(offsetof(as_fixc_edge, coef) == 32);
static_assert(sizeof(at_fixc_edge) == 32);
static_assert(offsetof(at_fixc_edge, n2) == 4);
static_assert(offsetof(at_fixc_edge, value) == 8);
static_assert(offsetof(at_fixc_edge, n3) == 16);
static_assert(offsetof(at_fixc_edge, n4) == 20);
static_assert(offsetof(at_fixc_edge, coef) == 24);
static_assert(sizeof(as_fixc_node) == 40);
static_assert(offsetof(as_fixc_node, fai0) == 8);
static_assert(offsetof(as_fixc_node, noi) == 24);
static_assert(offsetof(as_fixc_node, acoef) == 32);
static_assert(sizeof(at_fixc_node) == 32);
static_assert(offsetof(at_fixc_node, fai0) == 8);
static_assert(offsetof(at_fixc_node, noi) == 16);
static_assert(offsetof(at_fixc_node, acoef) == 24);

// Bytes of a record on disk (edge: 4 + 4 + V + 4 + 4 + 8; node: 4 + V + 4 + 8).
template <class V>
inline constexpr std::size_t t_fixc_edge_bytes = 24 + sizeof(V);
template <class V>
inline constexpr std::size_t t_fixc_node_bytes = 16 + sizeof(V);
static_assert(t_fixc_edge_bytes<std::complex<double>> == 40 && t_fixc_edge_bytes<double> == 32);
static_assert(t_fixc_node_bytes<std::complex<double>> == 32 && t_fixc_node_bytes<double> == 24);

// Applies op to the fields of a record in file order until op returns false;
// returns 0, or the 1-based number of that field. A record whose leading
// number is 0 is the end record: its lone int32 is the only field.
template <class V, class Op>
int t_fixc_fields(t_fixc_edge<V>& e, Op op)
{
    if (!op(e.n1))
        return 1;
    if (e.n1 == 0)
        return 0;
    if (!op(e.n2))
        return 2;
    if (!op(e.value))
        return 3;
    if (!op(e.n3))
        return 4;
    if (!op(e.n4))
        return 5;
    return op(e.coef) ? 0 : 6;
}

template <class V, class Op>
int t_fixc_fields(t_fixc_node<V>& n, Op op)
{
    if (!op(n.nog))
        return 1;
    if (n.nog == 0)
        return 0;
    if (!op(n.fai0))
        return 2;
    if (!op(n.noi))
        return 3;
    return op(n.acoef) ? 0 : 4;
}

// Writer and reader of an edge or node record, field by field: 0, or the
// 1-based number of the first field not written (read). After a leading 0
// nothing more is written (read).
template <class Rec>
int t_write_fixc(FILE* out, const Rec& rec)
{
    Rec copy = rec;
    return t_fixc_fields(copy, [out](const auto& f) { return t_write_rec(out, f); });
}

template <class Rec>
int t_read_fixc(FILE* in, Rec& rec)
{
    rec = Rec{};
    return t_fixc_fields(rec, [in](auto& f) { return t_read_rec(in, f); });
}

// The leading number of a record: 0 marks the end of its list.
template <class V>
int t_fixc_lead(const t_fixc_edge<V>& e) { return e.n1; }
template <class V>
int t_fixc_lead(const t_fixc_node<V>& n) { return n.nog; }

// Both lists of an eddy-current fixed-condition file, in file order, end
// records excluded.
template <class V>
struct t_fixc_lists {
    std::vector<t_fixc_edge<V>> edges;
    std::vector<t_fixc_node<V>> nodes;
};
using as_fixc_lists = t_fixc_lists<std::complex<double>>;
using at_fixc_lists = t_fixc_lists<double>;

// Read a fixed-condition struct file back into memory.
//   c:   input, uses maxnog, and maxedg for the edge list
//   in:  input, the open file, read from its current position
// The edge list is read as it lies; a node number outside 0..maxnog or an
// independent node outside 0..maxnog ends the run with its message. A short
// read ends the run with "(r-a1)".."(r-a6)", "(r-f1)".."(r-f4)" (scalar:
// "(r1)".."(r4)"); a list that reaches its limit without its end record with
// the end-data message "(r-a)", "(r-f)" (scalar: "(r)").
as_fixc_lists as_rd_fixc_struct(const cntl& c, FILE* in, FILE* log);
at_fixc_lists at_rd_fixc_struct(const cntl& c, FILE* in, FILE* log);
std::vector<sc_fixc_node> sc_rd_fixc_struct(const cntl& c, FILE* in, FILE* log);

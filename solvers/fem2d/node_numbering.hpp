// The numbering of the unknowns, shared by the three analyses: node and
// element references, fixed conditions and dependencies, the node records.
//
// The analyses differ in the value type of a fixed value V (complex for the
// harmonic analysis, double otherwise), in their file names and in the
// layout of their fixed-condition and boundary-element files (t_numb_kind).
// The scalar analysis has no check step of its own: its numbering step checks
// the references after reading the fixed conditions.
#pragma once

#include "lazy_table.hpp"

#include <array>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

enum class t_analysis { harmonic, transient, scalar };

struct t_numb_kind {
    t_analysis analysis;
    const char* belm_file;     // "as-belm-struct.tmp"
    const char* node_file;     // "as-node-struct.tmp"
};

extern const t_numb_kind t_numb_harmonic;
extern const t_numb_kind t_numb_transient;
extern const t_numb_kind t_numb_scalar;

// Work arrays of one call: maxnog entries each, node k at index k - 1,
// zero-filled when allocated.
template <class V>
struct t_numb_work {
    t_table<std::array<double, 3>> ggg;  // x, y and 0.0
    t_table<V> fai0;                     // fixed value
    t_table<double> acoef;               // coefficient of the unknown
    t_table<std::int32_t> idefng;        // 1: defined in the node file
    t_table<std::int32_t> nufai;         // unknown, -1 fixed, 0 unused
    t_table<std::int32_t> ireffe;        // the first finite element using it, 0 = none
    t_table<std::int32_t> irefbe;        // 1: used by a boundary element
    t_table<std::int32_t> ifixc;         // 1: named in the fixed conditions
    t_table<std::int32_t> noind;         // independent node, 0 = none
    // The highest node number any input names: the passes over the nodes
    // stop there, not at maxnog.
    int top = 0;
};

// Allocation, each failure logging "      Error. Can't allocate (<name>).\n".
// Check pass: idefng, ireffe, then irefbe when iswbelm is 1.
template <class V>
void t_alloc_check_work(t_numb_work<V>& w, const cntl& c, FILE* log);
// Numbering pass: ggg, fai0, acoef, idefng, nufai, ireffe, irefbe (only when
// with_irefbe), ifixc, noind.
template <class V>
void t_alloc_numb_work(t_numb_work<V>& w, const cntl& c, bool with_irefbe, FILE* log);

// Reads "t-nodes-struct.tmp" and marks idefng. With ggg allocated also stores
// x, y, 0.0, and in an axisymmetric model stops at a node with x < 0.0.
template <class V>
void t_rd_numb_nodes(t_numb_work<V>& w, const cntl& c, FILE* nodes, FILE* log);

// Reads "t-felms-struct.tmp" (types 203, 204, 206, 208; node numbers
// 1..maxnog) and marks ireffe.
template <class V>
void t_rd_numb_felms(t_numb_work<V>& w, const cntl& c, FILE* felms, FILE* log);

// Reads the boundary elements (types 102, 103) and marks irefbe.
template <class V>
void t_rd_numb_belms(t_numb_work<V>& w, const cntl& c, const t_numb_kind& k, FILE* belm,
                     FILE* log);

// In ascending node number: a node used by an element must be defined; with
// iswbelm 1 a node of a boundary element must belong to a finite element.
template <class V>
void t_check_node_refs(const t_numb_work<V>& w, const cntl& c, FILE* log);

// Reads the fixed-condition file (the edge list of the eddy-current files is
// read past) and stores ifixc, fai0, noind and acoef of each fixed node; a
// later record for the same node replaces the earlier one.
template <class V>
void t_rd_fixc_nodes(t_numb_work<V>& w, const cntl& c, const t_numb_kind& k, FILE* fixc,
                     FILE* log);

// Numbers the unknowns of the nodes used by elements in ascending node
// number, skipping fixed nodes, then gives every dependent node the unknown
// of its independent node; logs and returns ndim.
template <class V>
int t_number_unknowns(t_numb_work<V>& w, const cntl& c, FILE* log);

// Writes one node record for every defined node in ascending node number,
// then the end record. Node is as_node for V complex, at_node otherwise.
template <class V>
void t_wr_node_struct(const t_numb_work<V>& w, const t_numb_kind& k, FILE* out, FILE* log);

// The check step of an eddy-current analysis: node, element and (iswbelm 1)
// boundary-element references. belm: nullptr unless iswbelm is 1.
template <class V>
void t_check_node_data(const cntl& c, const t_numb_kind& k, const char* step, FILE* nodes,
                       FILE* felms, FILE* belm, FILE* log);

// The numbering step: nodes, elements, fixed conditions (after the edge list
// of the eddy-current files), the reference check where the analysis has no
// step of its own, the numbering and the node records.
// belm: nullptr unless the check runs here and iswbelm is 1.
template <class V>
void t_set_node_struct(const cntl& c, const t_numb_kind& k, const char* step, FILE* nodes,
                       FILE* felms, FILE* fixc, FILE* belm, FILE* out, FILE* log);

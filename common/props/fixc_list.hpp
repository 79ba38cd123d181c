// The list grammar shared by the fixed-condition texts of the three analyses
// ("as-fixc-data.txt", "at-fixc-data.txt", "sc-fixc-data.txt") and of their
// struct files.
//
// Edge line: n1, n2, value, n3, n4, coefficient; node line: nog, value, noi,
// acoef. A value is one double, or in the harmonic kind an amplitude and a
// phase in degrees that become a phasor with the control record's rad. A
// line whose leading number is 0 ends its list; it carries all its values,
// each checked against its bounds. A limit N admits N - 1 entries.
#pragma once

#include <complex>
#include <cstdio>
#include <type_traits>

#include "cntl.hpp"

// Names and message tags of one list.
struct t_fixc_list_names {
    const char* text;     // the text input
    const char* tmp;      // the struct file
    const char* suffix;   // tag suffix: "-a" edges, "-f" nodes, "" the scalar list
    const char* counter;  // "n1" or "nog"
    const char* limit;    // "maxedg" or "maxnog"
};

inline constexpr t_fixc_list_names as_fixc_edge_names{
    "as-fixc-data.txt", "as-fixc-data.tmp", "-a", "n1", "maxedg"};
inline constexpr t_fixc_list_names as_fixc_node_names{
    "as-fixc-data.txt", "as-fixc-data.tmp", "-f", "nog", "maxnog"};
inline constexpr t_fixc_list_names at_fixc_edge_names{
    "at-fixc-data.txt", "at-fixc-data.tmp", "-a", "n1", "maxedg"};
inline constexpr t_fixc_list_names at_fixc_node_names{
    "at-fixc-data.txt", "at-fixc-data.tmp", "-f", "nog", "maxnog"};
inline constexpr t_fixc_list_names sc_fixc_node_names{
    "sc-fixc-data.txt", "sc-fixc-data.tmp", "", "nog", "maxnog"};

// True when the records of V hold the fixed value as a phasor.
template <class V>
inline constexpr bool t_fixc_is_phasor = std::is_same_v<V, std::complex<double>>;

// Converts the edge list of `in` into `out`: at most c.maxedg lines, node
// numbers 0..c.maxnog. Errors: a failed write "(w<suffix>1)".."(w<suffix>6)"
// in field order; no end line "(r<suffix>)" and the end-data lines.
// V is double or std::complex<double>.
//   text_phase: input, the lines give a phase after each value (always in
//               the harmonic kind; a real kind with it keeps the amplitude)
//   out:        output, or nullptr to check the lines and write nothing
template <class V>
void t_rd_fixc_edge_text(const cntl& c, const t_fixc_list_names& names,
                         FILE* in, FILE* out, FILE* log,
                         bool text_phase = t_fixc_is_phasor<V>);

// Converts the node list likewise: at most c.maxnog lines; write tags
// "(w<suffix>1)".."(w<suffix>4)".
template <class V>
void t_rd_fixc_node_text(const cntl& c, const t_fixc_list_names& names,
                         FILE* in, FILE* out, FILE* log,
                         bool text_phase = t_fixc_is_phasor<V>);

// "      Error. in <file>(r<suffix>)." and the two end-data lines, then the
// fatal end of the run.
[[noreturn]] void t_fail_fixc_no_end(const t_fixc_list_names& names,
                                     const char* file, FILE* log);

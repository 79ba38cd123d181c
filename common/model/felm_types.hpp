// The finite-element type codes: the hundreds give the dimension, the rest
// the node count. The two-dimensional solver programs are built without the
// pyramid 305; the drivers and the input splitter have it.
#pragma once

#include <span>

enum class t_felm_type_set {
    solver,   // the solver programs: every type but 305
    driver,   // the drivers and the input splitter: all eleven types
};

// Node count of `type` within the set, whatever the dimension; 0 when the
// type is not known.
int t_felm_node_count(int type, t_felm_type_set set);

// Node count of `type` when it is allowed for the dimension code: the
// three-dimensional types for isw_dim 2, the two-dimensional ones otherwise;
// 0 when it is not.
int t_felm_node_count_for_dim(int type, int isw_dim, t_felm_type_set set);

// How the node numbers of an element with `nodes` nodes are split over the
// lines of "t-felm-data.txt" (8 + 2, 8 + 7, 8 + 8 + 4, otherwise one line).
std::span<const int> t_felm_node_lines(int nodes);

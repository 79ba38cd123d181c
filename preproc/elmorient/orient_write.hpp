// The oriented copy "n-felm-data.txt".
#pragma once

#include <cstdio>
#include <vector>

#include "orient_lists.hpp"

// The z component of (P2 - P1) x (P3 - P1) over the element's first three
// nodes, in 32-bit arithmetic.
float orient_cross(const orient_felm& e, const orient_coords& xyz);

// -1 when the first three nodes run clockwise in the x-y plane (the cross
// product negative), +1 otherwise.
int orient_sign(const orient_felm& e, const orient_coords& xyz);

// Reads "t-felm-data.txt" (felm, rewound) again element by element and
// writes each head line without its trailing blanks and the node line in
// "%8d" columns, reversed after the first node where the sign is -1
// (3 nodes for type 203, 4 otherwise); then "0 0 0".
void orient_wr_felm(FILE* felm, const std::vector<orient_felm>& list,
                    const orient_coords& xyz, FILE* out);

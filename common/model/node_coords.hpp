// Node positions in memory: `ggg`, maxnog coordinate triples, the node
// numbered k at index k - 1; a number the node list does not define keeps
// (0, 0, 0).
#pragma once

#include "lazy_table.hpp"

#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "cntl.hpp"

using t_xyz = std::array<double, 3>;

// Allocates maxnog zero triples; failure logs "Can't allocate (ggg)." and
// ends the run.
//   ggg: output, c.maxnog entries
void t_alloc_node_coords(t_table<t_xyz>& ggg, cntl c, FILE* log);

// Loads "t-nodes-struct.tmp" (open for binary reading) into the table: at most
// maxnog records, the end record included; node numbers within 0..maxnog.
//   ggg: input/output, c.maxnog entries
void t_rd_node_coords(std::span<t_xyz> ggg, cntl c, FILE* nodes_struct, FILE* log);

// The position of node `nog` (1..maxnog); a number outside the table logs
// "node no. over the limit." and ends the run.
const t_xyz& t_node_coords_of(std::span<const t_xyz> ggg, int nog, FILE* log);

// Building "t-matrix-index.tmp" from the node records and the element list,
// one algorithm for the three analyses.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Reads the node records (Node: as_node or at_node), takes ndim as the
// largest unknown number (1..maxndim, else "      Error. unknown no. over
// the limit, or, 0.\n" and "             ndim = %d\n"), enters the couplings
// of every element, and writes the index.
//   step: the step's name for its opening log line
//   node_file: the node file's name for the messages ("as-node-struct.tmp")
//   nodes, felms: input, open for binary reading; index: output
template <class Node>
void t_set_matrix_index(const cntl& c, const char* step, const char* node_file, FILE* nodes,
                        FILE* felms, FILE* index, FILE* log);

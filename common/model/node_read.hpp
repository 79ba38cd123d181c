// Conversion of the node text input "t-node-data.txt" into
// "t-nodes-struct.tmp", with coordinates given in local systems turned into
// global ones.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Reads node lines (node number, local system, three coordinates; a
// cylindrical system takes radius, angle in degrees, axial) and writes one
// t_nodes record per line and the end record. Uses c.maxnog (at most
// maxnog - 1 nodes) and c.maxprp.
//   lcs_struct:   input, "t-lcs-struct.tmp" open for binary reading
//   node_txt:     input, "t-node-data.txt" open for reading
//   nodes_struct: output, "t-nodes-struct.tmp" open for binary writing
void t_rd_node_data(cntl c, FILE* lcs_struct, FILE* node_txt, FILE* nodes_struct,
                    FILE* log);

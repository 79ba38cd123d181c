// Element centres: "t-felm-cntr.tmp" from the node and element lists.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "model/felm_types.hpp"

// Writes one t_felm_cntr record per element record (the shape-function
// average of the element's nodes at its reference centre) and the int32 0
// end marker. Every node number of an element is checked against 1..maxnog
// before it is looked up. Uses c.maxnog and c.maxfelm.
//   nodes_struct: input, "t-nodes-struct.tmp" open for binary reading
//   felms_struct: input, "t-felms-struct.tmp" open for binary reading
//   felm_cntr:    output, "t-felm-cntr.tmp" open for binary writing
void t_set_felm_cntr(cntl c, FILE* nodes_struct, FILE* felms_struct, FILE* felm_cntr,
                     FILE* log, t_felm_type_set set);

// Weights of the element's nodes at its reference centre: quadrilaterals and
// hexahedra at (0, 0, 0), triangles and wedges at (1/3, 1/3, 0), tetrahedra
// at (1/4, 1/4, 1/4), the pyramid halfway up its axis.
//   weight: output, 20 values, cleared beyond the type's node count
// Returns the node count, 0 for a type that is not known.
int t_felm_cntr_weights(int type, double weight[20]);

// The nodes whose values one step hands to the next: each node-value file
// (the start of a run, a saved step, a step's result) must hold each of
// them once (t_check_node_cover), since the solver takes a node without a
// record as 0.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "model/node_cover.hpp"

// A planar or axisymmetric model: its nodes are known. A 3-D model's
// files are its solver's own, and only a repeated node is refused.
using tl_model_nodes = t_node_cover;

// Reads "t-nodes-struct.tmp" and "t-felms-struct.tmp" (limits maxnog and
// maxfelm) of a model that is not 3-D.
tl_model_nodes tl_rd_model_nodes(const cntl& c, FILE* log);

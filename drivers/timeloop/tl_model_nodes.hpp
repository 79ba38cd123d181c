// The nodes whose values one step hands to the next, and the check that a
// node-value file (the start of a run, a saved step, a step's result) holds
// each of them once: the solver takes a node without a record as 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

struct tl_model_nodes {
    // A planar or axisymmetric model: its nodes are known. A 3-D model's
    // files are its solver's own, and only a repeated node is refused.
    bool known = false;
    std::vector<std::int32_t> defined;   // "t-nodes-struct.tmp", ascending
    std::vector<char> used;              // per defined node: an element uses it
};

// Reads "t-nodes-struct.tmp" and "t-felms-struct.tmp" (limits maxnog and
// maxfelm) of a model that is not 3-D.
tl_model_nodes tl_rd_model_nodes(const cntl& c, FILE* log);

// Ends the run unless `nodes` (the numbers of the file's records) hold each
// node an element uses once and no node the model lacks; the error names
// `file` and the node.
void tl_check_node_cover(const tl_model_nodes& m, std::vector<std::int32_t> nodes,
                         const char* file, FILE* log);

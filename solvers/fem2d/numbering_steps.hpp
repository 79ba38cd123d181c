// The numbering and matrix-index steps of the three analyses. Each takes the
// control record by value, its files open in the order shown (the driver
// opens and closes them) and the log; every error ends the run.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// "t-nodes-struct.tmp", "t-felms-struct.tmp", "as-belm-struct.tmp" (nullptr
// unless iswbelm is 1): every element node defined, every boundary node on
// a finite element.
void eas_check_node_data(cntl c, FILE* nodes, FILE* felms, FILE* belm, FILE* log);
void eat_check_node_data(cntl c, FILE* nodes, FILE* felms, FILE* belm, FILE* log);

// "t-nodes-struct.tmp", "t-felms-struct.tmp", "as-fixc-data.tmp", then
// "as-node-struct.tmp" written: the unknown numbering.
void eas_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* out, FILE* log);
void eat_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* out, FILE* log);
// The scalar step also checks the references: "sc-belm-struct.tmp" (nullptr
// unless iswbelm is 1) comes after the fixed conditions.
void esc_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* belm, FILE* out,
                         FILE* log);

// "as-node-struct.tmp" (at-, sc-), "t-felms-struct.tmp", then
// "t-matrix-index.tmp" written.
void eas_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log);
void eat_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log);
void esc_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log);

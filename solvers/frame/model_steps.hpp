// The mesh steps that every solver road runs: each is logged by name, its
// files are opened in order before it (a missing one ends the run) and
// closed after it.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "model/felm_types.hpp"

// Text conversion of the local systems, nodes and elements:
// t_rd_lcs_data, t_rd_node_data, t_rd_felm_data. `set` is the element
// types the program accepts (the drivers take the solid ones too).
void t_road_rd_model_data(const cntl& c, FILE* log,
                          t_felm_type_set set = t_felm_type_set::solver);

// The element centres of a numbering run: t_set_felm_cntr.
void t_road_set_felm_cntr(const cntl& c, FILE* log,
                          t_felm_type_set set = t_felm_type_set::solver);

// The result steps of the roads with the files each opens.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// eas_calc_node_resl and eas_calc_felm_resl.
void t_road_results_as(const cntl& c, int nvolte, FILE* log);
// eat_calc_node_resl and eat_calc_felm_resl.
void t_road_results_at(const cntl& c, int nvolte, FILE* log);
// esc_calc_node_resl and esc_calc_felm_resl.
void t_road_results_sc(const cntl& c, FILE* log);

// The multigrid edge set-up on generated 2-D and 3-D edge systems: set-up
// time per unknown as the system grows, and the hierarchy's complexities.
#pragma once

#include <string>
#include <vector>

// Prints the table for every size (about that many unknowns) and every set-up
// model named in models (empty: all); returns the number of failed set-ups.
int t_bench_amg_rows(const std::vector<double>& sizes, const std::vector<std::string>& models,
                     bool smoke);

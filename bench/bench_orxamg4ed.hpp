// The multigrid solve of orxamg4ed (set-up and solve apart, steps, peak
// memory) against BoomerAMG-PCG of hypre on the same edge systems.
#pragma once

#include <string>
#include <vector>

// Prints the table for every size (about that many unknowns); returns the
// number of failed solves.
int t_bench_orxamg4ed_rows(const std::vector<double>& sizes, double eps, bool smoke);

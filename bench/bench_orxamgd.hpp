// The older multigrid library orxamgd (ORXAMGD, loaded from the build's
// liborxamgd.so in each child, memory limit fixed) against hypre's
// BoomerAMG-PCG on the scalar road's systems: a planar and an axisymmetric
// model, both with the 1:1e3 coefficient jump of the iron region.
#pragma once

#include <vector>

// Prints the table for every size (about that many unknowns); returns the
// number of failed solves.
int t_bench_orxamgd_rows(const std::vector<double>& sizes, double eps, bool smoke);

// Reading an analysis control file and "t-dimension-data.txt" into `cntl`.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "param_line.hpp"

enum class t_cntl_kind { harmonic, transient, scalar };

// The time step delta_t (s), field ip of p: above 0 where the run steps in
// time (0 stops with "time step(cntl.delta_t) is zero.", below 0 with the
// value "not above 0"), 0 or more otherwise; the error names the line.
double t_get_time_step(const t_param_line& p, int ip, bool stepping, FILE* log);

// Control file name of the analysis kind ("as-cntl-data.txt" and so on).
const char* t_cntl_file_name(t_cntl_kind kind);

// Reads the control file of `kind` and then "t-dimension-data.txt" into c,
// logging as the solvers do; any error ends the run. A time step not above
// 0 with iswtrans 1 is such an error, at its line.
void t_rd_cntl_data(t_cntl_kind kind, cntl& c, FILE* log);

// The control file of `kind` alone (a driver reads the dimension its own way).
// stepping: the run steps in time, and its time step must be above 0
// whatever iswtrans says.
void t_rd_cntl_file(t_cntl_kind kind, cntl& c, FILE* log, bool stepping = false);

// Reads "t-dimension-data.txt" (one value, 0..1) into c.isw_dim.
void t_rd_dimension_data(cntl& c, FILE* log);

// Reads "t-dimension-data.txt" (one value, 0..2) into c.isw_dim, as the
// drivers and post-processing tools do: a missing file logs the two notes
// and means a three-dimensional model (2).
void t_rd_dimension_data_or_3d(cntl& c, FILE* log);

// Reading an analysis control file and "t-dimension-data.txt" into `cntl`.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "param_line.hpp"

enum class t_cntl_kind { harmonic, transient, scalar };

// A limit of the control files: its field of cntl, its bounds and its name.
// The solvers' control files, the master input (inpsplit), satmag and the
// circuit programs read each limit by this one row. lo is the analysis
// control files'; master_lo the master input's, which passes a limit on
// whether or not the analysis kind uses it (maxedg of a scalar run).
struct t_cntl_limit {
    int cntl::*field;
    int lo;
    int master_lo;
    int hi;
    t_field_name name;
};

// The row of `field` (a limit of cntl: maxnog ... maxedg).
const t_cntl_limit& t_cntl_limit_of(int cntl::*field);

// Field ip of p into c's limit `field` within the row's bounds (lo, or
// master_lo when master); outside them the run stops naming the limit.
void t_get_cntl_limit(const t_param_line& p, int ip, int cntl::*field, cntl& c, FILE* log,
                      bool master = false);

// The time step delta_t (s), field ip of p: above 0 where the run steps in
// time (0 stops with "time step(cntl.delta_t) is zero.", below 0 with the
// value "not above 0") and above least (the zero tolerance the solvers take
// a shorter step for none by; 0: no such bound), 0 or more otherwise; the
// error names the line.
double t_get_time_step(const t_param_line& p, int ip, bool stepping, FILE* log,
                       double least = 0.0);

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

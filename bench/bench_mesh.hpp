// Generated benchmark models: a rectangle of nx x ny cells, meshed with
// four-node quadrilaterals (204) or three-node triangles (203, two per
// cell), straight or with the inner nodes displaced. The left edge is fixed
// at 0, the right edge at a non-zero value; a source region (lower left) and
// an iron region (upper right, relative permeability 1000) make the
// coefficients jump. Nodes are numbered row by row, unknowns in node order.
#pragma once

#include <cstdint>
#include <string>

#include "cntl.hpp"

struct t_bench_model {
    std::string name;      // short label for the table
    bool harmonic = false; // complex curl road, else the real scalar road
    bool axisym = false;   // r-z model, else x-y
    bool triangles = false;
    bool distorted = false;
};

struct t_bench_mesh_info {
    int nx = 0, ny = 0;    // cells
    int nnode = 0;
    int nfelm = 0;
    int ndim = 0;          // unknowns
};

// Cells per side for about `unknowns` unknowns.
int t_bench_cells_for(std::int64_t unknowns);

// Writes the node records ("as-node-struct.tmp" or "sc-node-struct.tmp"),
// "t-felms-struct.tmp" and the element records ("as-felm-struct.tmp" or
// "sc-felm-struct.tmp") into the current folder. Returns the sizes.
t_bench_mesh_info t_bench_write_model(const t_bench_model& m, int cells);

// The control record of the model's steps and solvers (limits from info).
cntl t_bench_cntl(const t_bench_model& m, const t_bench_mesh_info& info);

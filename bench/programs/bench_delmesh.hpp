// The meshing benchmark: one domain boundary, meshed by delmesh and by the
// other meshers to about the same node count, with time, peak memory and
// quality of each run.
#pragma once

#include <array>
#include <string>
#include <vector>

struct BmShape {
    std::string name;
    std::vector<std::array<double, 2>> boundary;  // counter-clockwise
};

// What a child reports back (written to memory shared with the parent).
struct BmRun {
    int ok = 0;
    int nodes = 0;
    int triangles = 0;
    double seconds = 0;
    double peak_mb = 0;
    double min_angle = 0;   // degrees, over the whole mesh
    double shape_mean = 0;  // sum of |angle - 60 degrees| in radians, mean and worst
    double shape_max = 0;
};

// Node total n on the shape: boundary spacing for equilateral elements.
BmShape bm_square(int n);
BmShape bm_lshape(int n);
BmShape bm_circle(int n);

// Quality of a mesh given as coordinates and 0-based triangles.
void bm_quality(const std::vector<double>& xy, const std::vector<std::array<int, 3>>& tri, BmRun& r);

// Each mesher: meshes the shape aiming at n nodes (size: the length scale
// its size control takes), fills r in the calling process. Returns false
// when the mesher is not built in.
void bm_delmesh(const BmShape& s, int n, BmRun& r);
bool bm_cgal(const BmShape& s, double size, BmRun& r);
bool bm_gmsh(const BmShape& s, double size, BmRun& r);

// The rows of the self-crossing check of a comb and a circle loop of each
// size m (edges), each the median of `repeats` runs.
void bm_crossing_rows(const std::vector<int>& sizes, int repeats);

// The rows of the delmesh program (its path) run whole on its largest
// inputs, each the median of `repeats` runs; with `against` (another
// build's program, or empty) run in turn on the same inputs.
void bm_program_rows(const std::string& program, const std::string& against, int repeats);

// Fixtures of delmesh's input and the properties its meshes must have,
// checked on the mesh text as written.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dm_test {

struct Pt {
    double x, y;
};

// An input: loops of point numbers, the points, node total, size factors
// (1 for a loop without one).
struct Input {
    std::string title = "fixture";
    std::vector<std::vector<int>> loops;
    std::map<int, Pt> points;
    int ntotal = 0;
    std::vector<double> sf = {};
    std::string text() const;
};

struct Mesh {
    int nloop = 0;
    std::vector<Pt> node;                       // node i at [i - 1]
    std::vector<std::array<int, 3>> elm;        // 1-based node numbers
    std::vector<int> region;
};

// Reads the mesh text; fails the test on a layout it cannot read.
Mesh read_mesh(const std::string& text);

double tri_area(const Mesh& m, const std::array<int, 3>& e);
double shoelace(const std::vector<Pt>& loop);
std::vector<Pt> loop_points(const Input& in, int loop);

// Adds a failure per broken property: positive areas, edges used at most
// once each way, every loop's area equal to its region's (within tol),
// every loop segment made of mesh edges, the loop corners among the nodes.
void expect_valid(const Input& in, const Mesh& m, double tol);
// Every edge between two elements has the far vertex outside (or on) the
// circle through the other three.
void expect_locally_delaunay(const Mesh& m);

// Fixtures: a square of side `a` with `per_side` segments per side, an L,
// a circle of n nodes, two squares sharing a side.
Input square(double a, int per_side, int ntotal, bool clockwise);
Input l_shape(int ntotal, bool clockwise);
Input circle(int n, int ntotal);
Input two_squares(int ntotal, double sf2);
Input ring_halves(int ntotal);

// Calls f(drawn, at) for every order and direction of the loops of in;
// at[k]: the drawn number (from 1) of the input's loop k.
void every_order(const Input& in,
                 const std::function<void(const Input& drawn, const std::vector<int>& at)>& f);

} // namespace dm_test

namespace selka_test {
class WorkFolder;
}

namespace dm_test {

// Runs delmesh on in.txt of the folder (outputs dm.log, mesh.txt, val.txt)
// under a time limit; 124 when the limit ended it.
int run_timed(selka_test::WorkFolder& wf, int seconds = 30);
// The input text as the fixtures write it, read back.
Input parse_input(const std::string& text);
// Runs the input; expects exit status 1, `lines` (a stop's) at the end of
// the log and of standard output and as one line on standard error, and
// no mesh or value text.
void expect_stop(const Input& in, const std::string& lines);
// Runs stage() in-process; expects it to return when second is nullptr,
// else to stop with the routine line first, the fault line second and the
// cause line cause.
void expect_stage(const std::function<void()>& stage, const char* first, const char* second,
                  const char* cause);

} // namespace dm_test

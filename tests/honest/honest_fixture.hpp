// Models and runs of the honest-result tests: small one-dimensional strips
// whose solves converge, or not, as a test needs, and runs of the programs
// with standard error kept.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

namespace honest_test {

using selka_test::Model;
using selka_test::WorkFolder;

// A strip of nx quadrilaterals along x over [0, lx] with both ends fixed.
inline Model fixed_strip(int nx, double lx, double left, double right)
{
    Model m = selka_test::strip_model(nx, 1, 0.0, lx, lx / nx);
    for (int row = 0; row < 2; ++row) {
        m.fixes.push_back({row * (nx + 1) + 1, left, 0.0});
        m.fixes.push_back({row * (nx + 1) + nx + 1, right, 0.0});
    }
    return m;
}

// The analysis of a control file: prefix, program and its third line.
struct Kind {
    const char* prefix;   // "as", "at", "sc"
    const char* program;  // "harmsolv", "transolv", "potsolv"
    const char* line3;    // frequency, or iswtrans and delta_t
};

inline const Kind harmonic{"as", "harmsolv", "0 0 50\n"};
inline const Kind transient{"at", "transolv", "0 0.01\n"};
inline const Kind scalar{"sc", "potsolv", "0 0\n"};

// The control file of kind for m: text conversion and numbering on
// (iswtxt, iswnumb), then the given solver lines.
inline std::string cntl_text(const Kind& k, const Model& m, const std::string& solver,
                             int iswtxt = 1, int iswnumb = 1)
{
    const bool sc = std::string(k.prefix) == "sc";
    std::string line2 = std::to_string(iswtxt) + " " + std::to_string(iswnumb) +
                        (sc ? " 0 0 0 0\n" : " 0 0 0 0 0\n");
    return road_test::limits(m, sc) + line2 + k.line3 + solver;
}

// Writes the model texts and the control files of one analysis.
inline void write_case(const WorkFolder& wf, const Kind& k, const Model& m,
                       const std::string& solver)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, k.prefix);
    wf.write(std::string(k.prefix) + "-cntl-data.txt", cntl_text(k, m, solver));
    wf.write("t-dimension-data.txt", "0\n");
}

// The skin effect in a conducting slab 5 skin depths thick (100 elements):
// A(0) = 1, A(L) = 0.
inline Model skin_slab()
{
    const double omega = 50.0 * 6.2831852, delta = 1e-3;
    Model m = fixed_strip(100, 5e-3, 1.0, 0.0);
    m.props[0].sigma = 2.0 / (omega * road_test::mu0 * delta * delta);
    return m;
}

// Heat conduction in a slab with a uniform source q, both faces at 0 and
// the sides insulated: T = q x (L - x) / (2 k) with k = 4, L = 0.2, on an
// n by n grid of quadrilaterals, interior corners moved by up to distort
// of a cell (so that no iteration stays in the one-dimensional subspace).
inline constexpr double slab_l = 0.2, slab_k = 4.0;
inline Model heated_slab(int n, double q, double distort = 0.0)
{
    Model m = selka_test::grid_model(204, n, n, 0.0, slab_l, slab_l, distort);
    for (const auto& node : m.nodes)
        if (node.x == 0.0 || node.x == slab_l)
            m.fixes.push_back({node.nog, 0.0, 0.0});
    m.props[0].tcoef = slab_k;
    m.props[0].q = q;
    return m;
}

// Runs a program of the suite (or, with args, any executable) in wf with its
// standard error kept in err.
inline int run_keeping_stderr(WorkFolder& wf, const std::string& program, std::string& err,
                              const std::vector<std::string>& args = {})
{
    const int status = wf.run(program, args);
    err = wf.stderr_text();
    return status;
}

// Solver lines on which the small models converge.
inline const std::string plain_solver = "1 1\n500 1e-12 1.0\n0 0\n";

// A harmonic master control file that inpsplit splits without conversions.
inline const char* const master_cntl = "2 0\n10 10 0 0 5 3\n100 10 10 1\n0 0 0 0 0 0 0\n"
                                       "0 0 0 0 0 0 0\n0 1\n1000 2\n100 1e-8 1.1 1 2 0.5\n"
                                       "1 1e-10\n5 1e-4 1 0.5\n3 0.25 1 -2\n50\n";

// The circuit programs' master control file and a circuit of two grad-phi
// regions (region 1 group 1, region 4 group 2), numbered by circdrv first
// where circmat or circvec is to find it so.
inline void write_circuit(WorkFolder& wf, bool numbered)
{
    wf.write("t-cntl-data.txt", "2 0\n100 200 0 0 10 1\n0 0 0 0\n0 0 0 0 0 0 0\n"
                                "0 0 0 0 0 0 0\n0 0\n0 0\n0 0 0 0 0 0\n0 1e-60\n0 0 0\n"
                                "0 0 0 0\n50.0\n");
    wf.write("t-volt-data.txt", "  100\n  1  -1   1\n  4  -1   2\n0 0 0\n"
                                "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
    if (numbered) {
        ASSERT_EQ(wf.run("circdrv"), 0);
    }
}

// The result files of an analysis.
inline std::vector<std::string> result_files(const std::string& prefix)
{
    return {prefix + "-node-resl.txt", prefix + "-nresl-struct.tmp", prefix + "-felm-resl.txt",
            prefix + "-eresl-struct.tmp"};
}

} // namespace honest_test

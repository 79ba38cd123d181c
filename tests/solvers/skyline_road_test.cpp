// Solver choice 0 (out-of-core skyline) in the solver programs: the same
// results as the conjugate-gradient choice, with the factor split over work
// files, and option 1 substituting with the work files of an earlier run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;

namespace {

// Runs each solver program on one small model in temporary work folders and compares the node
// values it writes. A reference run with conjugate gradients is set against skyline runs whose
// factor fits one block or spreads over work files; a second test then solves again from the
// factor the first run left. The table of roads supplies the program, file prefix and control
// line, and the remaining helpers write the inputs, read the results back and measure the
// difference.
struct Road {
    const char* program;
    const char* prefix;
    const char* kind_line;   // line 3 of the control file
    bool complex;
};

const Road roads[] = {
    {"harmsolv", "as", "0 0 50\n", true},
    {"transolv", "at", "0 0.01\n", false},
    {"potsolv", "sc", "0 0\n", false},
};

// One property record carries the source values for all three roads, so the same model serves each
// program.
Model heated_strip()
{
    Model m = selka_test::strip_model(12, 3, 0.0, 0.06, 0.015);
    m.props[0].sigma = 3e6;
    m.props[0].j0 = 2e5;
    m.props[0].tcoef = 2.0;
    m.props[0].q = 5e3;
    // With 13 nodes to a row this fixes nodes 1, 14, 27 and 40, the first node of each of the four
    // rows, at zero.
    for (int row = 0; row < 4; ++row)
        m.fixes.push_back({row * 13 + 1, 0.0, 0.0});
    return m;
}

// "t-skylin.txt": a block of `capacity` entries, `files` work files.
std::string skylin_text(int capacity, int files)
{
    std::string s = std::to_string(capacity) + " " + std::to_string(files) + " 80\n";
    for (int k = 1; k <= files; ++k)
        s += "t-skylin-" + std::to_string(k) + ".tmp\n";
    return s;
}

void write_case(const WorkFolder& wf, const Road& r, const std::string& solver_lines)
{
    Model m = heated_strip();
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, r.prefix);
    // The model has 4 * 13 = 52 nodes, so a limit of 53 leaves one to spare. The "sc" road takes
    // one limit and one switch fewer than the others.
    std::string limits = std::string("53 37 0 2 53 20") + (std::string(r.prefix) == "sc" ? "" : " 2");
    std::string sw = std::string(r.prefix) == "sc" ? "1 1 0 0 0 0\n" : "1 1 0 0 0 0 0\n";
    wf.write(std::string(r.prefix) + "-cntl-data.txt",
             limits + "\n" + sw + r.kind_line + solver_lines + "0 0\n");
    wf.write("t-dimension-data.txt", "0\n");
}

// Node values of the node-result record file.
std::vector<double> node_values(const WorkFolder& wf, const Road& r)
{
    std::string b = wf.read(std::string(r.prefix) + "-nresl-struct.tmp");
    const std::size_t size = r.complex ? 24 : 16;
    std::vector<double> v;
    for (std::size_t at = 0; at + size <= b.size(); at += size) {
        std::int32_t nog;
        std::memcpy(&nog, b.data() + at, 4);
        if (nog == 0)
            break;
        // A real record yields the value at offset 8; a complex one also yields the imaginary part
        // at offset 16. Node numbers are dropped, so two runs compare only if they write nodes in
        // the same order.
        for (std::size_t k = 8; k < size; k += 8) {
            double d;
            std::memcpy(&d, b.data() + at + k, 8);
            v.push_back(d);
        }
    }
    return v;
}

// Relative to b, which must be at least as long as a and not all zero. Two empty lists give 0/0, a
// NaN, which fails EXPECT_LT.
double rel_diff(const std::vector<double>& a, const std::vector<double>& b)
{
    double num = 0, den = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        num += (a[i] - b[i]) * (a[i] - b[i]);
        den += b[i] * b[i];
    }
    return std::sqrt(num / den);
}

} // namespace

TEST(SkylineRoad, MatchesConjugateGradientsInEverySolver)
{
    for (const Road& r : roads) {
        WorkFolder cg;
        write_case(cg, r, "1 1\n3000 1e-13 1.0\n");
        ASSERT_EQ(cg.run(r.program), 0) << cg.read(std::string(r.program) + ".log");
        const std::vector<double> ref = node_values(cg, r);
        // 104 values for the complex road, 52 for the real ones; a truncated reference stops here.
        ASSERT_EQ(ref.size(), (r.complex ? 2u : 1u) * 52u);

        // One block, and many blocks over several work files.
        for (int capacity : {100000, 60}) {
            // A fresh folder for each capacity, so a second work file can only come from this run.
            WorkFolder sky;
            write_case(sky, r, "0 0\n");
            sky.write("t-skylin.txt", skylin_text(capacity, 20));
            ASSERT_EQ(sky.run(r.program), 0) << sky.read(std::string(r.program) + ".log");
            EXPECT_LT(rel_diff(node_values(sky, r), ref), 1e-9) << r.program << capacity;
            EXPECT_EQ(sky.exists("t-skylin-2.tmp"), capacity == 60) << r.program;
        }
    }
}

TEST(SkylineRoad, OptionOneSubstitutesWithTheEarlierFactor)
{
    for (const Road& r : roads) {
        WorkFolder wf;
        write_case(wf, r, "0 0\n");
        wf.write("t-skylin.txt", skylin_text(60, 20));
        ASSERT_EQ(wf.run(r.program), 0);
        // Both must be read now, because the second run works in the same folder.
        const std::vector<double> first = node_values(wf, r);
        const std::string factor = wf.read("t-skylin-1.tmp");

        // Same matrix, substitution only: the work files are read, not written.
        write_case(wf, r, "0 1\n");
        ASSERT_EQ(wf.run(r.program), 0) << wf.read(std::string(r.program) + ".log");
        EXPECT_EQ(wf.read("t-skylin-1.tmp"), factor) << r.program;
        EXPECT_LT(rel_diff(node_values(wf, r), first), 1e-12) << r.program;
    }
}

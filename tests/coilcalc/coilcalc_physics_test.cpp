// coilcalc on the results of whole solver runs: the inductance of parallel
// strips and of a long solenoid against their closed forms, from a static
// transolv run and a low-frequency harmsolv run; R against the Joule power
// summed from the same element results.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "felm_struct.hpp"
#include "model_writer.hpp"
#include "resl_records.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;

namespace {

constexpr double mu0 = 4.0e-7 * 3.1415926;   // the models' permeability
constexpr double root2 = 1.4142135381698608;
constexpr double cell = 0.5e-3;               // element width across x
constexpr int n_strip = 20;                   // elements across a strip or sheet

// A row of columns along x over [0, ncol * cell] x [0, height]; the
// column's property from prop(column); the nodes at x = 0 fixed to 0
// (a gauge where the field is natural, the axis of an axisymmetric model).
Model column_model(int ncol, double height, int (*prop)(int))
{
    Model m = selka_test::strip_model(ncol, 2, 0.0, ncol * cell, height);
    for (auto& e : m.elems) {
        const double x = m.nodes[e.nodes[0] - 1].x;
        e.nop = prop(static_cast<int>(std::lround(x / cell)));
    }
    m.props.push_back({2});
    m.props.push_back({3});
    for (const auto& n : m.nodes)
        if (n.x == 0.0)
            m.fixes.push_back({n.nog, 0.0, 0.0});
    return m;
}

// The solver run and coilcalc after it: kind 1 a static transolv run, kind
// 2 a harmsolv run at 1 Hz. Returns fort.17's I, R, L, X.
std::vector<double> run(WorkFolder& wf, const Model& m, int kind, int dim, double current)
{
    const std::string prefix = kind == 1 ? "at" : "as";
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, prefix);
    const int maxnog = selka_test::model_maxnog(m);
    const std::string limits = std::to_string(maxnog) + " " +
                               std::to_string(selka_test::model_maxfelm(m)) + " 0 10 " +
                               std::to_string(maxnog) + " 40 2\n";
    const std::string step = kind == 1 ? "0 1.0\n" : "0 0 1.0\n";
    wf.write(prefix + "-cntl-data.txt",
             limits + "1 1 0 0 0 0 0\n" + step + "1 1\n5000 1e-14 1.0\n0 0\n");
    wf.write("t-dimension-data.txt", std::to_string(dim) + "\n");
    const char* solver = kind == 1 ? "transolv" : "harmsolv";
    EXPECT_EQ(wf.run(solver), 0) << wf.read(std::string(solver) + ".log");

    char line[128];
    std::snprintf(line, sizeof line, "%f %f 0 %d %f %d\n", current, 1.0, kind, 1.0, dim);
    wf.write("fort.15", line);
    EXPECT_EQ(wf.run("coilcalc"), 0) << wf.read("coilcalc.log");
    std::istringstream in(wf.read("fort.17"));
    std::vector<double> v;
    std::string tok;
    while (in >> tok)
        v.push_back(std::strtod(tok.c_str(), nullptr));
    EXPECT_EQ(v.size(), 4u);
    v.resize(4);
    return v;
}

// 2 P / I^2 with P the sum of the Joule power density 0.5 Re(jc conj(e)),
// jc = j0 + je, times the element areas, from the harmonic result files;
// eddy: the same with the eddy-current loss 0.5 |je|^2 / sigma alone.
struct Joule {
    double r, eddy;
};

Joule joule_resistance(const WorkFolder& wf, double current, double sigma)
{
    const auto felm = selka_test::records_of<as_felm>(wf.read("as-felm-struct.tmp"));
    const auto eresl = selka_test::records_of<as_eresl>(wf.read("as-eresl-struct.tmp"));
    const std::string vole = wf.read("t-felm-vole.tmp");
    EXPECT_EQ(felm.size(), eresl.size());
    double p = 0.0, pe = 0.0;
    for (std::size_t i = 0; i < felm.size() && i < eresl.size(); ++i) {
        double area = 0.0;
        std::memcpy(&area, vole.data() + 12 * i + 4, 8);
        double pj = 0.0;
        for (int k = 0; k < 3; ++k) {
            pj += 0.5 * std::real((felm[i].j0[k] + eresl[i].j[k]) * std::conj(eresl[i].e[k]));
            pe += 0.5 * std::norm(eresl[i].j[k]) / sigma * area;
        }
        p += pj * area;
    }
    const double k = 2.0 / (current * current);
    return {k * p, k * pe};
}

} // namespace

TEST(CoilcalcPhysics, ParallelStripsInductancePerUnitLength)
{
    // Strips of thickness t carrying +I and -I across a gap g, width w along
    // y, natural boundaries: H = I / w in the gap, linear across each strip,
    // so L = mu0 (g + 2 t / 3) / w per unit length.
    constexpr int n_gap = 10;
    const double t = n_strip * cell, g = n_gap * cell, w = 0.02, current = 3.0;
    const double j = current / (t * w);
    Model m = column_model(2 * n_strip + n_gap, w, [](int col) {
        return col < n_strip ? 2 : col < n_strip + n_gap ? 1 : 3;
    });
    m.props[1].j0 = j;
    m.props[2].j0 = -j;
    const double exact = mu0 * (g + 2.0 * t / 3.0) / w;

    WorkFolder st;
    const auto s = run(st, m, 1, 0, current);
    EXPECT_NEAR(s[2], exact, 0.01 * exact);
    EXPECT_EQ(s[1], 0.0);   // no conductor: no Joule term
    EXPECT_DOUBLE_EQ(s[3], s[2]);   // factor 1 on the line

    // Conducting strips at 1 Hz: skin depth 0.5 m against t = 10 mm.
    m.props[1].sigma = m.props[2].sigma = 1e6;
    WorkFolder hs;
    const auto h = run(hs, m, 2, 0, current);
    EXPECT_NEAR(h[2] * root2, exact, 0.01 * exact);
    EXPECT_DOUBLE_EQ(h[3], h[2]);
    const Joule r = joule_resistance(hs, current, 1e6);
    ASSERT_GT(r.eddy, 0.0);
    EXPECT_NEAR(h[1], r.r, 1e-9 * std::fabs(r.r));
    // In a closed domain the impressed current's work on the induced field
    // balances the eddy losses (no power leaves through natural or A = 0
    // boundaries), so the Joule term of the total current nearly vanishes.
    EXPECT_LT(std::fabs(h[1]), 0.01 * r.eddy);
}

TEST(CoilcalcPhysics, LongSolenoidAsARadialStrip)
{
    // A sheet a < r < a + t of height h carrying I around the axis, natural
    // at its ends and outside: B = mu0 I / h inside, linear across the
    // sheet, so L = mu0 pi a^2 / h + 2 pi mu0 t ((a + t) / 3 - t / 4) / h.
    constexpr int n_inner = 40;
    const double a = n_inner * cell, t = n_strip * cell, height = 0.01, current = 2.0;
    Model m = column_model(n_inner + n_strip, height,
                           [](int col) { return col < n_inner ? 1 : 2; });
    m.props[1].j0 = current / (t * height);
    const double exact = mu0 * 3.141592653589793 * a * a / height +
                         2.0 * 3.141592653589793 * mu0 * t * ((a + t) / 3.0 - t / 4.0) / height;
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        WorkFolder wf;
        const auto v = run(wf, m, kind, 1, current);
        const double l = kind == 2 ? v[2] * root2 : v[2];
        EXPECT_NEAR(l, exact, 0.01 * exact);
        EXPECT_EQ(v[1], 0.0);
    }
}

// Unit-source loads and coupling terms of the eddy-current assemblies,
// against integrals worked out by hand on unit squares.
#include <gtest/gtest.h>

#include <cmath>

#include "calc_fem_matrix.hpp"
#include "coupling_fixture.hpp"

using namespace coupling_test;
using selka_test::WorkFolder;

namespace {

// A positive nufai is the number of the node's unknown; the fixed node 6 below gets -1 instead.
// Coordinates x and y serve as r and z in the axisymmetric cases.
as_node free_node(int nog, double x, double y, int nufai)
{
    as_node n;
    n.nog = nog;
    n.x = x;
    n.y = y;
    n.nufai = nufai;
    n.acoef = 1.0;
    return n;
}

// Builds a quadrilateral for either assembly, with Felm being as_felm or at_felm. The nodes run
// counter-clockwise in all the calls here, and their count is not checked against the array.
template <class Felm>
Felm square(int noe, int nop, std::initializer_list<int> nodes, double sigma)
{
    Felm f;
    f.noe = noe;
    f.itype = 204;
    f.nop = nop;
    int k = 0;
    for (int n : nodes)
        f.nodes[k++] = n;
    // Only the diagonal is set to 1; the other entries keep the values a new Felm starts with.
    for (int r = 0; r < 3; ++r)
        f.nu[r][r] = 1.0;
    f.sigma = sigma;
    return f;
}

// The transient node takes the real part of fai0 and drops the rest. For node 6 the fixed value
// 0.5 + 0.25j becomes 0.5, the number used in the transient constant term.
at_node real_node(const as_node& n)
{
    at_node r;
    r.nog = n.nog;
    r.x = n.x;
    r.y = n.y;
    r.nufai = n.nufai;
    r.fai0 = n.fai0.real();
    r.acoef = n.acoef;
    return r;
}

// Two unit squares side by side: element 1 (nodes 1 2 3 4, property 1)
// carries branch 1 as a current along z with weight 2; element 2 (nodes
// 2 5 6 3, property 2, sigma 3) is the grad-phi conductor of group 1.
// Node 6 is fixed at fai6. Unit sources: 1 the grad-phi unknown, 2 the
// branch.
struct TwoSquares {
    // Real and imaginary parts differ, so a swapped or lost part shows in the constant term.
    cplx fai6{0.5, 0.25};
    double prev6 = 0.0;     // previous potential of node 6 (transient)
    // Number of unit sources handed to the assembly. With 0 run_harmonic passes null for the
    // circuit files, whereas run_transient opens them whatever the value.
    int nvolte = 2;
    // 0 selects the planar case and 1 the axisymmetric one.
    int isw_dim = 0;

    std::vector<as_node> nodes() const
    {
        std::vector<as_node> n = {free_node(1, 0, 0, 1), free_node(2, 1, 0, 2),
                                  free_node(3, 1, 1, 3), free_node(4, 0, 1, 4),
                                  free_node(5, 2, 0, 5), free_node(6, 2, 1, -1)};
        // Index 5 is node 6, the node without an unknown. Its value enters the constant term
        // rather than a row of the vectors.
        n[5].fai0 = fai6;
        return n;
    }

    // Writes the inputs of both the harmonic and the transient assembly, so either run can follow.
    // It must come before the run, and nvolte has no influence on what is written.
    void write(WorkFolder& w) const
    {
        // Five unknowns, one fewer than the nodes, because node 6 is fixed.
        w.write("t-matrix-index.tmp", full_index_bytes(5));
        w.write("as-node-struct.tmp", records_bytes(nodes()));
        std::vector<at_node> rn;
        for (const as_node& n : nodes())
            rn.push_back(real_node(n));
        w.write("at-node-struct.tmp", records_bytes(rn));
        w.write("as-felm-struct.tmp",
                records_bytes(std::vector<as_felm>{square<as_felm>(1, 1, {1, 2, 3, 4}, 0.0),
                                                   square<as_felm>(2, 2, {2, 5, 6, 3}, 3.0)}));
        w.write("at-felm-struct.tmp",
                records_bytes(std::vector<at_felm>{square<at_felm>(1, 1, {1, 2, 3, 4}, 0.0),
                                                   square<at_felm>(2, 2, {2, 5, 6, 3}, 3.0)}));
        // Each node once: the free nodes start from 0.
        Bytes npresl;
        for (int nog = 1; nog <= 5; ++nog)
            npresl.i32(nog).i32(0).f64(0.0);
        // Node 6 carries the previous potential, and the 16 zero bytes after it, the size of one
        // record here, close the list.
        npresl.i32(6).i32(0).f64(prev6).zeros(16);
        w.write("at-npresl-struct.tmp", npresl.s);
        // Property 1 lists branch 1 with its direction and weight in one vector, (0, 0, 2).
        // Property 2 lists no branch and names group 1 instead.
        w.write("t-volt-data1.tmp",
                data1_bytes(4, {{1, 1, 0, {{1, 1, {0.0, 0.0, 2.0}}}}, {2, -1, 1, {}}}));
        Data2 d;
        // One group and one coupled branch make the two unit sources that nvolte announces. The
        // group comes first in the numbering, so vector 00001 belongs to it and 00002 to the
        // branch.
        d.nvoltg = 1;
        d.nvoltv = 1;
        d.nvoltve = 1;
        d.grads = {{1, 1}};
        d.branches = {{1, 1, {1, 0, 1, 0, 0, 0, 1}}};
        w.write("t-volt-data2.tmp", d.bytes());
        w.write("t-lcs-struct.tmp", lcs_end_bytes());
        w.write("t-felm-cntr.tmp", cntr_bytes({{1, {0.5, 0.5}}, {2, {1.5, 0.5}}}));
    }

    // The expected numbers contain neither omega nor delta_t. Both are set to ordinary values, so
    // a term that wrongly included one of them would fail the tests.
    cntl control() const
    {
        cntl c = limits();
        c.isw_dim = isw_dim;
        c.omega = 314.0;
        c.delta_t = 0.01;
        c.iswtrans = 1;
        return c;
    }

    selka_test::Outcome run_harmonic(WorkFolder& w) const
    {
        const cntl c = control();
        const int nv = nvolte;
        // The settings are captured by value. The file names are bare, so the body relies on
        // running with the work folder as its current folder.
        return selka_test::run_captured(w.path(), [c, nv](FILE* log) {
            auto rb = [](const char* n) { return std::fopen(n, "rb"); };
            auto wb = [](const char* n) { return std::fopen(n, "wb"); };
            // Output and input handles of the circuit are either all opened or all null, depending
            // on nv.
            FILE* femdv = nv > 0 ? wb("t-voltc-femdv.tmp") : nullptr;
            eas_calc_fem_matrix(c, rb("as-node-struct.tmp"), rb("as-felm-struct.tmp"), nullptr,
                                nullptr, nullptr, nullptr, rb("t-matrix-index.tmp"),
                                wb("t-femc-matrix.tmp"), wb("t-femc-vector.tmp"),
                                wb("t-felm-vole.tmp"), nv > 0 ? rb("t-volt-data1.tmp") : nullptr,
                                nv > 0 ? rb("t-volt-data2.tmp") : nullptr,
                                nv > 0 ? rb("t-lcs-struct.tmp") : nullptr,
                                nv > 0 ? rb("t-felm-cntr.tmp") : nullptr, femdv, nv, log);
            // Passing nullptr flushes every open output stream. The handles were opened inside the
            // call's arguments and are not held here, so this is how their data is sure to reach
            // the files before the test reads them.
            std::fflush(nullptr);
        });
    }

    selka_test::Outcome run_transient(WorkFolder& w) const
    {
        const cntl c = control();
        const int nv = nvolte;
        return selka_test::run_captured(w.path(), [c, nv](FILE* log) {
            auto rb = [](const char* n) { return std::fopen(n, "rb"); };
            auto wb = [](const char* n) { return std::fopen(n, "wb"); };
            eat_calc_fem_matrix(c, rb("at-node-struct.tmp"), rb("at-felm-struct.tmp"), nullptr,
                                nullptr, nullptr, rb("at-npresl-struct.tmp"),
                                rb("t-matrix-index.tmp"), wb("t-femr-matrix.tmp"),
                                wb("t-femr-vector.tmp"), wb("t-felm-vole.tmp"),
                                rb("t-volt-data1.tmp"), rb("t-volt-data2.tmp"),
                                rb("t-lcs-struct.tmp"), rb("t-felm-cntr.tmp"),
                                wb("t-voltr-femdv.tmp"), nv, log);
            std::fflush(nullptr);
        });
    }
};

// The shape function integrals are exact under the Gauss rule and the results are of order 1, so
// only rounding has to be allowed for.
constexpr double tol = 1e-12;

// The harmonic assembly of the folder's files with one unit source.
selka_test::Outcome run_harmonic_coupled(WorkFolder& w, const cntl& c)
{
    // The count of unit sources is fixed at 1, so the caller's circuit files must describe exactly
    // one group or one coupled branch.
    return selka_test::run_captured(w.path(), [c](FILE* log) {
        auto rb = [](const char* n) { return std::fopen(n, "rb"); };
        auto wb = [](const char* n) { return std::fopen(n, "wb"); };
        eas_calc_fem_matrix(c, rb("as-node-struct.tmp"), rb("as-felm-struct.tmp"), nullptr,
                            nullptr, nullptr, nullptr, rb("t-matrix-index.tmp"),
                            wb("t-femc-matrix.tmp"), wb("t-femc-vector.tmp"),
                            wb("t-felm-vole.tmp"), rb("t-volt-data1.tmp"), rb("t-volt-data2.tmp"),
                            rb("t-lcs-struct.tmp"), rb("t-felm-cntr.tmp"),
                            wb("t-voltc-femdv.tmp"), 1, log);
        std::fflush(nullptr);
    });
}

} // namespace

// Integral of a bilinear shape function over a unit square: 1/4.
TEST(CouplingTerms, HarmonicUnitSourcesAndFemdvOfTwoSquares)
{
    WorkFolder w;
    TwoSquares m;
    m.write(w);
    auto o = m.run_harmonic(w);
    ASSERT_EQ(o.status, 0) << o.log;

    // Grad-phi source: -sigma * 1/4 at the conductor's free nodes 2, 3, 5.
    const std::string v1 = w.read("t-femc-vector-00001.tmp");
    // The file is a 4-byte integer, five complex values of 16 bytes and a closing integer. That
    // puts the closing one at byte 4 + 80 = 84.
    ASSERT_EQ(v1.size(), 4 + 5 * 16 + 4u);
    EXPECT_EQ(selka_test::i32_at(v1, 84), 5);
    const auto h1 = values_of<cplx>(v1);
    // With sigma 3 the value is -3/4 = -0.75. Nodes 1 and 4 do not touch the conductor, and node 6
    // has no row.
    const double g[5] = {0.0, -0.75, -0.75, 0.0, -0.75};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(h1[i].real(), g[i], tol) << i;
        EXPECT_EQ(h1[i].imag(), 0.0);
    }
    // Branch source: n_z * 1/4 = 0.5 at the nodes of element 1.
    const auto h2 = values_of<cplx>(w.read("t-femc-vector-00002.tmp"));
    // Node 5 lies on element 2 only, so the branch gives it nothing.
    const double b[5] = {0.5, 0.5, 0.5, 0.5, 0.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(h2[i].real(), b[i], tol) << i;

    // fdiagr = -sigma * area; fvaddr = -s(6) * fai6 = 0.75 * fai6.
    const std::string dv = w.read("t-voltc-femdv.tmp");
    // After the count each source has four doubles: fdiagr and then fvaddr, each as real and
    // imaginary part. The second source therefore starts at byte 36.
    ASSERT_EQ(dv.size(), 4 + 2 * 32u);
    EXPECT_EQ(selka_test::i32_at(dv, 0), 2);
    EXPECT_NEAR(selka_test::f64_at(dv, 4), -3.0, tol);
    EXPECT_EQ(selka_test::f64_at(dv, 12), 0.0);
    // The parts of fai6 give 0.75 * 0.5 = 0.375 here and 0.75 * 0.25 = 0.1875 in the next line.
    EXPECT_NEAR(selka_test::f64_at(dv, 20), 0.75 * 0.5, tol);
    EXPECT_NEAR(selka_test::f64_at(dv, 28), 0.75 * 0.25, tol);
    // These are the branch's four numbers. It has no diagonal term, and its element 1 has no fixed
    // node to give a constant.
    for (std::size_t at = 36; at < 68; at += 8)
        EXPECT_EQ(selka_test::f64_at(dv, at), 0.0);
}

TEST(CouplingTerms, MainSystemIsTheSameWithAndWithoutCircuit)
{
    WorkFolder coupled, plain;
    TwoSquares m;
    m.write(coupled);
    ASSERT_EQ(m.run_harmonic(coupled).status, 0);
    // This changes only the handles that run_harmonic opens. The circuit files are still written
    // to the plain folder, so the checks below show that the null handles alone switch the
    // coupling off.
    m.nvolte = 0;
    m.write(plain);
    auto o = m.run_harmonic(plain);
    ASSERT_EQ(o.status, 0) << o.log;
    // The files are compared byte for byte, so the coupled run may not even change the rounding of
    // the main system.
    EXPECT_EQ(coupled.read("t-femc-matrix.tmp"), plain.read("t-femc-matrix.tmp"));
    EXPECT_EQ(coupled.read("t-femc-vector.tmp"), plain.read("t-femc-vector.tmp"));
    EXPECT_FALSE(plain.exists("t-femc-vector-00001.tmp"));
    EXPECT_EQ(o.log.find("t_rd_volt_files"), std::string::npos);
}

TEST(CouplingTerms, TransientConstantTermUsesPreviousLessFixedValue)
{
    WorkFolder w;
    TwoSquares m;
    // The value differs from the fixed 0.5, so the difference 1.5 can't be mistaken for either
    // potential alone.
    m.prev6 = 2.0;
    m.write(w);
    auto o = m.run_transient(w);
    ASSERT_EQ(o.status, 0) << o.log;
    const auto h1 = values_of<double>(w.read("t-femr-vector-00001.tmp"));
    ASSERT_EQ(h1.size(), 5u);
    EXPECT_NEAR(h1[1], -0.75, tol);
    EXPECT_NEAR(h1[0], 0.0, tol);
    // fvaddr = s(6) * (prev6 - fai6) = -0.75 * (2 - 0.5).
    const std::string dv = w.read("t-voltr-femdv.tmp");
    // The transient file holds two doubles per source, without imaginary parts. fdiagr of the
    // group is at byte 4 and its fvaddr at 12; the branch follows at 20 and 28.
    ASSERT_EQ(dv.size(), 4 + 2 * 16u);
    EXPECT_NEAR(selka_test::f64_at(dv, 4), -3.0, tol);
    EXPECT_NEAR(selka_test::f64_at(dv, 12), -0.75 * 1.5, tol);
    EXPECT_EQ(selka_test::f64_at(dv, 28), 0.0);
}

// Axisymmetric grad-phi conductor on r in [1, 2], z in [0, 1]: the 2 x 2
// Gauss rule gives fdiagr = -sigma * (1/r1 + 1/r2) / 2 with
// r1,2 = 1.5 -+ 0.5/sqrt(3), and the source J0 sigma / (2 pi r) integrates
// (times r) to J0 sigma / (2 pi) / 4 per node.
TEST(CouplingTerms, AxisymmetricGradPhiConductor)
{
    WorkFolder w;
    std::vector<as_node> nodes = {free_node(1, 1, 0, 1), free_node(2, 2, 0, 2),
                                  free_node(3, 2, 1, 3), free_node(4, 1, 1, 4)};
    as_felm f = square<as_felm>(1, 1, {1, 2, 3, 4}, 2.0);
    // A given current density along z on the same element, so that the main vector can be checked
    // beside the unit source.
    f.j0[2] = cplx(5.0, 0.0);
    w.write("t-matrix-index.tmp", full_index_bytes(4));
    w.write("as-node-struct.tmp", records_bytes(nodes));
    w.write("as-felm-struct.tmp", records_bytes(std::vector<as_felm>{f}));
    w.write("t-volt-data1.tmp", data1_bytes(4, {{1, -1, 1, {}}}));
    Data2 d;
    // One group and no branches, matching the single unit source that run_harmonic_coupled asks
    // for.
    d.nvoltg = 1;
    d.grads = {{1, 1}};
    w.write("t-volt-data2.tmp", d.bytes());
    w.write("t-lcs-struct.tmp", lcs_end_bytes());
    w.write("t-felm-cntr.tmp", cntr_bytes({{1, {1.5, 0.5}}}));
    cntl c = limits();
    c.isw_dim = 1;
    auto o = run_harmonic_coupled(w, c);
    ASSERT_EQ(o.status, 0) << o.log;
    // The sum 1/r1 + 1/r2 is 3 / (2.25 - 1/12) = 1.3846, so fdiagr is -1.3846. The exact integral
    // would give -2 ln 2 = -1.3863, far outside the tolerance: the test fixes the integration rule
    // as well as the formula.
    const double r1 = 1.5 - 0.5 / std::sqrt(3.0), r2 = 1.5 + 0.5 / std::sqrt(3.0);
    const std::string dv = w.read("t-voltc-femdv.tmp");
    EXPECT_NEAR(selka_test::f64_at(dv, 4), -2.0 * (1 / r1 + 1 / r2) / 2, 1e-12);
    // s = -sigma N w / r = -sigma N dr dz: -2 / 4 per node.
    for (const cplx& h : values_of<cplx>(w.read("t-femc-vector-00001.tmp")))
        EXPECT_NEAR(h.real(), -0.5, 1e-12);
    // The value is 10 / (2 pi) / 4, about 0.398, at all four nodes. The factor r of the volume
    // cancels the 1/r of the source.
    for (const cplx& v : values_of<cplx>(w.read("t-femc-vector.tmp")))
        EXPECT_NEAR(v.real(), 5.0 * 2.0 / (2 * t_cntl_pi) / 4, 1e-12);
}

TEST(CouplingTerms, GradPhiConductorWithoutConductivityStops)
{
    WorkFolder w;
    TwoSquares m;
    m.write(w);
    // Replaces the element file that write() made. Both elements now have sigma 0, but element 1
    // belongs to no grad-phi group, so the message must name element 2.
    w.write("as-felm-struct.tmp",
            records_bytes(std::vector<as_felm>{square<as_felm>(1, 1, {1, 2, 3, 4}, 0.0),
                                               square<as_felm>(2, 2, {2, 5, 6, 3}, 0.0)}));
    auto o = m.run_harmonic(w);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("      Error. sigma is 0 for grad-fai condition.\n"
                         "             noe = 2 \n"),
              std::string::npos)
        << o.log;
}

TEST(CouplingTerms, ElementCentreOfAnotherElementStops)
{
    WorkFolder w;
    TwoSquares m;
    m.write(w);
    // The second centre has the right coordinates and only a wrong element number, so the number
    // itself must be compared.
    w.write("t-felm-cntr.tmp", cntr_bytes({{1, {0.5, 0.5}}, {7, {1.5, 0.5}}}));
    auto o = m.run_harmonic(w);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("             noe = 2, noet = 7 \n"), std::string::npos) << o.log;
}

// A branch passing as an impressed field along n = (1, 2, 0) through one
// square: s(i) = (n_x dNi/dy - n_y dNi/dx) w. Planar on [0, 1]^2 the
// integrals of the derivatives are +-1/2; axisymmetric on r in [1, 2] the
// term is -(n_x dNi/dz r - n_y d(r Ni)/dr) dr dz, integrated by hand.
TEST(CouplingTerms, ImpressedFieldBranchPlanarAndAxisymmetric)
{
    struct Case {
        int isw_dim;
        double r0;
        double s[4];
    };
    // For node 2 the planar term is 1 * (-1/2) - 2 * (1/2) = -1.5. On r in [1, 2] the same node
    // has 5/6 from the z derivative and 2 * 1 from the r derivative, together 17/6.
    const Case cases[] = {
        {0, 0.0, {0.5, -1.5, -0.5, 1.5}},
        {1, 1.0, {-1.0 / 3, 17.0 / 6, 7.0 / 6, -5.0 / 3}},
    };
    for (const Case& k : cases) {
        WorkFolder w;
        const double r0 = k.r0;
        std::vector<as_node> nodes = {free_node(1, r0, 0, 1), free_node(2, r0 + 1, 0, 2),
                                      free_node(3, r0 + 1, 1, 3), free_node(4, r0, 1, 4)};
        w.write("t-matrix-index.tmp", full_index_bytes(4));
        w.write("as-node-struct.tmp", records_bytes(nodes));
        w.write("as-felm-struct.tmp",
                records_bytes(std::vector<as_felm>{square<as_felm>(1, 1, {1, 2, 3, 4}, 0.0)}));
        // The 2 after the branch number marks an impressed field, where the current along z in
        // TwoSquares has a 1.
        w.write("t-volt-data1.tmp", data1_bytes(4, {{1, 1, 0, {{1, 2, {1.0, 2.0, 0.0}}}}}));
        Data2 d;
        d.nvoltv = 1;
        d.nvoltve = 1;
        d.branches = {{1, 1, {1, 0, 1, 0, 0, 0, 1}}};
        w.write("t-volt-data2.tmp", d.bytes());
        w.write("t-lcs-struct.tmp", lcs_end_bytes());
        // The centre moves with r0 and so stays the midpoint of the square in both cases.
        w.write("t-felm-cntr.tmp", cntr_bytes({{1, {r0 + 0.5, 0.5}}}));
        cntl c = limits();
        c.isw_dim = k.isw_dim;
        auto o = run_harmonic_coupled(w, c);
        ASSERT_EQ(o.status, 0) << o.log;
        const auto h = values_of<cplx>(w.read("t-femc-vector-00001.tmp"));
        // The loop below reads four values, so a shorter vector must end the test first.
        ASSERT_EQ(h.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(h[i].real(), k.s[i], tol) << k.isw_dim << " node " << i + 1;
            EXPECT_EQ(h[i].imag(), 0.0);
        }
        // A branch has no diagonal term, and without fixed nodes no constant.
        const std::string dv = w.read("t-voltc-femdv.tmp");
        ASSERT_EQ(dv.size(), 4 + 32u);
        for (std::size_t at = 4; at < 36; at += 8)
            EXPECT_EQ(selka_test::f64_at(dv, at), 0.0);
    }
}

// The circuit solves against hand-solved circuits: Ohm's law, a series RLC
// branch at resonance, the reduction with one unit source, a backward-Euler
// RL step and a diode.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit_steps.hpp"
#include "coupling_fixture.hpp"

using namespace coupling_test;
using selka_test::WorkFolder;

namespace {

// One branch between nodes 0 and 0 (no node unknowns) with the given
// constants.
Data2 one_branch(double V, double R, double L = 0.0, double C = 0.0, double c7 = 0.0)
{
    Data2 d;
    d.nvoltv = 1;
    // The seven constants start with V, and R, L and C stand at the third to fifth places. The
    // last one stays 0 by default, where the coupled branches of the assembly tests have 1.
    d.branches = {{1, 1, {V, 0.0, R, L, C, 0.0, c7}}};
    return d;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

selka_test::Outcome solve_c(WorkFolder& w, const cntl& c, int nvolte)
{
    // Unlike the assembly, the road takes no file handles and opens its files by name. All inputs
    // must therefore be in the work folder before the call.
    return selka_test::run_captured(w.path(), [c, nvolte](FILE* log) {
        t_road_solve_voltc(c, nvolte, log);
    });
}

selka_test::Outcome solve_r(WorkFolder& w, const cntl& c, int nvolte)
{
    return selka_test::run_captured(w.path(), [c, nvolte](FILE* log) {
        t_road_solve_voltr(c, nvolte, log);
    });
}

// The harmonic circuit matrix of one branch as circmat writes it.
cplx impedance(double omega, double R, double L, double C)
{
    // The result is R + j (omega L - 1 / (omega C)). A C of 0 means that there is no capacitor, so
    // its term is left out, as it also is at omega 0, where it would divide by zero.
    cplx z(R, omega * L);
    if (omega > 0 && C > 0)
        z -= cplx(0.0, 1.0 / omega / C);
    return z;
}

} // namespace

TEST(SolveVoltc, ResistiveBranchGivesOhmsLawAndLeavesTheFieldAlone)
{
    WorkFolder w;
    w.write("t-volt-data2.tmp", one_branch(10.0, 4.0).bytes());
    // The matrix and vector are written by the test itself, so a failure here points to the solve
    // and not to the step that normally builds them.
    w.write("t-voltc-matrix.tmp", matrix_bytes(std::vector<cplx>{impedance(314, 4.0, 0, 0)}));
    w.write("t-voltc-vector.tmp", vector_bytes(std::vector<cplx>{{10.0, 0.0}}));
    // Two values that are not zero, so that any change to the field would be seen.
    const std::string field = vector_bytes(std::vector<cplx>{{1, 2}, {3, 4}});
    w.write("t-femc-solution.tmp", field);
    cntl c = limits();
    c.omega = 314.0;
    // With no unit sources the solve needs no field coupling. The run must succeed although
    // t-voltc-femdv.tmp does not exist.
    auto o = solve_c(w, c, 0);
    ASSERT_EQ(o.status, 0) << o.log;
    const auto y = values_of<cplx>(w.read("t-voltc-solution.tmp"));
    ASSERT_EQ(y.size(), 1u);
    // 10 V over 4 ohm is 2.5 A, which a double holds exactly, so no tolerance is needed.
    EXPECT_EQ(y[0], cplx(2.5, 0.0));
    EXPECT_EQ(w.read("t-femc-solution.tmp"), field);
    EXPECT_FALSE(w.exists("t-voltc-femdv.tmp"));
    const std::string report = w.read("t-voltc-result.txt");
    EXPECT_TRUE(has(report, "\n  SELKA-SUITE  <harmsolv> May.2006\n\n    +++ full-matrix : fmat \n\n"
                            "        fmat(1,1) = 4.000000e+00, 0.000000e+00 \n\n"));
    EXPECT_TRUE(has(report, "    +++ novlt : current +++ \n\n        1 : 2.500000e+00, 0.000000e+00 \n\n"))
        << report;
    // There are no groups here, so the report must leave their section out.
    EXPECT_FALSE(has(report, "grad-fai"));
    EXPECT_TRUE(has(o.log, "    === func. t_solve_voltc ===\n    === in func. t_solve_voltc ===\n"));
}

TEST(SolveVoltc, SeriesRlcAtResonanceGivesOhmsLaw)
{
    const double omega = 2 * 3.1415926 * 50.0, R = 2.0, L = 0.05;
    // At this C, about 2.03e-4 F, both reactances are 15.7 ohm and cancel. What remains is R, so
    // the current is 50 A at the 30 degrees of the voltage.
    const double C = 1.0 / (omega * omega * L);
    WorkFolder w;
    w.write("t-volt-data2.tmp", one_branch(100.0, R, L, C).bytes());
    w.write("t-voltc-matrix.tmp", matrix_bytes(std::vector<cplx>{impedance(omega, R, L, C)}));
    // 100 V at 30 degrees.
    const cplx V = std::polar(100.0, 3.1415926 / 6);
    w.write("t-voltc-vector.tmp", vector_bytes(std::vector<cplx>{V}));
    w.write("t-femc-solution.tmp", vector_bytes(std::vector<cplx>{{0, 0}}));
    cntl c = limits();
    c.omega = omega;
    ASSERT_EQ(solve_c(w, c, 0).status, 0);
    const cplx I = values_of<cplx>(w.read("t-voltc-solution.tmp"))[0];
    // The tolerance is relative because the two reactances cancel only up to rounding.
    EXPECT_LT(std::abs(I - V / R), 1e-9 * std::abs(V / R));
}

// One grad-phi unit source on a two-unknown field: F = fdiagr + j w h.v,
// b = j w fvaddr - j w h.x0, y = b / F, x = x0 + v y.
TEST(SolveVoltc, ReductionWithOneUnitSource)
{
    const double omega = 100.0;
    // The second entry of v is imaginary on purpose: h.v is 1 + 0.25j, and a product that
    // conjugated one factor would give 1 - 0.25j.
    const std::vector<cplx> x0 = {{1, 0}, {2, 0}}, v = {{0.5, 0}, {0, 0.25}}, h = {{2, 0}, {1, 0}};
    const cplx fdiagr(-3, 0), fvaddr(0.1, 0.2);
    WorkFolder w;
    Data2 d;
    d.nvoltg = 1;
    d.grads = {{1, 1}};
    w.write("t-volt-data2.tmp", d.bytes());
    // The circuit's own matrix and vector are zero, so F and b come from the field terms alone.
    w.write("t-voltc-matrix.tmp", matrix_bytes(std::vector<cplx>{{0, 0}}));
    w.write("t-voltc-vector.tmp", vector_bytes(std::vector<cplx>{{0, 0}}));
    Bytes dv;
    // The layout is that of the assembly's output: the count, then fdiagr and fvaddr as real and
    // imaginary parts.
    dv.i32(1).f64(fdiagr.real()).f64(fdiagr.imag()).f64(fvaddr.real()).f64(fvaddr.imag());
    w.write("t-voltc-femdv.tmp", dv.s);
    w.write("t-femc-solution.tmp", vector_bytes(x0));
    w.write("t-femc-solution-00001.tmp", vector_bytes(v, true));
    w.write("t-femc-vector-00001.tmp", vector_bytes(h, true));
    cntl c = limits();
    c.omega = omega;
    auto o = solve_c(w, c, 1);
    ASSERT_EQ(o.status, 0) << o.log;

    const cplx j(0, 1);
    // With the numbers above F = -3 + 100j * (1 + 0.25j) = -28 + 100j.
    const cplx F = fdiagr + j * omega * (h[0] * v[0] + h[1] * v[1]);
    // This gives 100j * (0.1 + 0.2j) - 100j * 4 = -20 - 390j, so y is about -3.56 + 1.20j.
    const cplx b = j * omega * fvaddr - j * omega * (h[0] * x0[0] + h[1] * x0[1]);
    const cplx y = b / F;
    const cplx got = values_of<cplx>(w.read("t-voltc-solution.tmp"))[0];
    EXPECT_LT(std::abs(got - y), 1e-12 * std::abs(y));
    // The solve writes the corrected field over the file that held x0, so a second run on the same
    // folder would start from other values.
    const auto x = values_of<cplx>(w.read("t-femc-solution.tmp"));
    ASSERT_EQ(x.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(std::abs(x[i] - (x0[i] + v[i] * y)), 1e-12);
    EXPECT_TRUE(has(o.log, "        edge no. j === 1\n"));
    EXPECT_TRUE(has(w.read("t-voltc-result.txt"), "    +++ ngrad : grad-fai +++ \n\n        1 : "));
}

// A zero pivot stops the solve, also one that the elimination produces
// ([[1, 1], [1, 1]] leaves 0 in row 1) and also with a zero tolerance of 0.
TEST(SolveVolt, ZeroPivotStops)
{
    struct Case {
        bool transient;
        double eps_zero;
        std::vector<double> F;
        // Row of the zero pivot as the message prints it, counted from 0.
        int row;
    };
    // Both solvers go through the same cases. With a tolerance of 0 the test must still catch a
    // pivot equal to 0, which a strict "less than" comparison would let pass.
    const Case cases[] = {
        {false, 1e-60, {0.0}, 0},       {false, 0.0, {0.0}, 0},
        {false, 0.0, {1, 1, 1, 1}, 1},  {true, 1e-60, {0.0}, 0},
        {true, 0.0, {0.0}, 0},          {true, 0.0, {1, 1, 1, 1}, 1},
    };
    for (const Case& k : cases) {
        // F is a full matrix stored in one list, so one entry means one branch and four entries
        // mean two.
        const int n = k.F.size() == 1 ? 1 : 2;
        Data2 d;
        d.nvoltv = n;
        for (int b = 1; b <= n; ++b)
            d.branches.push_back({b, b, {1.0, 0, 0, 0, 0, 0, 0}});
        WorkFolder w;
        w.write("t-volt-data2.tmp", d.bytes());
        cntl c = limits();
        c.eps_zero = k.eps_zero;
        selka_test::Outcome o;
        if (k.transient) {
            w.write("t-voltr-matrix.tmp", matrix_bytes(k.F));
            w.write("t-voltr-vector.tmp", vector_bytes(std::vector<double>(n, 1.0)));
            Bytes voltp;
            // Previous currents and previous charges, each list behind its own count, all zero.
            voltp.i32(n).zeros(8 * n).i32(n).zeros(8 * n);
            w.write("t-voltp-solution.tmp", voltp.s);
            w.write("t-femr-solution.tmp", vector_bytes(std::vector<double>{0.0}));
            o = solve_r(w, c, 0);
        } else {
            // Converts the real entries to complex ones with imaginary part 0, so the harmonic
            // solver gets the same matrix.
            std::vector<cplx> F(k.F.begin(), k.F.end());
            w.write("t-voltc-matrix.tmp", matrix_bytes(F));
            w.write("t-voltc-vector.tmp", vector_bytes(std::vector<cplx>(n, {1, 0})));
            w.write("t-femc-solution.tmp", vector_bytes(std::vector<cplx>{{0, 0}}));
            o = solve_c(w, c, 0);
        }
        EXPECT_EQ(o.status, 1) << k.transient << " " << k.eps_zero;
        EXPECT_TRUE(has(o.log, "      Error. the full-matrix is singular.\n             at i = " +
                                   std::to_string(k.row) + ".\n"))
            << o.log;
    }
}

TEST(SolveVoltc, UnitSourceOfAnotherSizeStops)
{
    WorkFolder w;
    Data2 d;
    d.nvoltg = 1;
    d.grads = {{1, 1}};
    w.write("t-volt-data2.tmp", d.bytes());
    w.write("t-voltc-matrix.tmp", matrix_bytes(std::vector<cplx>{{1, 0}}));
    w.write("t-voltc-vector.tmp", vector_bytes(std::vector<cplx>{{0, 0}}));
    Bytes dv;
    dv.i32(1).zeros(32);
    w.write("t-voltc-femdv.tmp", dv.s);
    // The field has two unknowns, while the unit solution written next has one. Adding the two
    // would read past the end of the shorter one, so the sizes must be compared first.
    w.write("t-femc-solution.tmp", vector_bytes(std::vector<cplx>{{0, 0}, {0, 0}}));
    w.write("t-femc-solution-00001.tmp", vector_bytes(std::vector<cplx>{{0, 0}}, true));
    auto o = solve_c(w, limits(), 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(has(o.log, "      Error. in t-femc-solution-00001.tmp(r:ndim).\n"
                           "             ndim is different.\n"))
        << o.log;
}

// Backward Euler on R I + L dI/dt = V: the step's matrix and vector (what
// circmatr and circvecr write) are R + L/dt and V + (L/dt) I_prev.
TEST(SolveVoltr, RlStepAndChargeUpdate)
{
    // L/dt is 10, so the matrix is 12 and the vector 12 + 15 = 27. The current is 27/12 = 2.25 A
    // and the charge 0.25 + 2.25 * 0.01 = 0.2725.
    const double R = 2.0, L = 0.1, dt = 0.01, V = 12.0, Iprev = 1.5, q0 = 0.25;
    WorkFolder w;
    Data2 d = one_branch(V, R, L);
    w.write("t-volt-data2.tmp", d.bytes());
    w.write("t-voltr-matrix.tmp", matrix_bytes(std::vector<double>{R + L / dt}));
    w.write("t-voltr-vector.tmp", vector_bytes(std::vector<double>{V + L / dt * Iprev}));
    Bytes voltp;
    voltp.i32(1).f64(Iprev).i32(1).f64(q0);
    w.write("t-voltp-solution.tmp", voltp.s);
    w.write("t-femr-solution.tmp", vector_bytes(std::vector<double>{0.0}));
    cntl c = limits();
    c.delta_t = dt;
    auto o = solve_r(w, c, 0);
    ASSERT_EQ(o.status, 0) << o.log;
    const double I = (V + L / dt * Iprev) / (R + L / dt);
    const std::string sol = w.read("t-voltr-solution.tmp");
    // A count and the current, then a second count at byte 12 and the charge at byte 16.
    ASSERT_EQ(sol.size(), 4 + 8 + 4 + 8u);
    EXPECT_NEAR(selka_test::f64_at(sol, 4), I, 1e-12);
    EXPECT_EQ(selka_test::i32_at(sol, 12), 1);
    EXPECT_NEAR(selka_test::f64_at(sol, 16), q0 + I * dt, 1e-12);
    const std::string report = w.read("t-voltr-result.txt");
    // A circuit without diodes is linear and is solved once, so the report has no iteration lines.
    EXPECT_FALSE(has(report, "iter no. for diode"));
    EXPECT_TRUE(has(report, "\n\n    +++ novlt : current, charge +++ \n\n        1 : "));
    EXPECT_TRUE(has(o.log, "        renew charge(chg_vlt) ===\n"));
}

TEST(SolveVoltr, ZeroTimeStepKeepsTheCharges)
{
    WorkFolder w;
    w.write("t-volt-data2.tmp", one_branch(1.0, 1.0).bytes());
    w.write("t-voltr-matrix.tmp", matrix_bytes(std::vector<double>{1.0}));
    w.write("t-voltr-vector.tmp", vector_bytes(std::vector<double>{1.0}));
    Bytes voltp;
    // The old charge is not zero while the current is 1 A, so both a lost charge and an added step
    // would show in the result.
    voltp.i32(1).f64(0.0).i32(1).f64(0.75);
    w.write("t-voltp-solution.tmp", voltp.s);
    w.write("t-femr-solution.tmp", vector_bytes(std::vector<double>{0.0}));
    auto o = solve_r(w, limits(), 0);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(selka_test::f64_at(w.read("t-voltr-solution.tmp"), 16), 0.75);
}

namespace {

// A source of 5 V through 1 ohm and a diode whose table has a reverse
// segment of 1e6 ohm and forward segments to (0.9 V, 10 A).
struct DiodeCircuit {
    // 1 puts the diode in the branch's direction and -1 against it.
    int isign = 1;
    // Solves one step and hands back the report, with the branch current in y. A failed solve is
    // recorded as a test failure here, but the caller still goes on.
    std::string run(WorkFolder& w, double& y) const
    {
        Data2 d = one_branch(5.0, 1.0);
        d.maxtdat_diod = 6;
        d.itermax_diod = 100;
        // The tolerance is relative to the table's range of currents: (10 + 1e-5) * 1e-9 is about
        // 1e-8 A.
        d.eps_diod = 1e-9;
        d.diodes = {{1, 1, isign}};
        // Points are voltage and current. The slopes are 10 / 1e-5 = 1e6 ohm in reverse, then 0.8
        // ohm, then 0.1 / 9 = 1/90 ohm.
        d.tables = {{1, {{-10.0, -1e-5}, {0.0, 0.0}, {0.8, 1.0}, {0.9, 10.0}}}};
        w.write("t-volt-data2.tmp", d.bytes());
        // The matrix holds only the 1 ohm resistor. The diode's part depends on the current and
        // must be added during the iteration.
        w.write("t-voltr-matrix.tmp", matrix_bytes(std::vector<double>{1.0}));
        w.write("t-voltr-vector.tmp", vector_bytes(std::vector<double>{5.0}));
        Bytes voltp;
        voltp.i32(1).f64(0.0).i32(1).f64(0.0);
        w.write("t-voltp-solution.tmp", voltp.s);
        w.write("t-femr-solution.tmp", vector_bytes(std::vector<double>{0.0}));
        cntl c = limits();
        c.eps_zero = 1e-30;
        auto o = solve_r(w, c, 0);
        EXPECT_EQ(o.status, 0) << o.log;
        y = selka_test::f64_at(w.read("t-voltr-solution.tmp"), 4);
        return w.read("t-voltr-result.txt");
    }
};

// The last "eps" of the report.
double last_eps(const std::string& report)
{
    // The report has one entry per iteration, so the search runs from the end to get the final
    // one. Without any entry the result is -1, which no real deviation can be.
    const std::size_t at = report.rfind("eps = ");
    return at == std::string::npos ? -1.0 : std::atof(report.c_str() + at + 6);
}

} // namespace

// Forward: 5 = I + V_d(I) on the segment (0.8, 1)-(0.9, 10), V_d = 0.8 + (I-1)/90.
TEST(SolveVoltr, DiodeForwardCurrentLiesOnTheTable)
{
    WorkFolder w;
    double y = 0.0;
    const std::string report = DiodeCircuit{}.run(w, y);
    const double I = (4.2 + 1.0 / 90) / (1 + 1.0 / 90);
    EXPECT_NEAR(y, I, 1e-9);
    EXPECT_TRUE(has(report, "\n\n    === iter no. for diode === 1 \n")) << report;
    EXPECT_LE(last_eps(report), (10.0 + 1e-5) * 1e-9);
}

// Reversed, the diode sees -I: 5 = y + 1e6 y on its reverse segment.
TEST(SolveVoltr, ReversedDiodeBlocks)
{
    WorkFolder w;
    double y = 0.0;
    // The current is about 5e-6 A. The diode sees -5e-6 A, which lies between -1e-5 and 0 and so
    // on the reverse segment.
    const std::string report = DiodeCircuit{-1}.run(w, y);
    // Within the diode's tolerance on the current, (10 + 1e-5) * 1e-9.
    EXPECT_NEAR(y, 5.0 / (1 + 1e6), (10.0 + 1e-5) * 1e-9) << report;
    // Rules out the -1 that last_eps returns when the report has no entry, since that would pass
    // the upper bound below.
    EXPECT_GE(last_eps(report), 0.0);
    EXPECT_LE(last_eps(report), (10.0 + 1e-5) * 1e-9) << report;
}

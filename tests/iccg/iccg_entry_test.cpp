// The entries' argument checks, the order of their log lines, and a
// floating-point fault inside the parallel region.
#include <gtest/gtest.h>
#include <omp.h>

#include <functional>
#include <limits>

#include "iccg_fixture.hpp"

using namespace iccg_test;

namespace {

const double nan_v = std::numeric_limits<double>::quiet_NaN();
const double inf_v = std::numeric_limits<double>::infinity();

// A 3 x 2 grid gives 6 rows and 4 + 3 = 7 links, so nd is 6 and ns is 7. The row counts in lnd are
// 2, 2, 1, 1, 1, 0, and the index edits in the case table are chosen against them.
upper<double> small() { return to_upper(grid_matrix(3, 2, 1.0, 1.0), 6); }

// One row of the case table: mutate spoils a single argument of an otherwise solvable call, and
// code is the return value run_qln must then give.
struct check_case {
    const char* name;
    std::function<void(call<double>&)> mutate;
    int code;
    const char* text;  // a line the log must hold
};

} // namespace

TEST(IccgEntry, CheckTable)
{
    // The limits follow from nd = 6 and ns = 7: an lnd of 6 already reaches ND, a column of 7 lies
    // past the last one, and lnd[5] = 1 raises the sum to 8. In the last case lnd[0] is 2, so
    // lnt[2] is the first entry stored for the second row.
    const check_case cases[] = {
        {"EPS NaN", [](call<double>& c) { c.eps = nan_v; }, 20005, "E20005: EPS=NaN"},
        {"EPS 0", [](call<double>& c) { c.eps = 0.0; }, 20006, "E20006: EPS<=0.0"},
        {"MSTEP 0", [](call<double>& c) { c.mstep = 0; }, 20004, "E20004: MSTEP<=0"},
        {"AD NaN", [](call<double>& c) { c.m.ad[2] = nan_v; }, 20011, "AD == NaN || AD == INF"},
        {"ALU inf", [](call<double>& c) { c.m.alu[0] = inf_v; }, 20012, "ALU == NaN || ALU == INF"},
        {"B NaN", [](call<double>& c) { c.b[1] = nan_v; }, 20013, "B == NaN || B == INF"},
        {"P inf", [](call<double>& c) { c.p[1] = -inf_v; }, 20015, "P == NaN || P == INF"},
        {"X NaN, Lu0sw 5", [](call<double>& c) { c.x[0] = nan_v; c.lu0sw = 5; }, 20014, "X == NaN || X == INF"},
        {"X NaN, Lu0sw 3 uses X", [](call<double>& c) { c.x[0] = nan_v; c.lu0sw = 3; }, 20014, "X == NaN"},
        {"X NaN, Lu0sw 2 ignores X", [](call<double>& c) { c.x[0] = nan_v; c.lu0sw = 2; }, 0, "ganma="},
        {"LND too large", [](call<double>& c) { c.m.lnd[0] = 6; }, 20021, "LND < 0 || ND <= LND"},
        {"LNT above ND", [](call<double>& c) { c.m.lnt[0] = 7; }, 20022, "LNT < 1 || ND < LNT"},
        {"LND sum above NS", [](call<double>& c) { c.m.lnd[5] = 1; }, 20050,
         "NS differs from the sum total value of LND"},
        // Row 1's first entry moved to row 2's diagonal column: refused.
        {"column at the diagonal", [](call<double>& c) { c.m.lnt[c.m.lnd[0]] = 2; }, 20041,
         "Not above the diagonal A[2][2]"},
    };
    for (const auto& k : cases) {
        call<double> c(small());
        k.mutate(c);
        const auto x0 = c.x;
        // The library and its log are shared by the whole program; without a fresh mark a line
        // from an earlier case could satisfy the search.
        lib<double>().mark();
        EXPECT_EQ(c.run_qln(), k.code) << k.name;
        std::string log = lib<double>().log();
        EXPECT_NE(log.find(k.text), std::string::npos) << k.name << "\n" << log;
        // Refused calls only; the case that returns 0 skips this. The fixture starts nstp and abrs
        // at -1, so finding 0 shows that the entry wrote them even though it solved nothing.
        if (k.code >= 1000) {
            EXPECT_EQ(c.nstp, 0) << k.name;
            EXPECT_EQ(c.abrs, 0.0) << k.name;
            EXPECT_EQ(log.find("TIME   DURATION"), std::string::npos) << k.name;
        }
    }
    {   // X null and ND 0: both lines, the higher code.
        call<double> c(small());
        lib<double>().mark();
        // Called directly because run_qln passes x.data() and m.nd, which here have to be null and
        // 0.
        int code = lib<double>().qln(nullptr, &c.abrs, &c.nstp, c.m.ad.data(), c.m.alu.data(),
                                     c.b.data(), c.p.data(), c.m.lnt.data(), c.m.lnd.data(), 0,
                                     c.m.ns, 10, 1e-8, 0, 1, 0.0, 0);
        EXPECT_EQ(code, 20030);
        std::string log = lib<double>().log();
        EXPECT_NE(log.find("E20030: X=NULL"), std::string::npos);
        EXPECT_NE(log.find("E20002: ND<=0"), std::string::npos);
    }
    {   // Column 7 three times in one row: three duplicate lines.
        auto m = to_upper(grid_matrix(7, 1, 1.0, 1.0), 7);
        // The counts 3 + 5 * 1 + 0 match ns = 8 and each column is in range and above its
        // diagonal, so the repeated column is the one thing left to refuse.
        m.lnt = {7, 7, 7, 3, 4, 5, 6, 7};
        m.lnd = {3, 1, 1, 1, 1, 1, 0};
        m.alu.assign(8, -0.1);
        m.ns = 8;
        call<double> c(m);
        lib<double>().mark();
        EXPECT_EQ(c.run_qln(), 20040);
        std::string log = lib<double>().log();
        int n = 0;
        // The search resumes one character after each hit, so n counts the occurrences and not
        // just the presence of the text.
        for (auto at = log.find("Duplicate defined A[1][7]"); at != std::string::npos;
             at = log.find("Duplicate defined A[1][7]", at + 1))
            ++n;
        EXPECT_EQ(n, 3);
    }
    {   // zcgsolv: a zero diagonal entry among positive ones, and an
        // infinite part instead.
        auto m = to_upper<cplx>({cplx(2, 1), 1.0, 1.0, cplx(0, 0)}, 2);
        call<cplx> c(m);
        lib<cplx>().mark();
        EXPECT_EQ(c.run_qln(), 10000);
        EXPECT_NE(lib<cplx>().log().find("E10000: AD == 0"), std::string::npos);
        call<cplx> d(m);
        // d was built from the untouched m, so its only flaw is the infinite imaginary part.
        d.m.ad[1] = cplx(1.0, inf_v);
        EXPECT_EQ(d.run_qln(), 20011);
    }
}

TEST(IccgEntry, StageOrderOfTheLogLines)
{
    call<double> c(small());
    lib<double>().mark();
    ASSERT_EQ(c.run_orig(), 0);
    const std::string log = lib<double>().log();
    // The texts are matched character by character, spacing included. The status line is listed
    // twice because it must appear both before and after the solver's own lines.
    const char* order[] = {
        "(DCGSOLV    )       : <<< ORIGINAL TYPE CALL >>>",
        "<<ORX Dravik Solver>>  START TIME:",
        "    Matrix size  ND:6  NS:7",
        "    Paramaters   Mstep:1000  Eps:1.000000e-10  Lop1:0  Lu0sw:1  Ganma:0.000000e+00  Colnum:7",
        "NCALL:0001 DATE:",
        "Start watchdog timer : 999999(sec)",
        "Floting Point Status: ",
        " (DCGSOLV    )       : automatic ganma select",
        " (DCGSOLV    )       :     ganma= 0",
        " 1 ; ",
        " (DCGSOLV    )       : time=",
        "Floting Point Status: ",
        "TIME   DURATION:",
        "       USER TIME:",
    };
    std::size_t at = 0;
    for (const char* line : order) {
        auto next = log.find(line, at);
        // This has to stop the test: npos + 1 wraps to 0, and the next search would start again
        // from the top of the log.
        ASSERT_NE(next, std::string::npos) << "missing after position " << at << ": " << line << "\n" << log;
        // Moving past the previous hit enforces the order and keeps a repeated text from matching
        // the same place twice.
        at = next + 1;
    }
    // zcgsolv writes dcgsolv's tag in the driver's lines, its own in the entry's.
    call<cplx> z(to_upper<cplx>({cplx(2, 1), 1.0, 1.0, cplx(2, 1)}, 2));
    lib<cplx>().mark();
    ASSERT_EQ(z.run_orig(), 0);
    const std::string zlog = lib<cplx>().log();
    EXPECT_NE(zlog.find("(ZCGSOLV    )       : <<< ORIGINAL TYPE CALL >>>"), std::string::npos);
    EXPECT_NE(zlog.find(" (DCGSOLV    )       : time="), std::string::npos);
}

TEST(IccgEntry, OverflowInsideTheRegionTakesTheRecoveryPathWithTheArraysRestored)
{
    // B of 1e200: (P, P) overflows in the inner product, on every thread
    // count; the trap's path follows the region, AD/ALU/B come back
    // unscaled and the next call runs normally.
    for (int threads : {1, 4}) {
        omp_set_num_threads(threads);
        call<double> c(small());
        // The entries become 1e200 to 1.5e200; their squares, near 1e400, exceed the largest
        // double of about 1.8e308.
        for (auto& v : c.b) v *= 1e200;
        c.lop1 = 3;
        // Both copies are taken after B is scaled up, so they hold exactly what the caller passes
        // in.
        const auto m0 = c.m;
        const auto b0 = c.b;
        lib<double>().mark();
        EXPECT_EQ(c.run_orig(), 90104) << threads;
        std::string log = lib<double>().log();
        EXPECT_NE(log.find("Exception was detected"), std::string::npos) << log;
        for (int i = 0; i < c.m.nd; ++i) {
            EXPECT_NEAR(c.m.ad[i], m0.ad[i], 1e-14 * std::fabs(m0.ad[i]));
            // Compared as a ratio, since an absolute tolerance means nothing at 1e200.
            EXPECT_NEAR(c.b[i] / b0[i], 1.0, 1e-14);
        }
        // New arrays but the same loaded library, so a fault state left behind in it would show
        // here.
        call<double> again(small());
        EXPECT_EQ(again.run_orig(), 0);
    }
    // The thread setting outlives the test, so it is put back to one for whatever runs next in
    // this process.
    omp_set_num_threads(1);
}

// The entries' checks, the pending code between calls and the calls whose
// allocations fail.
#include <gtest/gtest.h>

#include "../mtsolvlib/failing_new.hpp"
#include "orxamgd_fixture.hpp"

using namespace amgd_test;

namespace {

// Sixteen unknowns on a 4 x 4 grid with 48 off-diagonal entries. The known solution is all ones,
// so B is each row's sum: a corner row has diagonal 6 and two couplings of -1, giving 4, and an
// inner row gives 0.
row_system small()
{
    row_system s = grid(4, 1, 1);
    s.xstar.assign(s.ad.size(), 1.0);
    // Reads xstar and would index past its end if it were still empty, so the solution is filled
    // in first.
    s.make_rhs();
    return s;
}

} // namespace

TEST(OrxamgdEntry, CheckTableGivesCodeAndText)
{
    struct bad {
        const char* text;
        int code;
        // Changes one input in place. The references are, in order, the system, ND, NS, EPS and
        // MSTEP.
        std::function<void(row_system&, int&, int&, double&, int&)> spoil;
    };
    // The indices fit the 4 x 4 grid. Row 1 couples to unknowns 2 and 5, so copying lnt[0] over
    // lnt[1] names column 2 twice, the A[1][2] of the message. An LNT of 17 is one past ND = 16,
    // and lowering NS to 47 leaves the LND sum at 48.
    const bad cases[] = {
        {"ND<=0", 20002, [](row_system&, int& nd, int&, double&, int&) { nd = 0; }},
        {"NS<=0", 20003, [](row_system&, int&, int& ns, double&, int&) { ns = 0; }},
        {"MSTEP<=0", 20004, [](row_system&, int&, int&, double&, int& m) { m = 0; }},
        {"EPS=NaN", 20005, [](row_system&, int&, int&, double& e, int&) { e = NAN; }},
        {"EPS<=0.0", 20006, [](row_system&, int&, int&, double& e, int&) { e = 0; }},
        {"AD == NaN || AD == INF", 20011,
         [](row_system& s, int&, int&, double&, int&) { s.ad[3] = INFINITY; }},
        {"AD == 0", 10000, [](row_system& s, int&, int&, double&, int&) { s.ad[3] = 0; }},
        {"ALU == NaN || ALU == INF", 20012,
         [](row_system& s, int&, int&, double&, int&) { s.alu[1] = NAN; }},
        {"B == NaN || B == INF", 20013,
         [](row_system& s, int&, int&, double&, int&) { s.b[0] = NAN; }},
        {"LNT < 1 || ND < LNT", 20022,
         [](row_system& s, int&, int&, double&, int&) { s.lnt[2] = 17; }},
        {"Duplicate defined A[1][2]", 20040,
         [](row_system& s, int&, int&, double&, int&) { s.lnt[1] = s.lnt[0]; }},
        {"NS differs from the sum total value of LND", 20050,
         [](row_system&, int&, int& ns, double&, int&) { --ns; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Built anew for each case, so one spoiled value can't trigger the check of the next.
        row_system s = small();
        // Sizes are read before the spoiling: the ND and NS cases change only the arguments, while
        // the arrays keep their full length.
        int nd = s.nd(), ns = s.ns(), mstep = 100;
        double eps = 1e-10;
        c.spoil(s, nd, ns, eps, mstep);
        std::vector<double> x(s.ad.size(), 0.0);
        // Non-zero on entry, so the zeros expected below must have been written by the call.
        double abrs = 5;
        int nstp = 5;
        lib().mark();
        const int code = lib().one(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(),
                                   s.lnt.data(), s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.25);
        EXPECT_EQ(code, c.code);
        EXPECT_NE(lib().log().find(c.text), std::string::npos) << lib().log();
        EXPECT_EQ(abrs, 0.0);
        EXPECT_EQ(nstp, 0);
    }
}

TEST(OrxamgdEntry, NullPointersAndVariableNumbers)
{
    row_system s = small();
    std::vector<double> x(s.ad.size(), 0.0);
    std::vector<int> lpv(s.ad.size(), 1), lpm(s.ad.size(), 1);
    double abrs = 0;
    int nstp = 0;
    lib().mark();
    int code = lib().two(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(),
                         s.lnt.data(), s.lnd.data(), nullptr, lpm.data(), s.nd(), s.ns(), 1, 100,
                         1e-10, 1, 1, 1, 0.25, 1.0);
    EXPECT_EQ(code, 20038);
    EXPECT_NE(lib().log().find("LPV=NULL"), std::string::npos);
    // With NV passed as 2 below, 3 is the first variable number out of range; the other unknowns
    // keep the valid number 1.
    lpv[2] = 3;
    lib().mark();
    code = lib().two(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(), s.lnt.data(),
                     s.lnd.data(), lpv.data(), lpm.data(), s.nd(), s.ns(), 2, 100, 1e-10, 1, 1, 1,
                     0.25, 1.0);
    EXPECT_EQ(code, 20023);
    EXPECT_NE(lib().log().find("LPV < 1 || NV < LPV"), std::string::npos);
}

TEST(OrxamgdEntry, NoUnknownsReportsTheSizesAndTheNextCallSolves)
{
    row_system s = small();
    std::vector<double> x(s.ad.size(), 0.0);
    double abrs = 0;
    int nstp = 0;
    lib().mark();
    int code = lib().one(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(),
                         s.lnt.data(), s.lnd.data(), 0, s.ns(), 100, 1e-10, 1, 1, 0.25);
    // Two size messages are logged, NV>ND as well as ND<=0, but the code returned is the one of
    // ND<=0.
    EXPECT_EQ(code, 20002);
    const std::string log = lib().log();
    EXPECT_NE(log.find("NV>ND"), std::string::npos);
    EXPECT_NE(log.find("ND<=0"), std::string::npos);
    EXPECT_NE(log.find("<<< VERSION 1 TYPE CALL >>>"), std::string::npos);
    // Same arrays with the right ND: an error code left pending by the call above would show up
    // here in place of this call's own.
    code = lib().one(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(), s.lnt.data(),
                     s.lnd.data(), s.nd(), s.ns(), 100, 1e-12, 1, 1, 0.25);
    EXPECT_EQ(code, 9000);   // 16 unknowns: the relaxation solver
    EXPECT_LE(max_error(x, s.xstar), 1e-9);
}

TEST(OrxamgdEntry, EveryFailedAllocationOfACallIsAnError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow of the pools makes 500 calls take half a minute";
#endif
    // 16 unknowns take the relaxation path, whose residual cutting makes a
    // work vector at every step; 529 the multigrid path (one step: the set-up
    // and a cycle with its coarsest solve; later steps repeat the cycle's
    // allocations). A failed allocation anywhere in a call is an error
    // (10000 or more), never a converged or an unconverged ending, unless
    // the call absorbed it and solved as without it.
    struct sweep_case {
        int n, mstep;
    };
    for (const sweep_case& c : {sweep_case{4, 100}, sweep_case{23, 1}}) {
        SCOPED_TRACE(c.n);
        row_system s = grid(c.n, 1, 1);
        s.xstar.assign(s.ad.size(), 1.0);
        s.make_rhs();
        // Allocated outside the lambda, so that a repeated call only refills it and the test's own
        // vector takes no part in the allocation count.
        std::vector<double> x(s.ad.size());
        auto call_once = [&] {
            // X goes in as the starting guess too, so it is zeroed to make the repeated calls
            // comparable.
            std::fill(x.begin(), x.end(), 0.0);
            double abrs = 0;
            int nstp = 0;
            return lib().one(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(),
                             s.lnt.data(), s.lnd.data(), s.nd(), s.ns(), c.mstep, 1e-12, 1, 1,
                             0.25);
        };
        // Need not be 0: the small system ends with a code such as 9000, and one step may not
        // converge. Codes below 10000 are not errors.
        const int clean = call_once();
        ASSERT_LT(clean, 10000);
        const std::vector<double> solved = x;
        // Counted over the second call, so allocations made only once, on first use, don't inflate
        // the number of positions tried.
        const long before = mtsolv_test::allocations_made();
        ASSERT_EQ(call_once(), clean);
        const long made = mtsolv_test::allocations_made() - before;
        // Guards against an empty test: if the counter missed the library's allocations, the loop
        // below would hardly run and still pass.
        ASSERT_GT(made, 50);
        for (long k = 0; k < made; ++k) {
            SCOPED_TRACE(k);
            // Armed after the trace message is built, so that the failure falls in the call and
            // not in the test's own bookkeeping.
            mtsolv_test::fail_allocation(k);
            int code = -1;
            try {
                // If this throws, code stays -1, which also fails the check for 10000 or more
                // below.
                code = call_once();
            } catch (...) {
                ADD_FAILURE() << "an exception left the library";
            }
            // Disarmed before the checks, whose messages may allocate as well.
            mtsolv_test::fail_allocation(-1);
            // Both must match exactly for the failure to count as absorbed; the usual code with a
            // different X is still a fault.
            if (code != clean || x != solved) {
                EXPECT_GE(code, 10000);
            }
        }
        // Nothing of a failed call stays behind.
        EXPECT_EQ(call_once(), clean);
        EXPECT_EQ(x, solved);
    }
}

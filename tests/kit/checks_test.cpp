// Solution checks of the ns22 form against the dense reference, and the
// small tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kit_checks.hpp"
#include "reference.hpp"

using namespace kit_test;

namespace {

// ||b - A x|| / ||b|| of the reference.
long double reference_check(const Sparse& m, const std::vector<lcplx>& x,
                            const std::vector<lcplx>& b)
{
    long double rr = 0.0L, bb = 0.0L;
    for (int i = 0; i < m.nd; ++i) {
        rr += std::norm(b[i] - row_times(m, i, x));
        bb += std::norm(b[i]);
    }
    // For a right-hand side of practically zero length the divisor becomes 1, and the result is
    // the plain residual norm.
    return std::sqrt(rr) / (std::sqrt(bb) < 1e-12L ? 1.0L : std::sqrt(bb));
}

// Converts the system to the tested precision, calls the check and returns its result widened
// again. On the way it makes sure that the routine left x and b as they were.
template <class T, class F>
lcplx run_check(const Sparse& m, const std::vector<lcplx>& x, const std::vector<lcplx>& b, F f)
{
    auto ad = to_vec<T>(m.ad), alu = to_vec<T>(m.alu), xv = to_vec<T>(x), bv = to_vec<T>(b);
    const auto b_before = bv, x_before = xv;
    int nd = m.nd, ns = static_cast<int>(m.alu.size());
    // A quotient of norms cannot be negative, so a routine that never writes its result is
    // noticed.
    T r = to<T>(-3.0L);
    f(&r, xv.data(), ad.data(), alu.data(), bv.data(), m.lnt22.data(), m.lnd22.data(), &nd, &ns);
    // Bit for bit: a NaN in x must come back as it went in.
    EXPECT_EQ(std::memcmp(bv.data(), b_before.data(), bv.size() * sizeof(T)), 0);
    EXPECT_EQ(std::memcmp(xv.data(), x_before.data(), xv.size() * sizeof(T)), 0);
    return from(r);
}

} // namespace

TEST(KitChecks, SolutionChecksEqualTheReferenceQuotient)
{
    for (bool zero_b : {false, true})
        for (int nd : {2, 65}) {
            // The trace number joins both cases: 65 is the larger system, 1065 the same size with
            // b set to zero.
            SCOPED_TRACE(nd + (zero_b ? 1000 : 0));
            Sparse m = make_sparse(nd, 101u + nd, false), mc = make_sparse(nd, 102u + nd, true);
            auto x = random_vector(nd, 12u, false), xc = random_vector(nd, 13u, true);
            auto b = random_vector(nd, 14u, false), bc = random_vector(nd, 15u, true);
            if (zero_b) {
                b.assign(b.size(), 0.0L);
                bc.assign(bc.size(), 0.0L);
            }
            const long double w = reference_check(m, x, b), wc = reference_check(mc, xc, bc);
            // The tolerances are relative to the reference value, 1e-5 in single and 1e-13 in
            // double precision.
            EXPECT_NEAR(run_check<float>(m, x, b, xchk_sns22).real(), w, 1e-5 * w);
            EXPECT_NEAR(run_check<double>(m, x, b, xchk_dns22).real(), w, 1e-13 * w);
            const lcplx c1 = run_check<cplx>(mc, xc, bc, xchk_cns22);
            EXPECT_NEAR(c1.real(), wc, 1e-13 * wc);
            // The complex check still returns a real quotient, so its imaginary part has to be
            // exactly zero.
            EXPECT_EQ(c1.imag(), 0.0L);
            EXPECT_EQ(run_check<cplx>(mc, xc, bc, xchk_cns22), c1) << "a second call differs";
        }
}

TEST(KitChecks, SingleCheckReturnsNaNForANaNSolution)
{
    Sparse m = make_sparse(5, 3u, false);
    auto x = random_vector(5, 4u, false), b = random_vector(5, 5u, false);
    x[2] = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(static_cast<double>(run_check<float>(m, x, b, xchk_sns22).real())));
}

TEST(KitChecks, DecompaSplitsTheTridiagonalPartFromTheRest)
{
    // Rows: 1: (1,1)=4 (1,2)=-1 (1,3)=7; 2: (2,1)=-2 (2,2)=5 (2,3)=-3; 3: (3,3)=6 (3,1)=8.
    std::vector<float> a{4, -1, 7, -2, 5, -3, 6, 8};
    // Three entries belong to row 1, three to row 2 and two to row 3; rows and lnt give the
    // 1-based row and column of each value, so the third one, 7, sits at (1,3).
    std::vector<int> lnd{3, 3, 2}, rows{1, 1, 1, 2, 2, 2, 3, 3}, lnt{1, 2, 3, 1, 2, 3, 3, 1};
    // Filled with 9 so that zeros in the result must have been written by the routine.
    std::vector<float> tri(12, 9.0f), remval(8, 0.0f);
    std::vector<int> nrem(3, 9), remcol(8, 0);
    int md = 4, nd = 3, unused = 0, ms = 0, ns = 8, total = -1;
    testing::internal::CaptureStdout();
    decompa_sns(nrem.data(), remcol.data(), tri.data(), remval.data(), a.data(), lnd.data(),
                rows.data(), lnt.data(), &unused, &md, &nd, &ms, &ns, &total);
    const std::string out = testing::internal::GetCapturedStdout();
    // Each row takes three places: left neighbour, diagonal, right neighbour. Row 1 has no left
    // neighbour and gives 0, 4, -1; row 3 has neither and gives 0, 6, 0. The fourth row exists
    // only because md is 4, and it is cleared too.
    EXPECT_EQ(tri, (std::vector<float>{0, 4, -1, -2, 5, -3, 0, 6, 0, 0, 0, 0}));
    // Entries outside the three diagonals per row: 7 in row 1, none in row 2, 8 in row 3. They are
    // packed in row order, with their columns 3 and 1 in remcol.
    EXPECT_EQ(nrem, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(remval[0], 7.0f);
    EXPECT_EQ(remcol[0], 3);
    EXPECT_EQ(remval[1], 8.0f);
    EXPECT_EQ(remcol[1], 1);
    EXPECT_EQ(out, " decompa start\n ns2=           2\n decompa end\n");
}

TEST(KitChecks, Interp11FillsAStraightLineBetweenTheEnds)
{
    std::vector<float> v{1, 0, 0, 7, 5};
    // The positions count from 1, so the ends are v[0] = 1 and v[3] = 7; the fifth value lies
    // outside and must stay.
    int i0 = 1, i1 = 4;
    interp11_sns(v.data(), &i0, &i1);
    const float w = 1.0f / 3.0f;
    // The two inner values are 9/3 = 3 and 15/3 = 5. They are written as a product with w so that
    // the exact comparison meets the same rounding.
    EXPECT_EQ(v, (std::vector<float>{1, w * (7 + 2), w * (14 + 1), 7, 5}));
    // Neighbouring ends have nothing between them, so both values stay as they are.
    int j0 = 4, j1 = 5;
    interp11_sns(v.data(), &j0, &j1);
    EXPECT_EQ(v[3], 7.0f);
    EXPECT_EQ(v[4], 5.0f);
}

TEST(KitChecks, MemoryProbeStopsAtTheFirstFailureOfEachStepAndAtTheCap)
{
    // Stands in for a trial allocation that succeeds up to a limit, so the search is tested
    // without taking memory.
    auto up_to = [](std::int64_t limit) {
        return [limit](std::int64_t words) { return words <= limit; };
    };
    // The answer is a multiple of 250000: 245 steps make 61250000, and one more would pass the
    // limit of 61300000. A limit of 100000 is below the first step and gives 0.
    EXPECT_EQ(selka::kit::probe_words(INT32_MAX, up_to(61300000)), 61250000);
    EXPECT_EQ(selka::kit::probe_words(INT32_MAX, up_to(100000)), 0);
    // Every trial succeeds (overcommit): the cap decides, with no overflow.
    const int capped = selka::kit::probe_words(INT32_MAX, up_to(INT64_MAX));
    // 8589 steps of 250000; the next would be 2147500000, above INT32_MAX at 2147483647.
    EXPECT_EQ(capped, 2147250000);
    EXPECT_EQ(capped % 250000, 0);
    // The cap is inclusive: when it is itself a multiple of the step, it is reached exactly.
    EXPECT_EQ(selka::kit::probe_words(1000000, up_to(INT64_MAX)), 1000000);
}

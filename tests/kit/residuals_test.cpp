// Residual kernels against b - A x and ||b - A x|| / BNORM of the dense
// reference, and their NaN rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "grid_reference.hpp"
#include "kit_residuals.hpp"
#include "ns22_kernels.hpp"
#include "reference.hpp"

using namespace kit_test;

namespace {

struct ResidualOutcome {
    // Everything is widened to long double complex, real members included, so one comparison
    // serves all precisions. r comes from the kernel, want from the reference, both in the same
    // point order.
    std::vector<lcplx> r, want;
    lcplx rnorm, want_norm;
};

// A divisor other than 1, so a kernel that forgot to divide the norm by BNORM would be noticed.
const long double kBnorm = 2.5L;

// The reference residual of the sparse fixture: rows of the matrix times x.
ResidualOutcome sparse_reference(const Sparse& m, const std::vector<lcplx>& x,
                                 const std::vector<lcplx>& b)
{
    ResidualOutcome o;
    long double s = 0.0L;
    for (int i = 0; i < m.nd; ++i) {
        lcplx r = b[i] - row_times(m, i, x);
        o.want.push_back(r);
        // std::norm is the squared magnitude, 25 for 3 + 4i, so the root is taken once, after the
        // sum.
        s += std::norm(r);
    }
    o.want_norm = std::sqrt(s) / kBnorm;
    return o;
}

// Runs one sparse member; `nan` puts a NaN into x(1).
template <class V, class M, class N>
using SparseCall = std::function<void(V* r, N* rnorm, const V* x, const Sparse& m, const V* b,
                                      const N* bnorm)>;

// V is the type of the vectors, M of the matrix and N of the norm. They are separate because one
// member mixes double vectors with a single-precision norm.
template <class V, class M, class N>
ResidualOutcome sparse_residual(int nd, bool cx, bool nan, SparseCall<V, M, N> call)
{
    Sparse m = make_sparse(nd, 71u + nd, cx);
    auto x = random_vector(nd, 9u, cx), b = random_vector(nd, 10u, cx);
    // The NaN goes in before the reference and the conversion, so it reaches the kernel through
    // xv.
    if (nan)
        x[0] = std::numeric_limits<long double>::quiet_NaN();
    ResidualOutcome o = sparse_reference(m, x, b);
    auto xv = to_vec<V>(x), bv = to_vec<V>(b);
    // r starts as a copy of b because the kernels behind ns_call and ns22_call receive the
    // right-hand side only through r and turn it into the residual in place.
    std::vector<V> r = bv;
    // A norm cannot be negative, so -7 left in place would reveal a kernel that never wrote its
    // result.
    N rnorm = to<N>(-7.0L), bnorm = to<N>(kBnorm);
    call(r.data(), &rnorm, xv.data(), m, bv.data(), &bnorm);
    for (auto v : r)
        o.r.push_back(from(v));
    o.rnorm = from(rnorm);
    return o;
}

template <class V, class N>
auto ns_call(void (*k)(V*, N*, const V*, const V*, const N*, const int*, const int*, const int*,
                       const int*, const int*, const int*))
{
    // The b argument stays unnamed because this kernel signature has no place for it.
    return SparseCall<V, V, N>([k](V* r, N* rn, const V* x, const Sparse& m, const V*, const N* bn) {
        auto a = to_vec<V>(m.a);
        int nd = m.nd, md = nd, ms = 0, ns = 0;
        k(r, rn, x, a.data(), bn, &md, &nd, &ms, &ns, m.lnd.data(), m.lnt.data());
    });
}

template <class V, class M, class N>
auto ns22_call(void (*k)(V*, N*, const V*, const M*, const M*, const N*, const int*, const int*,
                         const int*, const int*, const int*, const int*))
{
    // Same arrangement for the split form, with b again arriving in r; the diagonal and the
    // remaining entries are converted to the matrix type M, which may differ from V.
    return SparseCall<V, M, N>([k](V* r, N* rn, const V* x, const Sparse& m, const V*, const N* bn) {
        auto ad = to_vec<M>(m.ad), alu = to_vec<M>(m.alu);
        int nd = m.nd, md = 0, ms = 0, ns = 0;
        k(r, rn, x, ad.data(), alu.data(), bn, &md, &nd, &ms, &ns, m.lnd22.data(), m.lnt22.data());
    });
}

SparseCall<float, float, float> mkres2_call()
{
    return [](float* r, float* rn, const float* x, const Sparse& m, const float* b, const float* bn) {
        auto a = to_vec<float>(m.a);
        // md is larger than nd while the vectors have only nd elements, so a row loop running to
        // md would leave them.
        int nd = m.nd, md = nd + 5, ms = 0, ns = 0;
        mkres2_sns(r, rn, x, a.data(), b, bn, &md, &nd, &ms, &ns, m.lnd.data(), m.lnt.data());
    };
}

// The grid members on an active box smaller than the arrays.
ResidualOutcome grid_residual(int ni, bool form2, bool nan)
{
    // The declared box is one larger than the active one in each direction: for ni = 2 it is 3 x 4
    // x 3 around 2 x 3 x 2 active points.
    Grid g = make_grid(ni + 1, 4, 3, ni, 3, 2, 81u + ni, false);
    if (nan) {
        g.x[0] = std::numeric_limits<float>::quiet_NaN();
        // The two kernels read different copies of x, g.x and the one in g.xb with its own
        // indexing, so the NaN is put into both.
        g.xb[g.bat(1, 1, 1)] = g.x[0];
    }
    std::mt19937 rng(5u);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // The marker 99 lets the test see whether points outside the active box were written.
    std::vector<float> b(g.cells()), r(g.cells(), 99.0f);
    for (auto& v : b)
        v = u(rng);
    float rnorm = -7.0f, bnorm = static_cast<float>(kBnorm);
    // Both kernels have the same signature; only the x array passed to them differs with the form.
    auto kernel = form2 ? mkres_sst2 : mkres_sst1;
    kernel(r.data(), &rnorm, form2 ? g.xb.data() : g.x.data(), g.c[0].data(), g.c[1].data(),
           g.c[2].data(), g.c[3].data(), g.c[4].data(), g.c[5].data(), g.c[6].data(), &bnorm,
           b.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj, &g.nk);
    ResidualOutcome o;
    long double s = 0.0L;
    for (int k = 1; k <= g.nk; ++k)
        for (int j = 1; j <= g.nj; ++j)
            for (int i = 1; i <= g.ni; ++i) {
                long double w = b[g.at(i, j, k)] - grid_row(g, i, j, k, form2);
                o.want.push_back(w);
                // Only active points are collected, in the same order as the reference, so the
                // vectors can be compared element by element.
                o.r.push_back(r[g.at(i, j, k)]);
                s += w * w;
            }
    EXPECT_EQ(r[g.at(g.mdi, 1, 1)], 99.0f) << "a point outside the active box was written";
    o.rnorm = rnorm;
    o.want_norm = std::sqrt(s) / kBnorm;
    return o;
}

struct ResidualCase {
    // run takes the problem size and whether to plant a NaN, which hides the differences in type
    // and storage from the tests.
    std::string name;
    double tol;
    std::function<ResidualOutcome(int, bool)> run;
};

// Tolerances for single and double precision, some orders above their rounding units of about 1e-7
// and 1e-16. A member with any single-precision part uses the looser one.
const double kS = 1e-5, kD = 1e-13;

std::vector<ResidualCase> residual_cases()
{
    return {
        {"mkres_sns", kS, [](int n, bool nan) { return sparse_residual<float, float, float>(n, false, nan, ns_call(mkres_sns)); }},
        {"mkres_dns", kD, [](int n, bool nan) { return sparse_residual<double, double, double>(n, false, nan, ns_call(mkres_dns)); }},
        {"mkres2_sns", kS, [](int n, bool nan) { return sparse_residual<float, float, float>(n, false, nan, mkres2_call()); }},
        {"mkres_sns22", kS, [](int n, bool nan) { return sparse_residual<float, float, float>(n, false, nan, ns22_call<float, float, float>(mkres_sns22)); }},
        {"mkres_dns22", kD, [](int n, bool nan) { return sparse_residual<double, double, double>(n, false, nan, ns22_call<double, double, double>(mkres_dns22)); }},
        // ds: the vectors are double, the norm single.
        {"mkres_dsns22", kS, [](int n, bool nan) { return sparse_residual<double, float, float>(n, false, nan, ns22_call<double, float, float>(mkres_dsns22)); }},
        {"mkres_cns22", kD, [](int n, bool nan) { return sparse_residual<cplx, cplx, cplx>(n, true, nan, ns22_call<cplx, cplx, cplx>(mkres_cns22)); }},
        {"mkres_sst1", kS, [](int n, bool nan) { return grid_residual(n, false, nan); }},
        {"mkres_sst2", kS, [](int n, bool nan) { return grid_residual(n, true, nan); }},
    };
}

} // namespace

TEST(KitResiduals, EveryMemberMatchesTheDenseReference)
{
    for (const ResidualCase& c : residual_cases())
        for (int n : {2, 65}) {
            SCOPED_TRACE(c.name + " n=" + std::to_string(n));
            ResidualOutcome o = c.run(n, false);
            // This has to be an ASSERT: the loop below indexes both vectors by the size of the
            // first.
            ASSERT_EQ(o.r.size(), o.want.size());
            // Starting the scale at 1 makes the check absolute for small residuals and relative to
            // the largest one otherwise.
            long double scale = 1.0L, err = 0.0L;
            for (std::size_t i = 0; i < o.r.size(); ++i) {
                scale = std::max(scale, std::abs(o.want[i]));
                err = std::max(err, std::abs(o.r[i] - o.want[i]));
            }
            EXPECT_LE(static_cast<double>(err / scale), c.tol);
            EXPECT_LE(static_cast<double>(std::abs(o.rnorm - o.want_norm) / o.want_norm.real()), c.tol);
            // For the complex member the norm has a complex type too, and its imaginary part must
            // be exactly zero.
            EXPECT_EQ(static_cast<double>(o.rnorm.imag()), 0.0);
        }
}

TEST(KitResiduals, ANaNReachingTheResidualGivesANaNNormInEveryMember)
{
    // mkres_dsns22 included: a stale norm would pass a failed solve.
    for (const ResidualCase& c : residual_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::isnan(static_cast<double>(c.run(7, true).rnorm.real())));
    }
}

TEST(KitResiduals, NoRowsLeaveResidualAloneAndNormZero)
{
    // With nd = 0 no element should be read, so single variables can stand for the arrays. The
    // norm must still be written: -1 has to become 0, while r keeps its 5.
    int nd = 0, md = 0, ms = 0, ns = 0;
    float r = 5.0f, rnorm = -1.0f, bnorm = 2.0f, x = 1.0f, ad = 1.0f, alu = 1.0f;
    int lnd = 0, lnt = 1;
    mkres_sns22(&r, &rnorm, &x, &ad, &alu, &bnorm, &md, &nd, &ms, &ns, &lnd, &lnt);
    EXPECT_EQ(r, 5.0f);
    EXPECT_EQ(rnorm, 0.0f);
}

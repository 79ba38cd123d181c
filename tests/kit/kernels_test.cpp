// Products and residuals of every form and precision against the
// long-double dense reference.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "grid_reference.hpp"
#include "kit_products.hpp"
#include "kit_residuals.hpp"
#include "ns22_kernels.hpp"
#include "reference.hpp"

using namespace kit_test;

namespace {

// Runs sparse and grid matrix-vector kernels on small random problems and compares their results,
// entry by entry, with a long-double product of the same matrix. A runner helper builds matrix and
// vector, fills the output with kSentinel, calls the kernel and returns an Outcome with both
// results and a flag for the entries outside them. kernel_cases() binds runner, kernel and
// tolerance into one table, which the first test walks at two sizes. The input values start out as
// floats, so converting them to a kernel's precision adds no error of its own.
constexpr float kSentinel = 99.0f;

// What one kernel call gave and what the reference says, plus whether the
// entries it must not write kept their sentinel.
struct Outcome {
    // Paired by index: got[i] and want[i] belong to the same row or grid point. Both are widened
    // to long-double complex so that one comparison loop serves every precision.
    std::vector<lcplx> got, want;
    // Entries that a kernel has to clear to zero count here too, not only those that must stay 99.
    bool untouched = true;
};

// The comparison is exact, which works because 99 is representable in float and double. A `from`
// at the end of v gives true, so callers allocate at least one entry beyond the output to have
// something to check.
template <class T>
bool all_sentinel(const std::vector<T>& v, std::size_t from)
{
    for (std::size_t i = from; i < v.size(); ++i)
        if (v[i] != T(kSentinel))
            return false;
    return true;
}

// y = A x of the ns form; MD = ND + 3 entries are cleared.
template <class T, class F>
Outcome ns_product(int nd, F kernel)
{
    // Seeding from nd gives each size its own repeatable matrix.
    Sparse m = make_sparse(nd, 11u + nd, false);
    auto x = random_vector(nd, 5u, false);
    auto a = to_vec<T>(m.a), xv = to_vec<T>(x);
    int md = nd + 3, ms = 0, ns = 0;
    // For nd = 2, md is 5 and y has 7 entries: 0-1 take the product, 2-4 must become zero, 5-6
    // must stay 99.
    std::vector<T> y(static_cast<std::size_t>(md) + 2, T(kSentinel));
    kernel(y.data(), xv.data(), a.data(), &md, &nd, &ms, &ns, m.lnd.data(), m.lnt.data());
    Outcome o;
    for (int i = 0; i < nd; ++i) {
        o.got.push_back(from(y[i]));
        // The reference sums the dense copy of the row and never reads LND or LNT, so it cannot
        // share an indexing mistake with the kernel.
        o.want.push_back(row_times(m, i, x));
    }
    for (int i = nd; i < md; ++i)
        o.untouched = o.untouched && y[i] == T(0);
    o.untouched = o.untouched && all_sentinel(y, static_cast<std::size_t>(md));
    return o;
}

// y = A x of the ns22 form in matrix precision M and vector precision V.
template <class M, class V, class F>
Outcome ns22_product(int nd, bool cx, F kernel)
{
    Sparse m = make_sparse(nd, 21u + nd, cx);
    auto x = random_vector(nd, 6u, cx);
    // With M = float and V = double the matrix is stored short, yet the double tolerance still
    // applies, because the values were floats already.
    auto ad = to_vec<M>(m.ad), alu = to_vec<M>(m.alu);
    auto xv = to_vec<V>(x);
    int md = nd + 4, ms = 0, ns = 0;
    // MD is nd + 4, but y has room for only nd + 1 entries: unlike in ns_product, nothing past ND
    // may be cleared.
    std::vector<V> y(static_cast<std::size_t>(nd) + 1, V(kSentinel));
    kernel(y.data(), xv.data(), ad.data(), alu.data(), &md, &nd, &ms, &ns, m.lnd22.data(),
           m.lnt22.data());
    Outcome o;
    for (int i = 0; i < nd; ++i) {
        o.got.push_back(from(y[i]));
        o.want.push_back(row_times(m, i, x));
    }
    o.untouched = all_sentinel(y, static_cast<std::size_t>(nd));
    return o;
}

// Rows 1, 1 + NSTR, ... into Y(1), Y(2), ...; NY two past what they reach.
template <class T, class F>
Outcome sampled(int nd, int nstr, bool ns22, F kernel)
{
    Sparse m = make_sparse(nd, 31u + nd, false);
    auto x = random_vector(nd, 7u, false);
    auto xv = to_vec<T>(x);
    // For nd = 65 and nstr = 3 the rows 1, 4, ..., 64 are reached, 64 / 3 + 1 = 22 of them, so ny
    // = 24 and y has 25 entries.
    int ny = (nd - 1) / nstr + 1 + 2;
    std::vector<T> y(static_cast<std::size_t>(ny) + 1, T(kSentinel));
    kernel(y.data(), xv.data(), m, ny, nstr);
    Outcome o;
    for (int r = 0, out = 0; r < nd; r += nstr, ++out) {
        o.got.push_back(from(y[out]));
        o.want.push_back(row_times(m, r, x));
    }
    const int reached = (nd - 1) / nstr + 1;
    // The two entries between the reached rows and NY must come back as zero; the one after NY
    // must keep its 99.
    for (int k = reached; k < ny; ++k)
        o.untouched = o.untouched && y[k] == T(0);
    o.untouched = o.untouched && all_sentinel(y, static_cast<std::size_t>(ny));
    (void)ns22;
    return o;
}

// A random strictly increasing row list that holds the last row.
std::vector<int> row_list(int nd)
{
    std::mt19937 rng(91u + nd);
    std::vector<int> idx;
    for (int i = 1; i < nd; ++i)
        if (rng() % 3 != 0)
            idx.push_back(i);
    // Appended unconditionally, so the list is never empty: nd = 2 gives {1, 2} or {2}.
    idx.push_back(nd);
    return idx;
}

// Product of chosen rows only: Y(k) takes the row named by the k-th list entry, packed without
// gaps, and the entry after the last one must keep its sentinel.
template <class T, class F>
Outcome listed(int nd, F kernel)
{
    Sparse m = make_sparse(nd, 41u + nd, false);
    auto x = random_vector(nd, 8u, false);
    auto ad = to_vec<T>(m.ad), alu = to_vec<T>(m.alu), xv = to_vec<T>(x);
    std::vector<int> idx = row_list(nd);
    int nc = static_cast<int>(idx.size());
    std::vector<T> y(static_cast<std::size_t>(nc) + 1, T(kSentinel));
    kernel(y.data(), xv.data(), ad.data(), alu.data(), &nd, &nd, &nc, idx.data(), m.lnd22.data(),
           m.lnt22.data());
    Outcome o;
    for (int k = 0; k < nc; ++k) {
        o.got.push_back(from(y[k]));
        // The list is 1-based as the kernel expects, while row_times counts rows from 0.
        o.want.push_back(row_times(m, idx[k] - 1, x));
    }
    o.untouched = all_sentinel(y, static_cast<std::size_t>(nc));
    return o;
}

// A grid with the active box smaller than the arrays: points outside it keep
// their sentinel.
Outcome grid_product(int ni, bool form2, bool border)
{
    // The arrays are two points longer than the active box in i and one in j and k. Form 2
    // therefore reads nonzero array points just past the box even when the outer border is zero;
    // form 1 must drop them.
    Grid g = make_grid(ni + 2, 4, 3, ni, 3, 2, 51u + ni, border);
    std::vector<float> y(g.cells(), kSentinel);
    const float* xin = form2 ? g.xb.data() : g.x.data();
    auto kernel = form2 ? adot4_sst2 : adot4_sst12;
    kernel(y.data(), xin, g.c[0].data(), g.c[1].data(), g.c[2].data(), g.c[3].data(),
           g.c[4].data(), g.c[5].data(), g.c[6].data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj,
           &g.nk);
    Outcome o;
    for (int k = 1; k <= g.mdk; ++k)
        for (int j = 1; j <= g.mdj; ++j)
            for (int i = 1; i <= g.mdi; ++i) {
                const bool in = i <= g.ni && j <= g.nj && k <= g.nk;
                if (in) {
                    o.got.push_back(y[g.at(i, j, k)]);
                    o.want.push_back(grid_row(g, i, j, k, form2));
                } else if (y[g.at(i, j, k)] != kSentinel) {
                    o.untouched = false;
                }
            }
    return o;
}

// Every SI-th, SJ-th, SK-th fine point; Y is dimensioned exactly M1 x M2 x M3.
Outcome strided(int ni)
{
    Grid g = make_grid(ni + 1, 5, 4, ni, 5, 3, 61u + ni, false);
    int si = 2, sj = 2, sk = 1;
    // Rounded-up extents: ni = 65 with si = 2 gives m1 = 33, and ni = 2 gives m1 = 1; nj = 5 gives
    // m2 = 3.
    int m1 = (ni - 1) / si + 1, m2 = (g.nj - 1) / sj + 1, m3 = g.nk;
    std::vector<float> y(static_cast<std::size_t>(m1) * m2 * m3 + 1, kSentinel);
    adot42_sst(y.data(), g.x.data(), g.c[0].data(), g.c[1].data(), g.c[2].data(), g.c[3].data(),
               g.c[4].data(), g.c[5].data(), g.c[6].data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj,
               &g.nk, &si, &sj, &sk, &m1, &m2, &m3);
    Outcome o;
    for (int k = 1; k <= m3; ++k)
        for (int j = 1; j <= m2; ++j)
            for (int i = 1; i <= m1; ++i) {
                o.got.push_back(y[static_cast<std::size_t>(i - 1) + m1 * ((j - 1) + m2 * (k - 1))]);
                // Only the rows are sampled. Coarse i = 3 is fine point 5, and its neighbours are
                // still the fine points 4 and 6.
                o.want.push_back(grid_row(g, 1 + (i - 1) * si, 1 + (j - 1) * sj, 1 + (k - 1) * sk, false));
            }
    o.untouched = y.back() == kSentinel;
    return o;
}

struct KernelCase {
    std::string name;
    // Largest allowed error, relative to the largest reference entry or to 1 if that is greater.
    double tol;
    std::function<Outcome(int)> run;
};

// Adapts a kernel to the call that sampled() makes: converts the matrix to T and supplies the size
// arguments. MD, MS and NS go in as 0; the output length comes from NY.
template <class T>
auto ns2_call(void (*k)(T*, const T*, const T*, const int*, const int*, const int*, const int*,
                        const int*, const int*, const int*, const int*))
{
    return [k](T* y, const T* x, const Sparse& m, int ny, int nstr) {
        auto a = to_vec<T>(m.a);
        int nd = m.nd, md = 0, ms = 0, ns = 0;
        k(y, x, a.data(), &md, &nd, &ms, &ns, &ny, &nstr, m.lnd.data(), m.lnt.data());
    };
}

// As ns2_call, for the layout that keeps the diagonal apart from the off-diagonal entries.
template <class T>
auto ns222_call(void (*k)(T*, const T*, const T*, const T*, const int*, const int*, const int*,
                          const int*, const int*, const int*, const int*, const int*))
{
    return [k](T* y, const T* x, const Sparse& m, int ny, int nstr) {
        auto ad = to_vec<T>(m.ad), alu = to_vec<T>(m.alu);
        int nd = m.nd, md = 0, ms = 0, ns = 0;
        k(y, x, ad.data(), alu.data(), &md, &nd, &ms, &ns, &ny, &nstr, m.lnd22.data(),
          m.lnt22.data());
    };
}

// About 84 float and 450 double machine epsilons, which leaves room for the rounding of a row's
// sum.
const double kS = 1e-5, kD = 1e-13;

// The /1 and /3 in a name give the row stride; the names appear in the failure trace.
std::vector<KernelCase> kernel_cases()
{
    return {
        {"adot4_sns", kS, [](int n) { return ns_product<float>(n, adot4_sns); }},
        {"adot4_dns", kD, [](int n) { return ns_product<double>(n, adot4_dns); }},
        {"adot4_sns22", kS, [](int n) { return ns22_product<float, float>(n, false, adot4_sns22); }},
        {"adot4_dns22", kD, [](int n) { return ns22_product<double, double>(n, false, adot4_dns22); }},
        {"adot4_dsns22", kD, [](int n) { return ns22_product<float, double>(n, false, adot4_dsns22); }},
        {"adot4_cns22", kD, [](int n) { return ns22_product<cplx, cplx>(n, true, adot4_cns22); }},
        {"adot_sns2/1", kS, [](int n) { return sampled<float>(n, 1, false, ns2_call<float>(adot_sns2)); }},
        {"adot_sns2/3", kS, [](int n) { return sampled<float>(n, 3, false, ns2_call<float>(adot_sns2)); }},
        {"adot_dns2/1", kD, [](int n) { return sampled<double>(n, 1, false, ns2_call<double>(adot_dns2)); }},
        {"adot_dns2/3", kD, [](int n) { return sampled<double>(n, 3, false, ns2_call<double>(adot_dns2)); }},
        {"adot_sns222/1", kS, [](int n) { return sampled<float>(n, 1, true, ns222_call<float>(adot_sns222)); }},
        {"adot_sns222/3", kS, [](int n) { return sampled<float>(n, 3, true, ns222_call<float>(adot_sns222)); }},
        {"adot_dns222/3", kD, [](int n) { return sampled<double>(n, 3, true, ns222_call<double>(adot_dns222)); }},
        {"adot_sns223", kS, [](int n) { return listed<float>(n, adot_sns223); }},
        {"adot_dns223", kD, [](int n) { return listed<double>(n, adot_dns223); }},
        {"adot4_sst12", kS, [](int n) { return grid_product(n, false, false); }},
        {"adot4_sst2 zero border", kS, [](int n) { return grid_product(n, true, false); }},
        {"adot4_sst2 border", kS, [](int n) { return grid_product(n, true, true); }},
        {"adot42_sst", kS, [](int n) { return strided(n); }},
    };
}

} // namespace

TEST(KitKernels, EveryFormAndPrecisionMatchesTheDenseReference)
{
    // At n = 65 the matrices include rows with only a diagonal and, in the ns form, rows with no
    // entries at all (0-based 7, 17, ...); n = 2 has neither.
    for (const KernelCase& c : kernel_cases())
        for (int n : {2, 65}) {
            SCOPED_TRACE(c.name + " n=" + std::to_string(n));
            Outcome o = c.run(n);
            // Fatal on purpose of the loop below, which indexes both vectors with one i; a
            // mismatch ends the whole test, not just this case.
            ASSERT_EQ(o.got.size(), o.want.size());
            ASSERT_FALSE(o.got.empty());
            long double scale = 1.0L, err = 0.0L;
            for (std::size_t i = 0; i < o.got.size(); ++i) {
                // Starting from 1 keeps the quotient defined when the reference is all zero. If
                // the largest entry is 4, a kS case may be off by 4e-5.
                scale = std::max(scale, std::abs(o.want[i]));
                err = std::max(err, std::abs(o.got[i] - o.want[i]));
            }
            EXPECT_LE(static_cast<double>(err / scale), c.tol);
            EXPECT_TRUE(o.untouched) << "an entry outside the output was written";
        }
}

// Covers the degenerate extents that the table does not reach. In the first grid each point keeps
// its diagonal and three neighbours; the other three coefficients must be ignored.
TEST(KitKernels, SmallestGridComputesCornersOnlyAndStridedAcceptsExtentOne)
{
    // 2 x 2 x 2: every point is a corner with four terms.
    Grid g = make_grid(2, 2, 2, 2, 2, 2, 3u, false);
    std::vector<float> y(g.cells());
    adot4_sst12(y.data(), g.x.data(), g.c[0].data(), g.c[1].data(), g.c[2].data(), g.c[3].data(),
                g.c[4].data(), g.c[5].data(), g.c[6].data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj,
                &g.nk);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 2; ++i)
                EXPECT_NEAR(y[g.at(i, j, k)], static_cast<double>(grid_row(g, i, j, k, false)), 1e-5);

    // A single line along j with strides of 1: the middle point has two neighbours, the end points
    // one, and both neighbours in i and in k are missing throughout.
    Grid h = make_grid(1, 3, 1, 1, 3, 1, 4u, false);
    int one = 1, m2 = 3;
    std::vector<float> z(3);
    adot42_sst(z.data(), h.x.data(), h.c[0].data(), h.c[1].data(), h.c[2].data(), h.c[3].data(),
               h.c[4].data(), h.c[5].data(), h.c[6].data(), &h.mdi, &h.mdj, &h.mdk, &h.ni, &h.nj,
               &h.nk, &one, &one, &one, &one, &m2, &one);
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(z[j - 1], static_cast<double>(grid_row(h, 1, j, 1, false)), 1e-5);
}

// Pattern transposition and the level-structure renumbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>

#include "kit_orderings.hpp"
#include "kit_pattern.hpp"

namespace {

// A pattern by rows: per-row counts and columns, 1-based.
struct Pattern {
    int n = 0;
    std::vector<int> lnd, lnt;
    std::vector<int> ia() const
    {
        // Running sum of the row counts with n + 1 entries: counts 2, 0, 1 give 1, 3, 3, 4.
        std::vector<int> p{1};
        for (int c : lnd)
            p.push_back(p.back() + c);
        return p;
    }
};

// Columns stay in the order the edges were listed, unsorted, and repeated edges are not merged.
// With symmetric false only row i receives the entry.
Pattern from_edges(int n, const std::vector<std::pair<int, int>>& edges, bool symmetric = true)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(n));
    for (auto [i, j] : edges) {
        rows[i - 1].push_back(j);
        if (symmetric)
            rows[j - 1].push_back(i);
    }
    Pattern p;
    p.n = n;
    for (const auto& r : rows) {
        p.lnd.push_back(static_cast<int>(r.size()));
        p.lnt.insert(p.lnt.end(), r.begin(), r.end());
    }
    return p;
}

// A permutation of 1..n. std::shuffle may order differently in another standard library, so the
// tests using it check properties and not exact numberings.
std::vector<int> shuffled(int n, unsigned seed)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    std::shuffle(v.begin(), v.end(), std::mt19937(seed));
    return v;
}

// A chain 1-2-...-n under the numbering old node k -> label[k].
Pattern chain(int n, const std::vector<int>& label)
{
    std::vector<std::pair<int, int>> e;
    for (int k = 1; k < n; ++k)
        e.push_back({label[k - 1], label[k]});
    return from_edges(n, e);
}

Pattern grid(int mi, int mj, const std::vector<int>& label)
{
    std::vector<std::pair<int, int>> e;
    // Nodes count along i first, then pass through label, which needs mi * mj entries. With mi =
    // 6, node (2, 3) reads label[13].
    auto id = [&](int i, int j) { return label[i - 1 + mi * (j - 1)]; };
    for (int j = 1; j <= mj; ++j)
        for (int i = 1; i <= mi; ++i) {
            if (i < mi)
                e.push_back({id(i, j), id(i + 1, j)});
            if (j < mj)
                e.push_back({id(i, j), id(i, j + 1)});
        }
    return from_edges(mi * mj, e);
}

std::vector<int> identity(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

struct Order {
    std::vector<int> new2old, old2new;
    // Starts at a value no real bandwidth can have, so a call that leaves it unset shows up.
    int band = -1;
    std::string out;
};

Order order_of(const Pattern& p)
{
    Order o;
    o.new2old.assign(static_cast<std::size_t>(p.n), 0);
    o.old2new.assign(static_cast<std::size_t>(p.n), 0);
    // Captures the printed report, which would otherwise mix with the test output.
    testing::internal::CaptureStdout();
    min_degr_order0(p.lnd.data(), p.lnt.data(), o.new2old.data(), o.old2new.data(), &p.n, &o.band);
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

// Bandwidth under the numbering the pattern already has, the baseline for judging a reordering;
// the row found is dropped.
int band_of(const Pattern& p)
{
    int band = 0, row = 0;
    msurband(p.lnt.data(), p.lnd.data(), &band, &row, &p.n);
    return band;
}

} // namespace

// Runs the three calls in their working order: cr_transp builds the transpose, cr_lnds the row
// pointers of the merged pattern, and cr_lnts its columns, sized from those pointers.
TEST(KitPattern, TransposeAndSymmetrize)
{
    struct Case {
        const char* what;
        int n;
        std::vector<int> ia, ja, iat, jat, ips, jas;
    };
    // In the last case row 1 holds 3, 2 and row 3 holds 2. The transpose gives row 2 the columns
    // 1, 3 and row 3 the column 1, so the merged rows are {3, 2}, {1, 3} and {2, 1}.
    const Case cases[] = {
        {"one entry (1, 2)", 2, {1, 2, 2}, {2}, {1, 1, 2}, {1}, {1, 2, 3}, {2, 1}},
        {"a symmetric pattern", 3, {1, 2, 4, 5}, {2, 3, 1, 2}, {1, 2, 4, 5}, {2, 1, 3, 2},
         {1, 2, 4, 5}, {2, 3, 1, 2}},
        {"rows keep their order, missing transposed entries follow", 3, {1, 3, 3, 4}, {3, 2, 2},
         {1, 1, 3, 4}, {1, 3, 1}, {1, 3, 5, 7}, {3, 2, 1, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        // w is filled with -3 so that the checks do not pass on a work array that merely happened
        // to start at zero.
        std::vector<int> iat(c.n + 1), jat(c.ja.size()), w(c.n, -3), ips(c.n + 1);
        cr_transp(c.ia.data(), c.ja.data(), iat.data(), jat.data(), w.data(), &c.n);
        EXPECT_EQ(iat, c.iat) << c.what;
        EXPECT_EQ(jat, c.jat) << c.what;
        // Each work entry ends at the start of the following transposed row, like a write cursor
        // that has moved past its own row.
        EXPECT_EQ(w, std::vector<int>(c.iat.begin() + 1, c.iat.end())) << c.what;
        cr_lnds(c.ia.data(), c.ja.data(), iat.data(), jat.data(), ips.data(), w.data(), &c.n);
        EXPECT_EQ(ips, c.ips) << c.what;
        // The counts are back at zero here, and w goes on to cr_lnts in that state.
        EXPECT_EQ(w, std::vector<int>(c.n, 0)) << c.what;
        std::vector<int> jas(static_cast<std::size_t>(ips.back() - 1));
        cr_lnts(c.ia.data(), c.ja.data(), iat.data(), jat.data(), jas.data(), w.data(), &c.n);
        EXPECT_EQ(jas, c.jas) << c.what;
    }
}

TEST(KitOrderings, TheNumberingIsAlwaysAPermutationAndItsInverse)
{
    // Covers disconnected nodes, several components and a one-sided pattern besides the connected
    // graphs, since a numbering could skip or repeat nodes there.
    const std::vector<std::pair<const char*, Pattern>> cases = {
        {"permuted chain", chain(25, shuffled(25, 3))},
        {"grid", grid(6, 5, shuffled(30, 4))},
        {"diagonal", from_edges(4, {})},
        {"three components", from_edges(9, {{1, 5}, {5, 9}, {2, 4}, {6, 7}, {7, 8}})},
        {"unsymmetric", from_edges(6, {{1, 6}, {2, 5}, {3, 1}, {4, 2}, {6, 3}}, false)},
    };
    for (const auto& [what, p] : cases) {
        const Order o = order_of(p);
        // Sorting must give exactly 1..n, which rules out both gaps and duplicates.
        std::vector<int> sorted = o.new2old;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, identity(p.n)) << what;
        for (int k = 1; k <= p.n; ++k)
            EXPECT_EQ(o.old2new[o.new2old[k - 1] - 1], k) << what;
        // Recomputes the band from the untouched pattern and old2new, so the reported value is
        // checked against the numbering returned with it.
        const std::vector<int> ia = p.ia();
        EXPECT_EQ(o.band, check_haba(ia.data(), p.lnt.data(), o.old2new.data(), &p.n)) << what;
    }
}

TEST(KitOrderings, ChainsAndGridsGetNarrowBands)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const Pattern p = chain(40, shuffled(40, seed));
        // Makes sure the shuffled chain starts out wide; otherwise a band of 1 afterwards would
        // prove nothing.
        EXPECT_GT(band_of(p), 1);
        const Order o = order_of(p);
        EXPECT_EQ(o.band, 1) << "seed " << seed;
        // The final pass starts at an end of the chain.
        EXPECT_EQ(p.lnd[o.new2old[0] - 1], 1);
    }
    const Pattern g = grid(20, 30, shuffled(600, 9));
    const Order o = order_of(g);
    // Numbering along the side of 20 puts neighbours at most 20 apart, so the limit allows twice
    // that.
    EXPECT_LE(o.band, 40);
    EXPECT_LT(o.band, band_of(g));
}

TEST(KitOrderings, ComponentsTakeBlocksFromTheLowestUnplacedNode)
{
    // {1, 5, 9}, {2, 4}, {3}, {6, 7, 8}.
    const Order o = order_of(from_edges(9, {{1, 5}, {5, 9}, {2, 4}, {6, 7}, {7, 8}}));
    // Sorts the half-open range of new positions, so only membership of a block is tested, not the
    // order inside it.
    auto block = [&](int from, int to) {
        std::vector<int> b(o.new2old.begin() + from, o.new2old.begin() + to);
        std::sort(b.begin(), b.end());
        return b;
    };
    EXPECT_EQ(block(0, 3), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(block(3, 5), (std::vector<int>{2, 4}));
    EXPECT_EQ(block(5, 6), (std::vector<int>{3}));
    EXPECT_EQ(block(6, 9), (std::vector<int>{6, 7, 8}));
}

TEST(KitOrderings, BandwidthMeasures)
{
    // Rows 1 and 2 both reach 2; the first one is reported.
    const Pattern p = from_edges(4, {{2, 4}, {1, 3}, {1, 2}});
    int band = 0, row = 0;
    msurband(p.lnt.data(), p.lnd.data(), &band, &row, &p.n);
    EXPECT_EQ(band, 2);
    EXPECT_EQ(row, 1);
    // Reversing the numbering leaves every distance |i - j| as it was, so the band must still be
    // 2.
    const std::vector<int> ia = p.ia(), b{4, 3, 2, 1};
    EXPECT_EQ(check_haba(ia.data(), p.lnt.data(), b.data(), &p.n), 2);
    const int zero = 0;
    EXPECT_EQ(check_haba(ia.data(), p.lnt.data(), b.data(), &zero), 0);
}

namespace {

// A symmetric positive matrix on a pattern in the ns22 form, and its dense solve.
struct Ns22 {
    int nd;
    std::vector<double> ad, alu;
    // Per-row counts without pointers: readers have to walk the entries from the first row with a
    // running index.
    std::vector<int> lnt, lnd;
};

Ns22 on_pattern(const Pattern& p)
{
    Ns22 m{p.n, std::vector<double>(p.n, 0.0), {}, p.lnt, p.lnd};
    int e = 0;
    for (int i = 1; i <= p.n; ++i)
        for (int k = 0; k < p.lnd[i - 1]; ++k, ++e) {
            const int j = p.lnt[e];
            // Built from min and max, so (i, j) and (j, i) get the same value: for 2 and 7 it is
            // -1 / (1 + 2 + 2) = -0.2. No magnitude exceeds 1.
            m.alu.push_back(-1.0 / (1.0 + std::min(i, j) % 3 + std::max(i, j) % 5));
            m.ad[i - 1] += 1.0;
        }
    for (int i = 0; i < p.n; ++i)
        m.ad[i] += 0.5 + 0.1 * (i % 7);
    return m;
}

// Gaussian elimination without pivoting, which relies on the dominant diagonal from on_pattern. b
// is taken by value because the elimination overwrites it.
std::vector<double> dense_solve(const Ns22& m, std::vector<double> b)
{
    const std::size_t n = static_cast<std::size_t>(m.nd);
    std::vector<double> a(n * n, 0.0);
    int e = 0;
    for (std::size_t i = 0; i < n; ++i) {
        a[i * n + i] = m.ad[i];
        for (int k = 0; k < m.lnd[i]; ++k, ++e)
            a[i * n + (m.lnt[e] - 1)] += m.alu[e];
    }
    for (std::size_t c = 0; c < n; ++c)
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            for (std::size_t k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    std::vector<double> x(n);
    // Decrements inside the test so that the unsigned index visits n - 1 down to 0 and stops
    // without wrapping.
    for (std::size_t r = n; r-- > 0;) {
        double s = b[r];
        for (std::size_t k = r + 1; k < n; ++k)
            s -= a[r * n + k] * x[k];
        x[r] = s / a[r * n + r];
    }
    return x;
}

} // namespace

TEST(KitOrderings, UsemdordRenumbersTheSystemAndItsSolution)
{
    const Pattern p = grid(6, 7, shuffled(42, 5));
    const Ns22 before = on_pattern(p);
    // usemdord works in place, so the original system is kept for the comparison.
    Ns22 after = before;
    std::vector<double> b(42), v2(42);
    for (int i = 0; i < 42; ++i) {
        b[i] = 1.0 + i % 4;
        // All 42 values differ, so any misplaced entry is detected, while b repeats after four.
        v2[i] = -i;
    }
    std::vector<double> b_new = b, v2_new = v2;
    std::vector<int> numbering(42, 0);
    const int ns = static_cast<int>(before.alu.size());
    testing::internal::CaptureStdout();
    usemdord(after.ad.data(), after.alu.data(), b_new.data(), v2_new.data(), after.lnt.data(),
             after.lnd.data(), numbering.data(), &after.nd, &ns);
    const std::string out = testing::internal::GetCapturedStdout();
    // This text appears in the diagonal case below, where the identity is kept; its absence fits a
    // system that was really renumbered.
    EXPECT_EQ(out.find("tidimarann"), std::string::npos);
    const std::vector<double> x = dense_solve(before, b), y = dense_solve(after, b_new);
    for (int i = 0; i < 42; ++i) {
        // numbering maps old to new, 1-based: the solution of the renumbered system at the new
        // place must equal the old unknown. Rounding differs with the elimination order, hence the
        // tolerance.
        EXPECT_NEAR(y[numbering[i] - 1], x[i], 1e-12) << "old unknown " << i + 1;
        // Exact comparison, because these values are only moved and not recomputed.
        EXPECT_EQ(after.ad[numbering[i] - 1], before.ad[i]);
        EXPECT_EQ(v2_new[numbering[i] - 1], v2[i]);
    }
    int band = 0, row = 0;
    msurband(after.lnt.data(), after.lnd.data(), &band, &row, &after.nd);
    EXPECT_LT(band, 0.8 * band_of(p));
}

TEST(KitOrderings, DiagonalMatrixKeepsTheIdentityAndSaysSo)
{
    Ns22 m{5, {1, 2, 3, 4, 5}, {}, {}, {0, 0, 0, 0, 0}};
    std::vector<double> v1{1, 2, 3, 4, 5}, v2 = v1;
    std::vector<int> numbering(5, 0);
    const int ns = 0;
    testing::internal::CaptureStdout();
    usemdord(m.ad.data(), m.alu.data(), v1.data(), v2.data(), m.lnt.data(), m.lnd.data(),
             numbering.data(), &m.nd, &ns);
    const std::string out = testing::internal::GetCapturedStdout();
    // The array started at zero, so the call itself must have written the identity.
    EXPECT_EQ(numbering, identity(5));
    EXPECT_EQ(m.ad, (std::vector<double>{1, 2, 3, 4, 5}));
    // v1 began with the same numbers as the diagonal, so this shows that it was left in place as
    // well.
    EXPECT_EQ(v1, m.ad);
    EXPECT_EQ(out, " 現数 =           5\t幅 =           0\t比 =              0\n"
                   " tidimarann!!!!; nbd=           0 nb1=           0\n");
}

TEST(KitOrderings, MinDegrOnlyReports)
{
    const Pattern p = chain(8, shuffled(8, 11));
    // Copy for checking that the columns are unchanged, since this entry point hands back no
    // numbering and its result is only the printed line.
    const std::vector<int> lnt = p.lnt;
    testing::internal::CaptureStdout();
    min_degr(p.lnd.data(), p.lnt.data(), &p.n);
    // The last figure is the band over the node count, 1 / 8 = 0.125.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " 現数 =           8\t幅 =           1\t比 =          0.125\n");
    EXPECT_EQ(p.lnt, lnt);
}

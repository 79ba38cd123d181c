// Row sorting and the quicksorts: orders against std::sort, companions
// moving with their keys, repeated keys (which must end), NaN keys, the
// ns form and its scalings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "kit_sort.hpp"

namespace {

// Keys of n entries drawn from `distinct` values (n values: all distinct).
std::vector<int> keys(int n, int distinct, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> k(n);
    if (distinct >= n) {
        // Steps of 3 from -n give distinct keys of both signs; for n = 7 they are -7, -4, -1, 2,
        // 5, 8 and 11 before the shuffle.
        for (int i = 0; i < n; ++i)
            k[i] = 3 * i - n;
        std::shuffle(k.begin(), k.end(), rng);
    } else {
        std::uniform_int_distribution<int> d(0, distinct - 1);
        for (int& v : k)
            v = d(rng);
    }
    return k;
}

// Sorted by key, and every (key, companion) pair kept.
template <class K, class C>
void expect_sorted_pairs(const std::vector<K>& k0, const std::vector<C>& c0,
                         const std::vector<K>& k, const std::vector<C>& c)
{
    ASSERT_TRUE(std::is_sorted(k.begin(), k.end()));
    std::vector<std::pair<K, C>> a, b;
    for (std::size_t i = 0; i < k.size(); ++i) {
        a.emplace_back(k0[i], c0[i]);
        b.emplace_back(k[i], c[i]);
    }
    // Sorting both pair lists makes the comparison independent of how equal keys were ordered, yet
    // a lost, doubled or swapped companion still shows.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

struct shape {
    int n, distinct;
};
// Distinct keys, a few values, two values and all equal (the repeats would
// make an exchange without advancing run for ever: the ctest timeout).
const shape shapes[] = {{1, 1}, {2, 2}, {7, 7}, {500, 500}, {2000, 5}, {2000, 2}, {3000, 1}};

TEST(Quicksort, EveryRoutineOrdersAnyKeysAndMovesItsCompanions)
{
    for (const shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << "n=" << s.n << " distinct=" << s.distinct);
        const std::vector<int> k0 = keys(s.n, s.distinct, 7);
        std::vector<int> pos(s.n);
        std::vector<float> val(s.n);
        for (int i = 0; i < s.n; ++i) {
            // The companion is the 1-based starting position, so iv[i] - 1 leads back to the key
            // and value an entry came with.
            pos[i] = i + 1;
            val[i] = 0.5f * static_cast<float>(i);
        }
        // The routines take their bounds by pointer and count from 1; hi serves as both the last
        // position and the length.
        const int lo = 1, hi = s.n;
        {
            std::vector<int> k = k0;
            qsort_i(k.data(), &hi, &lo, &hi);
            std::vector<int> ref = k0;
            std::sort(ref.begin(), ref.end());
            EXPECT_EQ(k, ref);
        }
        {
            std::vector<int> k = k0;
            std::vector<float> v = val;
            iquicksort2(k.data(), v.data(), &hi, &lo, &hi);
            expect_sorted_pairs(k0, val, k, v);
        }
        {
            std::vector<int> k = k0, iv = pos;
            std::vector<float> v = val;
            qsort2_sns(v.data(), k.data(), iv.data(), &lo, &hi, &hi);
            expect_sorted_pairs(k0, pos, k, iv);
            // Both companions must have moved together: the value has to be the one that belonged
            // to the position in iv.
            for (int i = 0; i < s.n; ++i)
                EXPECT_EQ(v[i], val[iv[i] - 1]);
        }
        {
            // Pairs (key, position) are distinct; pairs (key, key) repeat.
            for (bool repeat : {false, true}) {
                std::vector<int> k1 = k0, k2 = repeat ? k0 : pos;
                std::vector<float> v = val;
                qsort_sns(v.data(), k1.data(), k2.data(), &lo, &hi, &hi, &hi);
                // std::tie compares by the first key and then the second. Equal neighbours are
                // allowed, since the repeated case holds identical pairs.
                for (int i = 1; i < s.n; ++i)
                    ASSERT_LE(std::tie(k1[i - 1], k2[i - 1]), std::tie(k1[i], k2[i]));
                expect_sorted_pairs(k0, val, k1, v);
            }
        }
        {
            // The keys are small integers, which double and float hold exactly, so the conversion
            // creates no new ties.
            std::vector<double> dk(k0.begin(), k0.end());
            std::vector<float> fk(k0.begin(), k0.end());
            std::vector<int> c = pos, cf = pos;
            qsort_di(dk.data(), c.data(), &hi, &lo, &hi);
            qsort_si(fk.data(), cf.data(), &hi, &lo, &hi);
            for (int i = 1; i < s.n; ++i) {
                // The order is strict because the positions are distinct: equal keys must come
                // with increasing companions, which leaves just one correct result.
                ASSERT_TRUE(dk[i - 1] < dk[i] || (dk[i - 1] == dk[i] && c[i - 1] < c[i]));
                ASSERT_TRUE(fk[i - 1] < fk[i] || (fk[i - 1] == fk[i] && cf[i - 1] < cf[i]));
            }
            for (int i = 0; i < s.n; ++i)
                EXPECT_EQ(dk[i], k0[c[i] - 1]);
        }
    }
}

TEST(Quicksort, WorkedExamples)
{
    int lo = 1, hi = 3, two = 2;
    std::vector<int> k1{2, 1, 1}, k2{1, 5, 2};
    std::vector<float> v{10, 20, 30};
    // The pairs (2,1), (1,5), (1,2) become (1,2), (1,5), (2,1): the second key settles the tie
    // between the two ones, and the values follow as 30, 20, 10.
    qsort_sns(v.data(), k1.data(), k2.data(), &lo, &hi, &hi, &hi);
    EXPECT_EQ(k1, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(k2, (std::vector<int>{2, 5, 1}));
    EXPECT_EQ(v, (std::vector<float>{30, 20, 10}));

    std::vector<int> k{2, 2, 1, 2};
    std::vector<float> w{1, 2, 3, 4};
    int four = 4;
    iquicksort2(k.data(), w.data(), &four, &lo, &four);
    EXPECT_EQ(k, (std::vector<int>{1, 2, 2, 2}));
    // Only the companion of the single 1 is checked, because the three equal keys may leave theirs
    // in any order.
    EXPECT_EQ(w[0], 3.0f);

    std::vector<int> q{5, 1, 3}, iv{1, 2, 3};
    std::vector<float> qv{5, 1, 3};
    // The key 1 came from position 2, 3 from position 3 and 5 from position 1, hence iv = 2, 3, 1.
    qsort2_sns(qv.data(), q.data(), iv.data(), &lo, &hi, &hi);
    EXPECT_EQ(q, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(iv, (std::vector<int>{2, 3, 1}));

    // Four equal keys stay where they are, companions too.
    std::vector<int> e{4, 4, 4, 4}, ie{1, 2, 3, 4};
    std::vector<float> ev{1, 2, 3, 4};
    qsort2_sns(ev.data(), e.data(), ie.data(), &lo, &four, &four);
    EXPECT_EQ(ie, (std::vector<int>{1, 2, 3, 4}));

    // Only LO..HI moves.
    std::vector<int> r{9, 3, 1, 2, 0};
    qsort_i(r.data(), &hi, &two, &four);
    EXPECT_EQ(r, (std::vector<int>{9, 1, 2, 3, 0}));
}

TEST(Quicksort, DoubleKeysTieByCompanionAndNaNComesLast)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> key{0.5, nan, 0.25, 0.5, -1.0, nan, 0.5, 0.25};
    std::vector<int> comp{8, 3, 2, 1, 5, 1, 4, 6};
    int lo = 1, hi = 8;
    qsort_di(key.data(), comp.data(), &hi, &lo, &hi);
    // Only six keys are listed: NaN is unequal even to itself, so the last two are tested with
    // isnan. Their companions, 3 and 1 on input, must still come out as 1, 3.
    const std::vector<double> k_ref{-1.0, 0.25, 0.25, 0.5, 0.5, 0.5};
    const std::vector<int> c_ref{5, 2, 6, 1, 4, 8, 1, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(key[i], k_ref[i]) << i;
    EXPECT_TRUE(std::isnan(key[6]) && std::isnan(key[7]));
    EXPECT_EQ(comp, c_ref);
}

// Entries (row, column, value) of a matrix in a scrambled order.
struct entry_list {
    std::vector<int> irow, lnt;
    std::vector<float> a;
    int ne() const { return static_cast<int>(a.size()); }
};

entry_list scrambled(const std::vector<std::vector<float>>& m, unsigned seed)
{
    // Rows and columns are stored counting from 1 and exact zeros are dropped. The same seed gives
    // the same order, so a second call can show what a conversion was given.
    entry_list e;
    std::vector<std::tuple<int, int, float>> t;
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = 0; j < m.size(); ++j)
            if (m[i][j] != 0.0f)
                t.emplace_back(static_cast<int>(i) + 1, static_cast<int>(j) + 1, m[i][j]);
    std::mt19937 rng(seed);
    std::shuffle(t.begin(), t.end(), rng);
    for (auto& [i, j, v] : t) {
        e.irow.push_back(i);
        e.lnt.push_back(j);
        e.a.push_back(v);
    }
    return e;
}

using sorter = void (*)(int*, float*, float*, float*, const int*, int*, int*, const int*,
                        const int*, const int*, const int*, const int*);

struct converted {
    std::vector<int> lnd, lnt, irow;
    std::vector<float> dsc, a, b;
};

converted convert(sorter f, const std::vector<std::vector<float>>& m, int mode, unsigned seed,
                  std::vector<float> b)
{
    entry_list e = scrambled(m, seed);
    const int nd = static_cast<int>(m.size()), ne = e.ne();
    converted c;
    // -1 and 7 mark entries the routine does not write; the row without a diagonal is later
    // recognised by its 7.
    c.lnd.assign(nd, -1);
    c.dsc.assign(nd, 7.0f);
    c.b = std::move(b);
    // The function pointer type lets both conversions run through the same checks, which requires
    // identical parameter lists.
    f(c.lnd.data(), c.dsc.data(), e.a.data(), c.b.data(), &nd, e.irow.data(), e.lnt.data(),
      &mode, &nd, &nd, &nd, &ne);
    c.lnt = e.lnt;
    c.a = e.a;
    c.irow = e.irow;
    return c;
}

TEST(RowSort, BothConversionsGiveRowsOfIncreasingColumns)
{
    // Row 2 holds no entry: the rows after it stay in place.
    const std::vector<std::vector<float>> m{
        {4, 0, 1, 2}, {0, 0, 0, 0}, {1, 0, 5, 0}, {2, 0, 0, 8}};
    for (sorter f : {sortmtx_sns, sortmtx2_sns}) {
        converted c = convert(f, m, 1, 3, {1, 2, 3, 4});
        // lnd counts the entries of each row with the diagonal included, so the empty row 2 shows
        // as 0 and the counts sum to the 7 entries.
        EXPECT_EQ(c.lnd, (std::vector<int>{3, 0, 2, 2}));
        EXPECT_EQ(c.lnt, (std::vector<int>{1, 3, 4, 1, 3, 1, 4}));
        EXPECT_EQ(c.a, (std::vector<float>{4, 1, 2, 1, 5, 2, 8}));
        // Mode 1 only fills in the reciprocals 1/4, 1/5 and 1/8; the entries and B stay unscaled.
        // Row 2 has no diagonal and keeps the preset 7.
        EXPECT_EQ(c.dsc, (std::vector<float>{0.25f, 7.0f, 0.2f, 0.125f}));
        EXPECT_EQ(c.b, (std::vector<float>{1, 2, 3, 4}));
    }
    // The global sort returns IROW sorted, the bucket sort as passed.
    entry_list e = scrambled(m, 3);
    EXPECT_EQ(convert(sortmtx_sns, m, 1, 3, {1, 2, 3, 4}).irow,
              (std::vector<int>{1, 1, 1, 3, 3, 4, 4}));
    EXPECT_EQ(convert(sortmtx2_sns, m, 1, 3, {1, 2, 3, 4}).irow, e.irow);
}

TEST(RowSort, Scalings)
{
    // Mode 3: the negative diagonal gives its row the sign -1.
    const std::vector<std::vector<float>> m{{-4, 2, 0}, {2, 16, 4}, {0, 4, 1}};
    for (sorter f : {sortmtx_sns, sortmtx2_sns}) {
        converted c = convert(f, m, 3, 5, {8, 8, 8});
        // The factors are 1/sqrt(4), 1/sqrt(16) and 1/sqrt(1). They are powers of two, so the
        // results are exact and can be compared without a tolerance.
        EXPECT_EQ(c.dsc, (std::vector<float>{0.5f, 0.25f, 1.0f}));
        // -4 -> 1; a12 = 2 * 0.5 * 0.25 * -1; a21 = 2 * 0.25 * 0.5; a23 = 4 * 0.25 * 1.
        EXPECT_EQ(c.a, (std::vector<float>{1, -0.25f, 0.25f, 1, 1, 1, 1}));
        // B takes the row factor and the sign: 8 * 0.5 * (-1) = -4, 8 * 0.25 = 2 and 8 * 1 = 8.
        EXPECT_EQ(c.b, (std::vector<float>{-4, 2, 8}));
    }
    // Mode 2: the row of the tiny diagonal keeps its entries and B.
    const std::vector<std::vector<float>> t{{2, 1, 0}, {3, 1e-9f, 6}, {0, 1, 4}};
    for (sorter f : {sortmtx_sns, sortmtx2_sns}) {
        converted c = convert(f, t, 2, 9, {2, 5, 8});
        // Mode 2 divides a row by its diagonal and leaves the columns alone: row 1 by 2 and row 3
        // by 4. Row 2 would be blown up by about 1e9 if it were divided too.
        EXPECT_EQ(c.a, (std::vector<float>{1, 0.5f, 3, 1e-9f, 6, 0.25f, 1}));
        EXPECT_EQ(c.b, (std::vector<float>{1, 5, 2}));
    }
}

} // namespace

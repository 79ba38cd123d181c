// Galerkin products against the dense R A P on random systems and random
// splittings: pattern (cancelled sums kept), values, symmetry, both forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::dense;
using amg_test::rows;

// A random splitting in the form the weight drivers leave: C-points with a
// unit row, F-points with 1 to 3 coarse columns, some points without any.
struct splitting {
    int nc = 0;
    // lcf is positive for a C-point (its coarse number), negative for an F-point (minus its fine
    // number) and 0 for a point with neither. Kinds 1, -1, 0, 1 give lcf 1, -1, 0, 2.
    std::vector<int> lcf, pn, pc, rn, rc;
    std::vector<float> pv, rv;
    // Dense copy of P, from which the reference product is formed.
    dense p;
};

splitting random_splitting(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    splitting s;
    std::vector<int> kind(n);
    for (int i = 0; i < n; ++i)
        kind[i] = u(rng) < 0.3 ? 1 : (u(rng) < 0.9 ? -1 : 0);
    // At least one C-point is needed: with nc at 0 the column draw below would divide by zero.
    kind[0] = 1;
    int nf = 0;
    for (int i = 0; i < n; ++i)
        s.lcf.push_back(kind[i] > 0 ? ++s.nc : kind[i] < 0 ? -(++nf) : 0);
    s.p = amg_test::zeros(n, s.nc);
    for (int i = 0; i < n; ++i) {
        std::vector<int> cols;
        if (s.lcf[i] > 0) {
            cols.push_back(s.lcf[i]);
            s.p[i][s.lcf[i] - 1] = 1.0;
        } else if (s.lcf[i] < 0) {
            // The draw is below 1, so m is 1, 2 or 3. Repeated columns are skipped, which can
            // shorten the row but never empties it, since the first draw is always kept.
            int m = 1 + static_cast<int>(u(rng) * 3);
            for (int k = 0; k < m; ++k) {
                int c = 1 + static_cast<int>(u(rng) * s.nc) % s.nc;
                if (std::find(cols.begin(), cols.end(), c) != cols.end())
                    continue;
                cols.push_back(c);
                // Rounding to float before the dense copy is filled gives the reference the same
                // weights as the packed form. Being at least about 0.1, no weight is mistaken for
                // a missing entry when R is gathered by its nonzeros.
                float w = static_cast<float>(0.1 + u(rng));
                s.p[i][c - 1] = w;
            }
        }
        s.pn.push_back(static_cast<int>(cols.size()));
        for (int c : cols) {
            s.pc.push_back(c);
            s.pv.push_back(static_cast<float>(s.p[i][c - 1]));
        }
    }
    // R = P^T, each row its own C-point first, then the F-points ascending.
    for (int c = 1; c <= s.nc; ++c) {
        // The search always succeeds, because the numbers 1 to nc were each given to one point.
        int own = static_cast<int>(std::find(s.lcf.begin(), s.lcf.end(), c) - s.lcf.begin());
        s.rc.push_back(own + 1);
        s.rv.push_back(1.0f);
        int count = 1;
        for (int i = 0; i < n; ++i)
            if (s.lcf[i] < 0 && s.p[i][c - 1] != 0.0) {
                s.rc.push_back(i + 1);
                s.rv.push_back(static_cast<float>(s.p[i][c - 1]));
                ++count;
            }
        s.rn.push_back(count);
    }
    return s;
}

struct coarse {
    // The diagonal sits apart in adc; aluc and lntc hold the off-diagonal entries row by row, with
    // the row lengths in lndc.
    std::vector<float> adc, aluc;
    std::vector<int> lndc, lntc;
    int ierr = 0;
    std::map<std::pair<int, int>, double> entries() const
    {
        return amg_test::entries(static_cast<int>(adc.size()), adc.data(), aluc.data(),
                                 lndc.data(), lntc.data());
    }
};

enum class form { general, cf };

template <class V>
coarse product(form f, const rows<V>& a, const splitting& s, int mmsw)
{
    coarse c;
    c.adc.assign(s.nc, -9);
    c.lndc.assign(s.nc, -9);
    // One slot more than the room passed on, preset to 0, so that a test can see whether anything
    // was written just past mmsw.
    c.aluc.assign(mmsw + 1, 0);
    c.lntc.assign(mmsw + 1, 0);
    auto run = [&](auto member) {
        member(a.ad.data(), a.alu.data(), c.adc.data(), c.aluc.data(), s.pv.data(), s.rv.data(),
               a.lnd.data(), a.lnt.data(), a.ia.data(), c.lndc.data(), c.lntc.data(),
               s.pn.data(), s.rn.data(), s.pc.data(), s.rc.data(), a.n, s.nc, mmsw, c.ierr);
    };
    // The cf form also takes lcf, ahead of the error code, so it needs a call of its own.
    auto run2 = [&](auto member) {
        member(a.ad.data(), a.alu.data(), c.adc.data(), c.aluc.data(), s.pv.data(), s.rv.data(),
               a.lnd.data(), a.lnt.data(), a.ia.data(), c.lndc.data(), c.lntc.data(),
               s.pn.data(), s.rn.data(), s.pc.data(), s.rc.data(), a.n, s.nc, mmsw,
               s.lcf.data(), c.ierr);
    };
    // The branch has to be settled at compile time: the members for double and single matrices
    // take different pointer types, and the wrong pair would not compile for V.
    if constexpr (sizeof(V) == sizeof(double)) {
        if (f == form::general)
            run(mkac3_sdns);
        else
            run2(mkac2_sdns);
    } else {
        if (f == form::general)
            run(mkac3_sns);
        else
            run2(mkac2_sns);
    }
    return c;
}

int total(const coarse& c)
{
    // Counts off-diagonal entries only, the same quantity that mmsw limits.
    int t = 0;
    for (int k : c.lndc)
        t += k;
    return t;
}

}  // namespace

TEST(AmgGalerkin, EqualsDenseTripleProductOnRandomSplittings)
{
    std::mt19937 rng(2024);
    for (int n : {30, 60, 120, 200}) {
        dense a = amg_test::random_spd(n, 5.0 / n, rng);
        rows<double> ad = amg_test::from_dense(a, true);
        rows<float> as = amg_test::from_dense<float>(a, true);
        splitting s = random_splitting(n, rng);
        dense pt = amg_test::transpose(s.p);
        dense ref = amg_test::multiply(amg_test::multiply(pt, a), s.p);
        auto left = amg_test::pattern_product(pt, a);
        // The pattern of R A is turned into zeros and ones so that the second pattern product sees
        // each structural entry, even one whose value cancelled in the numeric product.
        dense left01 = amg_test::zeros(s.nc, n);
        for (int i = 0; i < s.nc; ++i)
            for (int j = 0; j < n; ++j)
                left01[i][j] = left[i][j] ? 1.0 : 0.0;
        auto pattern = amg_test::pattern_product(left01, s.p);
        // Cannot be too small: nc rows have at most nc * (nc - 1) off-diagonal entries.
        int room = s.nc * s.nc;
        std::map<std::pair<int, int>, double> first;
        for (form f : {form::general, form::cf})
            for (bool single : {false, true}) {
                coarse c = single ? product(f, as, s, room) : product(f, ad, s, room);
                ASSERT_EQ(c.ierr, 0);
                auto e = c.entries();
                // A positive definite matrix has its largest magnitude on the diagonal, so this
                // bounds the entries and turns the tolerance into a relative one suited to
                // single-precision results.
                double scale = 0;
                for (int i = 0; i < s.nc; ++i)
                    scale = std::max(scale, std::fabs(ref[i][i]));
                for (int i = 1; i <= s.nc; ++i)
                    for (int j = 1; j <= s.nc; ++j) {
                        bool stored = e.count({i, j}) == 1;
                        EXPECT_EQ(stored, i == j || pattern[i - 1][j - 1]) << n << ": " << i << "," << j;
                        if (stored) {
                            EXPECT_NEAR(e[std::make_pair(i, j)], ref[i - 1][j - 1], 2e-6 * scale);
                        }
                    }
                for (auto [ij, v] : e) {
                    // A missing mirror is inserted as 0 and then fails the comparison unless v is
                    // tiny; inserting into a map leaves the running iteration valid.
                    double mirror = e[std::make_pair(ij.second, ij.first)];
                    EXPECT_NEAR(v, mirror, 2e-6 * scale);   // symmetric
                }
                // The general form on the double matrix runs first and becomes the yardstick for
                // the other three combinations.
                if (first.empty())
                    first = e;
                else
                    for (auto [ij, v] : e)
                        EXPECT_NEAR(v, first[ij], 2e-6 * scale);
            }
    }
}

TEST(AmgGalerkin, CancelledSumsKeepTheirPlace)
{
    // Coarse (1, 2) = a12 + p31 a33 p32 = -2 + 2 = 0.
    dense a = {{2, -2, 0}, {-2, 3, 0}, {0, 0, 2}};
    // Points 1 and 2 are the C-points and point 3 interpolates from both with weight 1. The dense
    // p stays empty, since product reads only the packed arrays.
    splitting s;
    s.nc = 2;
    s.lcf = {1, 2, -1};
    s.pn = {1, 1, 2};
    s.pc = {1, 2, 1, 2};
    s.pv = {1, 1, 1, 1};
    s.rn = {2, 2};
    s.rc = {1, 3, 2, 3};
    s.rv = {1, 1, 1, 1};
    for (form f : {form::general, form::cf}) {
        coarse c = product(f, amg_test::from_dense(a), s, 4);
        ASSERT_EQ(c.ierr, 0);
        EXPECT_EQ(c.lndc, (std::vector<int>{1, 1}));
        EXPECT_EQ(c.aluc[0], 0.0f);
        // The diagonals gain a33 = 2 through point 3: 2 + 2 = 4 and 3 + 2 = 5.
        EXPECT_EQ(c.adc, (std::vector<float>{4, 5}));
    }
}

TEST(AmgGalerkin, RoomOfExactlyTheEntriesSucceedsOneLessFails)
{
    std::mt19937 rng(5);
    dense a = amg_test::random_spd(50, 0.1, rng);
    rows<double> ad = amg_test::from_dense(a);
    splitting s = random_splitting(50, rng);
    // A first run with ample room measures the exact number of entries, which the next two runs
    // use as their limit.
    int need = total(product(form::general, ad, s, s.nc * s.nc));
    coarse exact = product(form::general, ad, s, need);
    EXPECT_EQ(exact.ierr, 0);
    EXPECT_EQ(total(exact), need);
    amg_test::captured_log log;
    coarse small = product(form::general, ad, s, need - 1);
    EXPECT_EQ(small.ierr, 11000);
    EXPECT_TRUE(log.has(" (awtwa) E11000; too small mmsw"));
    // With mmsw at need - 1, this index is the extra slot that product adds behind the room.
    EXPECT_EQ(small.lntc[need - 1], 0);   // nothing stored past the room
}

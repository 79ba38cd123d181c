// Diagonal scalings of the grid form and the coupling scan.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit_grid_scaling.hpp"
#include "kit_products.hpp"

namespace {

// Seven coefficient grids and B of one declared box.
struct Grid {
    // mdi, mdj and mdk are the declared extents that fix the storage; ni, nj and nk bound the
    // active part, which may be smaller.
    int mdi, mdj, mdk, ni, nj, nk;
    std::vector<float> ac, aw, ae, as, an, ab, at, b;
    // c fills the diagonal and off all six couplings, including those that point out of the box; b
    // is 8 throughout.
    Grid(int mi, int mj, int mk, int i, int j, int k, float c, float off)
        : mdi(mi), mdj(mj), mdk(mk), ni(i), nj(j), nk(k)
    {
        const std::size_t n = static_cast<std::size_t>(mi) * mj * mk;
        ac.assign(n, c);
        for (auto* a : {&aw, &ae, &as, &an, &ab, &at})
            a->assign(n, off);
        b.assign(n, 8.0f);
    }
    std::size_t at_(int i, int j, int k) const
    {
        // Indices are 1-based and i runs fastest. In a 5 x 4 x 3 box, (2, 2, 1) is element 1 + 5 =
        // 6 and (5, 4, 3) is 4 + 15 + 40 = 59, the last one.
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(mdi) * (j - 1) +
               static_cast<std::size_t>(mdi) * mdj * (k - 1);
    }
};

} // namespace

TEST(KitGridScaling, SymmetricScalingByTheRootOfTheDiagonal)
{
    Grid g(5, 4, 3, 4, 3, 2, 4.0f, -1.0f);
    const float outside = 9.0f;
    g.ac[g.at_(5, 4, 3)] = outside;
    std::vector<float> s(g.ac.size(), 0.0f);
    // With a diagonal of 4 the factor is 2 at each active point, so the diagonal becomes 4 / (2 *
    // 2) = 1, b becomes 8 / 2 = 4, and a coupling between two active points becomes -1 / (2 * 2) =
    // -0.25.
    scldatsym_sst(s.data(), g.ac.data(), g.aw.data(), g.ae.data(), g.as.data(), g.an.data(),
                  g.ab.data(), g.at.data(), g.b.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj,
                  &g.nk);
    EXPECT_EQ(g.ac[g.at_(1, 1, 1)], 1.0f);
    EXPECT_EQ(s[g.at_(2, 2, 1)], 2.0f);
    EXPECT_EQ(g.b[g.at_(3, 2, 2)], 4.0f);
    EXPECT_EQ(g.aw[g.at_(2, 1, 1)], -0.25f);
    // A coupling that leaves the active box has no second factor to be divided by and keeps its
    // value. The limit is the active extent: AE stops at i = 4 although the arrays go on to 5.
    EXPECT_EQ(g.aw[g.at_(1, 1, 1)], -1.0f) << "AW pointing out of the box";
    EXPECT_EQ(g.ae[g.at_(4, 1, 1)], -1.0f) << "AE pointing out of the box";
    EXPECT_EQ(g.ae[g.at_(3, 1, 1)], -0.25f);
    EXPECT_EQ(g.as[g.at_(1, 1, 2)], -1.0f);
    EXPECT_EQ(g.an[g.at_(1, 2, 2)], -0.25f);
    EXPECT_EQ(g.an[g.at_(1, 3, 2)], -1.0f);
    EXPECT_EQ(g.ab[g.at_(1, 1, 2)], -0.25f);
    EXPECT_EQ(g.at[g.at_(1, 1, 2)], -1.0f);
    EXPECT_EQ(g.ac[g.at_(5, 4, 3)], outside) << "outside the active box";
    EXPECT_EQ(g.b[g.at_(5, 1, 1)], 8.0f);
}

TEST(KitGridScaling, SymmetricScalingKeepsTheSolution)
{
    // D^-1/2 A D^-1/2 (S x) = D^-1/2 b for a non-uniform diagonal.
    Grid g(3, 3, 1, 3, 3, 1, 0.0f, -0.5f);
    std::vector<float> x(9), y(9), s(9);
    for (int p = 0; p < 9; ++p) {
        g.ac[p] = 3.0f + static_cast<float>(p);
        x[p] = 1.0f + 0.25f * static_cast<float>(p);
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // Couplings in i and j that would leave the box are set to zero, so they cannot take
            // part in either product.
            g.aw[g.at_(i, j, 1)] = i > 1 ? -0.5f : 0.0f;
            g.ae[g.at_(i, j, 1)] = i < 3 ? -0.5f : 0.0f;
            g.as[g.at_(i, j, 1)] = j > 1 ? -0.5f : 0.0f;
            g.an[g.at_(i, j, 1)] = j < 3 ? -0.5f : 0.0f;
        }
    // b is made as A x with the unscaled matrix, which makes x the known solution. This must come
    // before the scaling, which changes the matrix and b in place.
    adot4_sst12(g.b.data(), x.data(), g.ac.data(), g.aw.data(), g.ae.data(), g.as.data(),
                g.an.data(), g.ab.data(), g.at.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj, &g.nk);
    scldatsym_sst(s.data(), g.ac.data(), g.aw.data(), g.ae.data(), g.as.data(), g.an.data(),
                  g.ab.data(), g.at.data(), g.b.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj,
                  &g.nk);
    // The scaled system has the solution S x, with S the root of the old diagonal, so x is
    // multiplied and not divided.
    for (int p = 0; p < 9; ++p)
        x[p] *= s[p];
    adot4_sst12(y.data(), x.data(), g.ac.data(), g.aw.data(), g.ae.data(), g.as.data(),
                g.an.data(), g.ab.data(), g.at.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj, &g.nk);
    for (int p = 0; p < 9; ++p)
        EXPECT_NEAR(y[p], g.b[p], 1e-5f) << p;
}

TEST(KitGridScaling, RowScalingByTheDiagonal)
{
    Grid g(3, 2, 2, 2, 2, 1, 4.0f, -1.0f);
    scldatasym_sst(g.ac.data(), g.aw.data(), g.ae.data(), g.as.data(), g.an.data(), g.ab.data(),
                   g.at.data(), g.b.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj, &g.nk);
    // The diagonal ends as its reciprocal 1 / 4, not as 1, while the couplings and b are divided
    // by it: -1 / 4 and 8 / 4.
    EXPECT_EQ(g.ac[g.at_(1, 1, 1)], 0.25f);
    for (auto* a : {&g.aw, &g.ae, &g.as, &g.an, &g.ab, &g.at})
        EXPECT_EQ((*a)[g.at_(1, 1, 1)], -0.25f) << "including those pointing out";
    EXPECT_EQ(g.b[g.at_(2, 2, 1)], 2.0f);
    EXPECT_EQ(g.ac[g.at_(3, 1, 1)], 4.0f);
    EXPECT_EQ(g.b[g.at_(1, 1, 2)], 8.0f);
}

namespace {

struct Scan {
    // cnt has one count per (j, k) row, and lst reserves ni places for each row whether they are
    // used or not.
    std::vector<int> cnt, lst;
    int lg[3], ng[3];
    std::string out;
};

Scan scan(Grid& g)
{
    Scan s;
    // The -1 fill is no valid count or index, so places the scan leaves alone can be recognised.
    s.cnt.assign(static_cast<std::size_t>(g.nj) * g.nk, -1);
    s.lst.assign(static_cast<std::size_t>(g.ni) * g.nj * g.nk, -1);
    // The scan prints its proposal, so standard output is captured around the call and kept for
    // comparison.
    testing::internal::CaptureStdout();
    scanmtx_sst(g.aw.data(), g.ae.data(), g.as.data(), g.an.data(), g.ab.data(), g.at.data(),
                s.cnt.data(), s.lst.data(), &g.mdi, &g.mdj, &g.mdk, &g.ni, &g.nj, &g.nk, &s.lg[0],
                &s.lg[1], &s.lg[2], &s.ng[0], &s.ng[1], &s.ng[2]);
    s.out = testing::internal::GetCapturedStdout();
    return s;
}

} // namespace

TEST(KitGridScaling, ScanProposesAboutFifteenBlocks)
{
    Grid g(30, 30, 30, 30, 30, 30, 1.0f, 1.0f);
    const Scan s = scan(g);
    // In each direction the two results multiply to the extent, 3 * 10 = 30.
    EXPECT_EQ(std::vector<int>(s.lg, s.lg + 3), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(std::vector<int>(s.ng, s.ng + 3), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(s.cnt, std::vector<int>(900, 30));
    EXPECT_EQ(s.lst[0], 1);
    EXPECT_EQ(s.lst[29], 30);
    // The last of the 900 rows starts at 30 * 899, and its 18th place holds i = 18, since each
    // point is coupled.
    EXPECT_EQ(s.lst[30 * 899 + 17], 18);
    EXPECT_EQ(s.out, " lgi=           3 lgj=           3 lgk=           3\n"
                     " ngi=          10 ngj=          10 ngk=          10\n");
}

TEST(KitGridScaling, ScanListsCoupledPointsRowByRow)
{
    Grid g(4, 2, 1, 3, 2, 1, 1.0f, 0.0f);
    g.ae[g.at_(2, 1, 1)] = 0.5f;
    // A NaN coefficient must count as a coupling, so point 3 is listed beside point 2, whose
    // coefficient is an ordinary 0.5.
    g.at[g.at_(3, 1, 1)] = std::nanf("");
    const Scan s = scan(g);
    EXPECT_EQ(s.cnt, (std::vector<int>{2, 0}));
    // Rows are ni = 3 places apart, not the declared 4: the first holds 2, 3 and an unused place,
    // the second starts at the fourth element.
    EXPECT_EQ(s.lst, (std::vector<int>{2, 3, -1, -1, -1, -1})) << "an uncoupled row is untouched";
}

TEST(KitGridScaling, ABoxTooSmallForTheProposalGetsOneBlock)
{
    // 2 x 2 x 2 and 40 x 1 x 1: no block count may be 0.
    for (auto [ni, nj, nk] : {std::tuple{2, 2, 2}, std::tuple{40, 1, 1}}) {
        Grid g(ni, nj, nk, ni, nj, nk, 1.0f, 1.0f);
        const Scan s = scan(g);
        for (int d = 0; d < 3; ++d) {
            EXPECT_GE(s.lg[d], 1) << ni << "x" << nj << "x" << nk;
            // The proposal must fit inside the active extent of its direction, so where the extent
            // is 1 the product may not exceed 1.
            EXPECT_EQ(s.ng[d] * s.lg[d] <= (d == 0 ? ni : d == 1 ? nj : nk), true);
        }
    }
}

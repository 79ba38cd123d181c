// Residual cutting on the grid: the arrow solve, the coefficient system
// of the ring and one application step.
#include <gtest/gtest.h>

#include <cmath>

#include "grid_reference.hpp"
#include "kit_rcut.hpp"

using namespace kit_test;

TEST(KitRcut, ArrowSolveMatchesTheHandSolution)
{
    // [[4, 1, 2], [1, 2, 0], [2, 0, 5]] x = (10, 0, 0): x2 = -x1/2, x3 = -2 x1/5,
    // 4 x1 - x1/2 - 4 x1/5 = 10, x1 = 100/27.
    float a[3 * 4] = {4, 1, 2, 1, 2, 0, 2, 0, 5, 10, 7, 7};
    int lda = 3, n = 3, s = 4;
    slvflch_s(a, &lda, &n, &s);
    EXPECT_NEAR(a[9], 100.0 / 27, 1e-5);
    EXPECT_NEAR(a[10], -50.0 / 27, 1e-5);
    EXPECT_NEAR(a[11], -40.0 / 27, 1e-5);
}

TEST(KitRcut, CoefficientsOfTheRingAndTheShiftedDiagonal)
{
    // Sampled grid 2 x 1 x 1 of a 3 x 1 x 1 residual with stride 2.
    int t = 3, g = 2, c = 1, si = 2, sj = 1, sk = 1, m1 = 2, m2 = 1, m3 = 1, mdi = 3, mdj = 1, u = 0;
    // Slots: 1 (newest, c) = (1, 2), 2 = (9, 9) unused, 3 (slot before c) = (2, 0).
    float w[6] = {1, 2, 9, 9, 2, 0};
    float res[3] = {3, 7, 1};  // sampled: (3, 1)
    float h[3 * 4];
    for (float& v : h) v = 5.0f;
    h[0 + 3 * 0] = 11.0f;  // overwritten before the shift
    float coef[3] = {0, 0, 0};
    rccoef2_sst(coef, h, res, w, &mdi, &mdj, &u, &u, &u, &u, &t, &g, &c, &si, &sj, &sk, &m1, &m2, &m3);
    EXPECT_EQ(h[1 + 3 * 1], 4.0f);  // <W_3, W_3> shifted into H(2,2)
    EXPECT_EQ(h[0], 5.0f);          // <W_1, W_1>
    EXPECT_EQ(h[1], 2.0f);          // <W_1, W_3>
    EXPECT_EQ(h[3], 2.0f);
    EXPECT_EQ(h[0 + 3 * 2], 5.0f);  // H(1,3) = <res sampled, W_1>
    EXPECT_EQ(h[2 + 3 * 2], 5.0f) << "H(3,3) lies beyond G and stays";
    EXPECT_EQ(h[1 + 3 * 2], 5.0f) << "H(2,3) takes no part and stays";
    // Arrow system [[5, 2], [2, 4]] a = (5, 0): f = 5 - 1 = 4, a1 = 5/4, a2 = -5/8.
    EXPECT_NEAR(coef[0], 1.25, 1e-6);
    EXPECT_NEAR(coef[1], -0.625, 1e-6);
}

TEST(KitRcut, OneStepAddsTheScaledCorrectionAndCutsTheResidual)
{
    Grid gr = make_grid(4, 3, 2, 4, 3, 2, 7u, false);
    const std::size_t cells = gr.cells();
    int t = 2, g = 1, c = 2, si = 2, sj = 2, sk = 1, m1 = 2, m2 = 2, m3 = 2;
    std::vector<float> x(cells, 1.0f), p(cells * 2, 0.0f), res(cells), w(8 * 2, 0.0f);
    for (std::size_t q = 0; q < cells; ++q) {
        p[cells + q] = gr.x[q] * 2.0f;  // slot 2 holds twice the fixture's x
        res[q] = 0.25f * static_cast<float>(q % 5);
    }
    const std::vector<float> res0 = res;
    float coef[2] = {0.5f, 99.0f}, bnorm = 2.0f, rnorm = -1.0f, unused = 0.0f;
    nxtval2_sst(x.data(), p.data(), w.data(), gr.c[0].data(), gr.c[1].data(), gr.c[2].data(),
                gr.c[3].data(), gr.c[4].data(), gr.c[5].data(), gr.c[6].data(), coef, res.data(),
                &unused, &bnorm, &rnorm, &gr.mdi, &gr.mdj, &gr.mdk, &gr.ni, &gr.nj, &gr.nk, &t, &g,
                &c, &si, &sj, &sk, &m1, &m2, &m3);
    double ss = 0.0;
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 4; ++i) {
                const std::size_t q = gr.at(i, j, k);
                EXPECT_FLOAT_EQ(p[cells + q], gr.x[q]);
                EXPECT_FLOAT_EQ(x[q], 1.0f + gr.x[q]);
                const double want = res0[q] - static_cast<double>(grid_row(gr, i, j, k, false));
                EXPECT_NEAR(res[q], want, 1e-5);
                ss += want * want;
            }
    EXPECT_NEAR(rnorm, std::sqrt(ss) / 2.0, 1e-5);
    EXPECT_EQ(w[8 + 0], res[gr.at(1, 1, 1)]);
    EXPECT_EQ(w[8 + 1], res[gr.at(3, 1, 1)]);
    EXPECT_EQ(w[8 + 7], res[gr.at(3, 3, 2)]);
    EXPECT_EQ(w[0], 0.0f) << "another slot was written";
}

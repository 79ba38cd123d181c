// Residual cutting on the grid as a whole iteration: one ADI cycle gives
// each correction, the ring of four combines them, and the iteration
// reaches the exact discrete solution of the 7-point Laplacian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid_problem.hpp"
#include "kit_adi.hpp"
#include "kit_products.hpp"
#include "kit_rcut.hpp"

using namespace kit_test;

TEST(KitGridRcut, IterationWithAdiCorrectionsReachesTheLinearSolution)
{
    const Laplace p = make_laplace(9, 7, 6);
    int ni = p.ni, nj = p.nj, nk = p.nk, one = 1, t = 4, u = 0;
    const std::size_t cells = p.cells();
    std::vector<float> x(cells, 0.0f), res = p.b, ring_p(cells * t, 0.0f), ring_w(cells * t, 0.0f);
    std::vector<float> h(t * (t + 1), 0.0f), coef(t, 0.0f), zb(p.bcells()), before(cells);
    double b2 = 0.0;
    for (float v : p.b)
        b2 += static_cast<double>(v) * v;
    float bnorm = static_cast<float>(std::sqrt(b2)), rnorm = 1.0f, unused = 0.0f;
    const auto* c = p.c;
    float last = 1.0f;
    // Until the single-precision residual reaches its floor.
    for (int k = 1; k <= 40 && rnorm > 1e-7f; ++k) {
        int slot = (k - 1) % t + 1, g = std::min(k, t);
        float* pc = ring_p.data() + cells * (slot - 1);
        float* wc = ring_w.data() + cells * (slot - 1);
        // The correction: one ADI cycle on A z = r from z = 0.
        std::fill(zb.begin(), zb.end(), 0.0f);
        adiin_sst(zb.data(), c[0].data(), c[1].data(), c[2].data(), c[3].data(), c[4].data(),
                  c[5].data(), c[6].data(), res.data(), &ni, &nj, &nk, &ni, &nj, &nk);
        for (int kk = 1; kk <= nk; ++kk)
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i)
                    pc[p.at(i, j, kk)] = zb[p.bat(i, j, kk)];
        adot4_sst12(wc, pc, c[0].data(), c[1].data(), c[2].data(), c[3].data(), c[4].data(),
                    c[5].data(), c[6].data(), &ni, &nj, &nk, &ni, &nj, &nk);
        rccoef2_sst(coef.data(), h.data(), res.data(), ring_w.data(), &ni, &nj, &u, &u, &u, &u,
                    &t, &g, &slot, &one, &one, &one, &ni, &nj, &nk);
        before = res;
        nxtval2_sst(x.data(), ring_p.data(), ring_w.data(), c[0].data(), c[1].data(),
                    c[2].data(), c[3].data(), c[4].data(), c[5].data(), c[6].data(), coef.data(),
                    res.data(), &unused, &bnorm, &rnorm, &ni, &nj, &nk, &ni, &nj, &nk, &t, &g,
                    &slot, &one, &one, &one, &ni, &nj, &nk);
        // The ring keeps the product of the combined correction (the fall
        // of the residual), which the next coefficient system reads.
        for (std::size_t q = 0; q < cells; ++q)
            wc[q] = before[q] - res[q];
        EXPECT_LE(rnorm, last * 1.0001f) << "step " << k;
        last = rnorm;
    }
    double err = 0.0;
    for (int kk = 1; kk <= nk; ++kk)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i)
                err = std::max(err, std::fabs(x[p.at(i, j, kk)] - p.exact(i, j, kk)));
    EXPECT_LT(err, 1e-4);
    EXPECT_LE(rnorm, 1e-7f);
}

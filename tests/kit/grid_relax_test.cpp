// Grid SOR at 1.9 on the 7-point Laplacian reaches the exact discrete
// solution; tiling leaves the values of one plain sweep.
#include <gtest/gtest.h>

#include <cstring>

#include "grid_problem.hpp"
#include "kit_relax.hpp"

using namespace kit_test;

namespace {

void sweep_box(const Laplace& p, std::vector<float>& x)
{
    int ni = p.ni, nj = p.nj, nk = p.nk;
    sorin2_sst(x.data(), p.c[0].data(), p.c[1].data(), p.c[2].data(), p.c[3].data(),
               p.c[4].data(), p.c[5].data(), p.c[6].data(), nullptr, p.b.data(), &ni, &nj, &nk,
               &ni, &nj, &nk);
}

} // namespace

TEST(KitGridRelax, BoxSweepsReachTheLinearSolution)
{
    const Laplace p = make_laplace(7, 6, 5);
    std::vector<float> x(p.bcells(), 0.0f);
    for (int it = 0; it < 300; ++it)
        sweep_box(p, x);
    EXPECT_LT(p.error(x), 1e-4);
    // The border is never written.
    EXPECT_EQ(x[p.bat(0, 1, 1)], 0.0f);
    EXPECT_EQ(x[p.bat(p.ni + 1, p.nj + 1, p.nk + 1)], 0.0f);
}

TEST(KitGridRelax, PointListsRelaxOnlyTheirPointsInListOrder)
{
    const Laplace p = make_laplace(6, 5, 4);
    int ml = p.ni, mj = p.nj, mk = p.nk, mdi = p.ni, mdj = p.nj, mdk = p.nk;
    // Every line lists its points backwards; line (1, 1) lists none.
    std::vector<int> ncnt(static_cast<std::size_t>(mj) * mk, p.ni), list;
    ncnt[0] = 0;
    for (int line = 0; line < mj * mk; ++line)
        for (int m = 0; m < ml; ++m)
            list.push_back(p.ni - m);
    std::vector<float> x(p.bcells(), 0.0f);
    auto sweep = [&] {
        sorin12_sst(x.data(), p.c[0].data(), p.c[1].data(), p.c[2].data(), p.c[3].data(),
                    p.c[4].data(), p.c[5].data(), p.c[6].data(), p.dinv.data(), nullptr,
                    p.b.data(), ncnt.data(), list.data(), &mdi, &mdj, &mdk, &ml, &mj, &mk);
    };
    sweep();
    for (int i = 1; i <= p.ni; ++i)
        EXPECT_EQ(x[p.bat(i, 1, 1)], 0.0f) << "an unlisted point changed";
    // With every line listed the sweeps converge to the exact solution.
    ncnt[0] = p.ni;
    for (int it = 0; it < 300; ++it)
        sweep();
    EXPECT_LT(p.error(x), 1e-4);
}

TEST(KitGridRelax, TiledSweepEqualsOnePlainSweepBitForBit)
{
    const Laplace p = make_laplace(65, 3, 2);
    std::vector<float> x(p.bcells());
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = static_cast<float>(n % 13) * 0.1f;
    std::vector<float> plain = x;
    sweep_box(p, x);
    // The plain sweep: k outermost, i innermost, the same expression.
    const std::size_t sj = p.ni + 2, sk = sj * (p.nj + 2);
    for (int k = 1; k <= p.nk; ++k)
        for (int j = 1; j <= p.nj; ++j)
            for (int i = 1; i <= p.ni; ++i) {
                const std::size_t q = p.at(i, j, k), t = p.bat(i, j, k);
                const float nb = p.c[1][q] * plain[t - 1] + p.c[2][q] * plain[t + 1] +
                                 p.c[3][q] * plain[t - sj] + p.c[4][q] * plain[t + sj] +
                                 p.c[5][q] * plain[t - sk] + p.c[6][q] * plain[t + sk];
                plain[t] = plain[t] + 1.9f * (p.b[q] - plain[t] - nb);
            }
    EXPECT_EQ(std::memcmp(x.data(), plain.data(), x.size() * sizeof(float)), 0);
}

// ADI cycles against the exact discrete solution of the 7-point Laplacian.
#include <gtest/gtest.h>

#include "grid_problem.hpp"
#include "kit_adi.hpp"

using namespace kit_test;

namespace {

// Runs one ADI cycle on a Laplace problem, handing over the solution, the seven coefficient arrays
// and the right-hand side, with the grid sizes given twice; the tests call it repeatedly or once,
// depending on whether the answer should be reached step by step or directly.
void cycle(const Laplace& p, std::vector<float>& x)
{
    int ni = p.ni, nj = p.nj, nk = p.nk;
    adiin_sst(x.data(), p.c[0].data(), p.c[1].data(), p.c[2].data(), p.c[3].data(),
              p.c[4].data(), p.c[5].data(), p.c[6].data(), p.b.data(), &ni, &nj, &nk, &ni, &nj,
              &nk);
}

} // namespace

TEST(KitAdi, CyclesReachTheLinearSolution)
{
    const Laplace p = make_laplace(9, 7, 6);
    std::vector<float> x(p.bcells(), 0.0f);
    for (int it = 0; it < 40; ++it)
        cycle(p, x);
    EXPECT_LT(p.error(x), 1e-4);
}

TEST(KitAdi, OneCycleIsExactWhenOnlyLinesAlongIAreCoupled)
{
    // With coupling along i alone, each line is a separate system that one sweep can solve, so no
    // iteration is needed.
    const Laplace p = make_laplace(12, 4, 3, true);
    std::vector<float> x(p.bcells(), 0.0f);
    x[p.bat(0, 2, 2)] = 5.0f;  // the border is read, never written
    cycle(p, x);
    EXPECT_LT(p.error(x), 1e-5);
    EXPECT_EQ(x[p.bat(0, 2, 2)], 5.0f);
}

TEST(KitAdi, UncoupledPointsBecomeBOverTheDiagonal)
{
    Laplace p = make_laplace(3, 2, 2);
    for (int n = 1; n < 7; ++n)
        p.c[n].assign(p.cells(), 0.0f);
    // With the six neighbour arrays zeroed, each cell stands alone: cell 0 has b = 1 and diagonal
    // 2 and must give 0.5. The diagonal starts at 2, so there is no division by zero.
    for (std::size_t q = 0; q < p.cells(); ++q) {
        p.c[0][q] = 2.0f + static_cast<float>(q);
        p.b[q] = 1.0f + static_cast<float>(q % 3);
    }
    std::vector<float> x(p.bcells(), 0.0f);
    cycle(p, x);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 3; ++i)
                EXPECT_FLOAT_EQ(x[p.bat(i, j, k)], p.b[p.at(i, j, k)] / p.c[0][p.at(i, j, k)]);
}

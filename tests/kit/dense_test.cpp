// Dense solution checks in memory: ||b - A x|| / ||b||, 1 below the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "kit_dense.hpp"

using cplx = std::complex<double>;

TEST(KitDenseChecks, RelativeResidualOfEveryPrecision)
{
    // A = [[2, 1], [1, 3]], x = (1, 1): A x = (3, 4); b = (3, 5) leaves r = (0, 1).
    const double want = 1.0 / std::sqrt(34.0);
    int n = 2;
    {
        std::vector<float> a{2, 1, 1, 3}, x{1, 1}, b{3, 5};
        float r = -1;
        xchk_dns_in_s(&r, x.data(), a.data(), b.data(), &n);
        EXPECT_NEAR(r, want, 1e-6);
    }
    {
        std::vector<double> a{2, 1, 1, 3}, x{1, 1}, b{3, 5};
        double r = -1;
        xchk_dns_in_d(&r, x.data(), a.data(), b.data(), &n);
        EXPECT_NEAR(r, want, 1e-14);
        b = {0, 0};  // below the floor: the absolute norm of A x
        xchk_dns_in_d(&r, x.data(), a.data(), b.data(), &n);
        EXPECT_NEAR(r, 5.0, 1e-14);
    }
    {
        // Scaled by i: the same quotient, imaginary part 0.
        const cplx I(0, 1);
        std::vector<cplx> a{2.0 * I, 1.0 * I, 1.0 * I, 3.0 * I}, x{1, 1}, b{3.0 * I, 5.0 * I};
        cplx r(-1, -1);
        xchk_dns_in_c(&r, x.data(), a.data(), b.data(), &n);
        EXPECT_NEAR(r.real(), want, 1e-14);
        EXPECT_EQ(r.imag(), 0.0);
    }
    {
        int one = 1;
        double a = 2, x = 1, b = 3, r = 0;
        xchk_dns_in_d(&r, &x, &a, &b, &one);
        EXPECT_NEAR(r, 1.0 / 3.0, 1e-15);
    }
}

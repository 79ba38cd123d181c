// The complex 3 x 3 inverse of the harmonic element records.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "inv_cmplx_tensor.hpp"

using cd = std::complex<double>;

namespace {

// A 3 x 3 complex matrix held as separate real and imaginary arrays, the form the inverse takes
// and fills. Storage is row by row, so at(1, 2) reads index 5, and a new tensor is all zero.
struct Tensor {
    double re[9] = {};
    double im[9] = {};
    cd at(int i, int j) const { return {re[3 * i + j], im[3 * i + j]}; }
    void set(int i, int j, cd v)
    {
        re[3 * i + j] = v.real();
        im[3 * i + j] = v.imag();
    }
};

} // namespace

TEST(InvCmplxTensor, DiagonalGivesReciprocals)
{
    Tensor a, b;
    const cd mu(1.25663704e-3, -4.0e-4);
    a.set(0, 0, mu);
    a.set(1, 1, mu);
    a.set(2, 2, 1.25663704e-6);
    ASSERT_EQ(t_inv_cmplx_tensor(a.re, a.im, b.re, b.im, 1e-60), 0);
    const cd inv = 1.0 / mu;
    EXPECT_NEAR(b.at(0, 0).real(), inv.real(), 1e-12 * std::abs(inv));
    EXPECT_NEAR(b.at(0, 0).imag(), inv.imag(), 1e-12 * std::abs(inv));
    // Equal diagonal entries must give bit-for-bit equal reciprocals, so no tolerance is used.
    EXPECT_EQ(b.at(1, 1), b.at(0, 0));
    // The reciprocal is about 7.96e5, so 1e-6 absolute is roughly 1e-12 relative, in line with the
    // checks above.
    EXPECT_NEAR(b.at(2, 2).real(), 1.0 / 1.25663704e-6, 1e-6);
    EXPECT_EQ(b.at(2, 2).imag(), 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j) {
                EXPECT_EQ(b.at(i, j), cd(0.0)) << i << j;
            }
}

TEST(InvCmplxTensor, FullTensorTimesInverseIsIdentity)
{
    Tensor a, b;
    // The matrix is not symmetric, so an inverse returned with rows and columns swapped would
    // fail.
    const cd v[3][3] = {{{2, 1}, {0.5, -1}, {0, 0.25}},
                        {{-1, 0}, {3, 2}, {1, 1}},
                        {{0.5, 0.5}, {0, -2}, {4, -1}}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a.set(i, j, v[i][j]);
    ASSERT_EQ(t_inv_cmplx_tensor(a.re, a.im, b.re, b.im, 1e-60), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            cd s = 0;
            for (int k = 0; k < 3; ++k)
                s += a.at(i, k) * b.at(k, j);
            // The modulus of the difference bounds the real and imaginary errors together.
            EXPECT_NEAR(std::abs(s - (i == j ? 1.0 : 0.0)), 0.0, 1e-14) << i << j;
        }
}

TEST(InvCmplxTensor, ThresholdMeetsTheSquaredDeterminant)
{
    // D = 1e-6 * 1e-6 * 1 = 1e-12, |D|^2 = 1e-24.
    Tensor a;
    a.set(0, 0, 1e-6);
    a.set(1, 1, cd(0, 1e-6));
    a.set(2, 2, cd(0, 1));
    struct Case {
        double threshold;
        int result;
    };
    // 1e-13 is the telling case: it lies below |D| = 1e-12 but above |D|^2 = 1e-24, so it fails
    // only if the square is what is compared.
    for (Case c : {Case{1e-25, 0}, Case{1e-24 * 0.999, 0}, Case{1e-23, 1}, Case{1e-13, 1}}) {
        Tensor b;
        // A marker in the centre entry; a successful inverse overwrites it, so finding 7.0
        // afterwards proves the output was not written.
        b.re[4] = 7.0;
        EXPECT_EQ(t_inv_cmplx_tensor(a.re, a.im, b.re, b.im, c.threshold), c.result)
            << c.threshold;
        if (c.result == 1) {
            EXPECT_EQ(b.re[4], 7.0) << "outputs stay untouched on failure";
        }
    }
    // Zero and NaN determinants fail even without a threshold.
    Tensor zero, b;
    // A bare "square < threshold" check would let both cases through, since 0 < 0 and any
    // comparison with NaN are false.
    EXPECT_EQ(t_inv_cmplx_tensor(zero.re, zero.im, b.re, b.im, 0.0), 1);
    Tensor nan = a;
    nan.re[0] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(t_inv_cmplx_tensor(nan.re, nan.im, b.re, b.im, 0.0), 1);
}

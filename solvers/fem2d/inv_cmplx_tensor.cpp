#include "inv_cmplx_tensor.hpp"

#include <complex>

int t_inv_cmplx_tensor(const double are[9], const double aim[9], double bre[9],
                       double bim[9], double threshold)
{
    using cd = std::complex<double>;
    cd a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = cd(are[3 * i + j], aim[3 * i + j]);

    // Cofactor K(i, j): the signed minor of entry (i, j), taken cyclically.
    cd k[3][3];
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            k[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
        }
    }
    const cd d = a[0][0] * k[0][0] + a[0][1] * k[0][1] + a[0][2] * k[0][2];
    // A determinant that is zero or not a number fails whatever the threshold
    // (a threshold of 0 would otherwise divide by zero).
    const double d2 = std::norm(d);
    if (!(d2 >= threshold) || d2 == 0.0)
        return 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const cd v = k[j][i] / d;
            bre[3 * i + j] = v.real();
            bim[3 * i + j] = v.imag();
        }
    return 0;
}

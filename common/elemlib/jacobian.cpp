/*
 * Carries local shape derivatives over to model coordinates: sum the Jacobian over the nodes,
 * invert it, then multiply the local derivatives by the inverse. The inversion may refuse the
 * element, so its result must be checked before the last step reads the inverse.
 */
#include "elemlib/jacobian.hpp"

#include <cassert>

#include "elemlib/shape_clear.hpp"

void t_calc_jacobian(double jac[3][3], const double coord[][3],
                     const double dshape[20][3], int n)
{
    assert(n >= 0 && n <= t_elem_max_nodes);
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            // With n = 0 the sums stay 0, and the inversion then refuses the zero determinant.
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                sum += coord[j][i] * dshape[j][k];
            jac[i][k] = sum;
        }
    }
}

int t_inv_jacobian(const double jac[3][3], double inv[3][3], double* det,
                   double threshold)
{
    const double (*j)[3] = jac;
    const double d = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) +
                     j[0][1] * (j[1][2] * j[2][0] - j[1][0] * j[2][2]) +
                     j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
    *det = d;
    // Written so that a NaN determinant fails as well; a zero one has no
    // inverse even when the threshold is 0 or below.
    if (!(d >= threshold) || d == 0.0)
        return 1;
    // Cofactors are transposed, hence the swapped indices. For the diagonal (2, 4, 1), d is 8 and
    // this entry is 4 / 8 = 0.5.
    inv[0][0] = (j[1][1] * j[2][2] - j[1][2] * j[2][1]) / d;
    inv[0][1] = (j[0][2] * j[2][1] - j[0][1] * j[2][2]) / d;
    inv[0][2] = (j[0][1] * j[1][2] - j[0][2] * j[1][1]) / d;
    inv[1][0] = (j[1][2] * j[2][0] - j[1][0] * j[2][2]) / d;
    inv[1][1] = (j[0][0] * j[2][2] - j[0][2] * j[2][0]) / d;
    inv[1][2] = (j[0][2] * j[1][0] - j[0][0] * j[1][2]) / d;
    inv[2][0] = (j[1][0] * j[2][1] - j[1][1] * j[2][0]) / d;
    inv[2][1] = (j[0][1] * j[2][0] - j[0][0] * j[2][1]) / d;
    inv[2][2] = (j[0][0] * j[1][1] - j[0][1] * j[1][0]) / d;
    return 0;
}

void t_calc_gdshape(double gdshape[20][3], const double dshape[20][3],
                    const double inv[3][3], int n)
{
    assert(n >= 0 && n <= t_elem_max_nodes);
    // Clearing comes before dshape is read, so the two must not be the same array.
    t_clear_dshape(gdshape);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            gdshape[i][j] = dshape[i][0] * inv[0][j] + dshape[i][1] * inv[1][j] +
                            dshape[i][2] * inv[2][j];
}

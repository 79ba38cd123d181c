// Jacobian of the reference-to-model map, its inverse, and the global
// derivatives of the shape functions.
//
// jac(i, k) = dx_i / dxi_k (row: x, y, z; column: xi, eta, zeta);
// inverse(k, j) = dxi_k / dx_j. Arrays are stored row by row.
#pragma once

// jac = sum over nodes j of coord(j, i) * dshape(j, k).
// jac: output, 3 x 3. coord: input, n rows (x, y, z). dshape: input, 20 x 3,
// rows 0..n-1 used. n: node count, 0..20.
void t_calc_jacobian(double jac[3][3], const double coord[][3],
                     const double dshape[20][3], int n);

// Determinant and inverse of jac. The test is on the signed determinant, so
// a clockwise or degenerate element fails; a NaN or zero determinant fails
// whatever the threshold.
// jac: input, 3 x 3. inv: output, 3 x 3, written only on success.
// det: output, always written. threshold: smallest accepted determinant.
// Returns 0 when det >= threshold and det != 0, 1 otherwise.
int t_inv_jacobian(const double jac[3][3], double inv[3][3], double* det,
                   double threshold);

// gdshape(i, j) = sum over k of dshape(i, k) * inv(k, j).
// gdshape: output, 20 x 3, cleared first, rows 0..n-1 filled.
// dshape: input, 20 x 3. inv: input, 3 x 3. n: node count, 0..20.
void t_calc_gdshape(double gdshape[20][3], const double dshape[20][3],
                    const double inv[3][3], int n);

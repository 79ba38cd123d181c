/*
 * Evaluates the shape polynomials of triangles and quadrilaterals, and their local derivatives, at
 * one reference point. Each function clears the whole buffer before filling its own nodes' slots,
 * so a buffer can be reused between types. Row order must agree between a value function and its
 * derivative function, because the Jacobian pairs row j with the coordinates of node j. The values
 * sum to 1 and each derivative column sums to 0, which is a useful check after an edit. The
 * d/dzeta column stays 0.
 */
#include "elemlib/shape_2d.hpp"

#include "elemlib/shape_clear.hpp"

void t_shape_quad4(double xi, double eta, double shape[20])
{
    t_clear_shape(shape);
    // Each product is 1 at its own corner and 0 at the others: at (-1, -1) this one is 2 * 2 / 4 =
    // 1.
    shape[0] = (1.0 - xi) * (1.0 - eta) / 4.0;
    shape[1] = (1.0 + xi) * (1.0 - eta) / 4.0;
    shape[2] = (1.0 + xi) * (1.0 + eta) / 4.0;
    shape[3] = (1.0 - xi) * (1.0 + eta) / 4.0;
}

void t_shape_quad8(double xi, double eta, double shape[20])
{
    t_clear_shape(shape);
    // The third factor is 0 on the line through the two adjacent mid-sides, here (0, -1) and (-1,
    // 0), which the bilinear product alone would not cancel. At the centre each corner gives -1/4
    // and each mid-side 1/2, so the sum is still 1.
    shape[0] = (1.0 - xi) * (1.0 - eta) * (-xi - eta - 1.0) / 4.0;
    shape[1] = (1.0 + xi) * (1.0 - eta) * (xi - eta - 1.0) / 4.0;
    shape[2] = (1.0 + xi) * (1.0 + eta) * (xi + eta - 1.0) / 4.0;
    shape[3] = (1.0 - xi) * (1.0 + eta) * (eta - xi - 1.0) / 4.0;
    shape[4] = (1.0 - xi * xi) * (1.0 - eta) / 2.0;
    shape[5] = (1.0 + xi) * (1.0 - eta * eta) / 2.0;
    shape[6] = (1.0 - xi * xi) * (1.0 + eta) / 2.0;
    shape[7] = (1.0 - xi) * (1.0 - eta * eta) / 2.0;
}

void t_shape_tria3(double xi, double eta, double shape[20])
{
    t_clear_shape(shape);
    shape[0] = xi;
    shape[1] = eta;
    shape[2] = 1.0 - xi - eta;
}

void t_shape_tria6(double xi, double eta, double shape[20])
{
    const double l = 1.0 - xi - eta;
    t_clear_shape(shape);
    // The factor 2 * xi - 1 removes the corner's value at mid-sides, where xi is 1/2.
    shape[0] = xi * (2.0 * xi - 1.0);
    shape[1] = eta * (2.0 * eta - 1.0);
    shape[2] = l * (2.0 * l - 1.0);
    shape[3] = 4.0 * xi * eta;
    shape[4] = 4.0 * eta * l;
    shape[5] = 4.0 * xi * l;
}

void t_dshape_quad4(double xi, double eta, double dshape[20][3])
{
    t_clear_dshape(dshape);
    dshape[0][0] = -(1.0 - eta) / 4.0;
    dshape[1][0] = (1.0 - eta) / 4.0;
    dshape[2][0] = (1.0 + eta) / 4.0;
    dshape[3][0] = -(1.0 + eta) / 4.0;
    dshape[0][1] = -(1.0 - xi) / 4.0;
    dshape[1][1] = -(1.0 + xi) / 4.0;
    dshape[2][1] = (1.0 + xi) / 4.0;
    dshape[3][1] = (1.0 - xi) / 4.0;
}

void t_dshape_quad8(double xi, double eta, double dshape[20][3])
{
    t_clear_dshape(dshape);
    // Corners: product rule on (1 +- xi)(1 +- eta) times the linear factor.
    dshape[0][0] = -(1.0 - eta) * (-xi - eta - 1.0) / 4.0 - (1.0 - xi) * (1.0 - eta) / 4.0;
    dshape[0][1] = -(1.0 - xi) * (-xi - eta - 1.0) / 4.0 - (1.0 - xi) * (1.0 - eta) / 4.0;
    dshape[1][0] = (1.0 - eta) * (xi - eta - 1.0) / 4.0 + (1.0 + xi) * (1.0 - eta) / 4.0;
    dshape[1][1] = -(1.0 + xi) * (xi - eta - 1.0) / 4.0 - (1.0 + xi) * (1.0 - eta) / 4.0;
    dshape[2][0] = (1.0 + eta) * (xi + eta - 1.0) / 4.0 + (1.0 + xi) * (1.0 + eta) / 4.0;
    dshape[2][1] = (1.0 + xi) * (xi + eta - 1.0) / 4.0 + (1.0 + xi) * (1.0 + eta) / 4.0;
    dshape[3][0] = -(1.0 + eta) * (eta - xi - 1.0) / 4.0 - (1.0 - xi) * (1.0 + eta) / 4.0;
    dshape[3][1] = (1.0 - xi) * (eta - xi - 1.0) / 4.0 + (1.0 - xi) * (1.0 + eta) / 4.0;
    // The 2 from differentiating xi * xi cancels the divisor 2 of the value.
    dshape[4][0] = -xi * (1.0 - eta);
    dshape[4][1] = -(1.0 - xi * xi) / 2.0;
    dshape[5][0] = (1.0 - eta * eta) / 2.0;
    dshape[5][1] = -eta * (1.0 + xi);
    dshape[6][0] = -xi * (1.0 + eta);
    dshape[6][1] = (1.0 - xi * xi) / 2.0;
    dshape[7][0] = -(1.0 - eta * eta) / 2.0;
    dshape[7][1] = -eta * (1.0 - xi);
}

void t_dshape_tria3(double, double, double dshape[20][3])
{
    t_clear_dshape(dshape);
    dshape[0][0] = 1.0;
    dshape[1][1] = 1.0;
    // The third coordinate falls as either xi or eta grows, hence -1 in both columns.
    dshape[2][0] = -1.0;
    dshape[2][1] = -1.0;
}

void t_dshape_tria6(double xi, double eta, double dshape[20][3])
{
    const double l = 1.0 - xi - eta;
    t_clear_dshape(dshape);
    dshape[0][0] = 4.0 * xi - 1.0;
    dshape[1][1] = 4.0 * eta - 1.0;
    // Chain rule through l: (4 * l - 1) times -1, the same for xi and eta.
    dshape[2][0] = 1.0 - 4.0 * l;
    dshape[2][1] = 1.0 - 4.0 * l;
    dshape[3][0] = 4.0 * eta;
    dshape[3][1] = 4.0 * xi;
    dshape[4][0] = -4.0 * eta;
    dshape[4][1] = 4.0 * (l - eta);
    dshape[5][0] = 4.0 * (l - xi);
    dshape[5][1] = -4.0 * xi;
}

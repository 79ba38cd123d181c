/*
 * Evaluates the shape polynomials of hexahedra, wedges and tetrahedra, in linear and quadratic
 * form, at one reference point. Each function clears the buffer and then writes one value per
 * node. Both hexahedra read the same corner sign tables, whose order must stay the node order. The
 * values sum to 1 at any point, so weighting the node coordinates with them gives the mapped
 * position.
 */
#include "elemlib/shape_3d.hpp"

#include "elemlib/shape_clear.hpp"

namespace {

// Corner signs of the hexahedron in node order.
constexpr double hexa_xi[8] = {-1.0, 1.0, 1.0, -1.0, -1.0, 1.0, 1.0, -1.0};
constexpr double hexa_eta[8] = {-1.0, -1.0, 1.0, 1.0, -1.0, -1.0, 1.0, 1.0};
constexpr double hexa_zeta[8] = {-1.0, -1.0, -1.0, -1.0, 1.0, 1.0, 1.0, 1.0};

}  // namespace

void t_shape_hexa8(double xi, double eta, double zeta, double shape[20])
{
    t_clear_shape(shape);
    // Each factor is 2 at the node's own corner and 0 on the opposite face, so the product there
    // is 8 / 8 = 1.
    for (int i = 0; i < 8; ++i)
        shape[i] = (1.0 + xi * hexa_xi[i]) * (1.0 + eta * hexa_eta[i]) *
                   (1.0 + zeta * hexa_zeta[i]) / 8.0;
}

void t_shape_hexa20(double xi, double eta, double zeta, double shape[20])
{
    t_clear_shape(shape);
    for (int i = 0; i < 8; ++i) {
        const double a = xi * hexa_xi[i];
        const double b = eta * hexa_eta[i];
        const double c = zeta * hexa_zeta[i];
        // At its own corner a, b and c are 1, so the last factor is 3 - 2 = 1. At an adjacent
        // mid-edge one of them is 0 and the factor becomes 0.
        shape[i] = (1.0 + a) * (1.0 + b) * (1.0 + c) * (a + b + c - 2.0) / 8.0;
    }
    // Each of these is 0 at both ends of the edges along its axis and 1 halfway, so xx serves the
    // edges along xi, yy those along eta and zz those along zeta.
    const double xx = 1.0 - xi * xi;
    const double yy = 1.0 - eta * eta;
    const double zz = 1.0 - zeta * zeta;
    shape[8] = xx * (1.0 - eta) * (1.0 - zeta) / 4.0;
    shape[9] = (1.0 + xi) * yy * (1.0 - zeta) / 4.0;
    shape[10] = xx * (1.0 + eta) * (1.0 - zeta) / 4.0;
    shape[11] = (1.0 - xi) * yy * (1.0 - zeta) / 4.0;
    shape[12] = (1.0 - xi) * (1.0 - eta) * zz / 4.0;
    shape[13] = (1.0 + xi) * (1.0 - eta) * zz / 4.0;
    shape[14] = (1.0 + xi) * (1.0 + eta) * zz / 4.0;
    shape[15] = (1.0 - xi) * (1.0 + eta) * zz / 4.0;
    shape[16] = xx * (1.0 - eta) * (1.0 + zeta) / 4.0;
    shape[17] = (1.0 + xi) * yy * (1.0 + zeta) / 4.0;
    shape[18] = xx * (1.0 + eta) * (1.0 + zeta) / 4.0;
    shape[19] = (1.0 - xi) * yy * (1.0 + zeta) / 4.0;
}

void t_shape_wedge6(double xi, double eta, double zeta, double shape[20])
{
    const double l = 1.0 - xi - eta;
    t_clear_shape(shape);
    shape[0] = xi * (1.0 - zeta) / 2.0;
    shape[1] = eta * (1.0 - zeta) / 2.0;
    shape[2] = l * (1.0 - zeta) / 2.0;
    shape[3] = xi * (1.0 + zeta) / 2.0;
    shape[4] = eta * (1.0 + zeta) / 2.0;
    shape[5] = l * (1.0 + zeta) / 2.0;
}

void t_shape_wedge15(double xi, double eta, double zeta, double shape[20])
{
    const double l = 1.0 - xi - eta;
    const double area[3] = {xi, eta, l};
    const double zz = 1.0 - zeta * zeta;
    t_clear_shape(shape);
    for (int i = 0; i < 3; ++i) {
        const double s = area[i];
        // The first term alone would be 1/2 halfway up the corner's own vertical edge (s = 1, zeta
        // = 0). Subtracting s * zz / 2 takes that off and changes nothing at zeta = -1 or 1.
        shape[i] = s * (2.0 * s - 1.0) * (1.0 - zeta) / 2.0 - s * zz / 2.0;
        shape[i + 3] = s * (2.0 * s - 1.0) * (1.0 + zeta) / 2.0 - s * zz / 2.0;
        shape[i + 9] = s * zz;
    }
    // The triangle's 4 * xi * eta times the linear (1 - zeta) / 2, with the constants merged: 2 *
    // 1/4 * 2 = 1 at the mid-edge.
    shape[6] = 2.0 * xi * eta * (1.0 - zeta);
    shape[7] = 2.0 * eta * l * (1.0 - zeta);
    shape[8] = 2.0 * l * xi * (1.0 - zeta);
    shape[12] = 2.0 * xi * eta * (1.0 + zeta);
    shape[13] = 2.0 * eta * l * (1.0 + zeta);
    shape[14] = 2.0 * l * xi * (1.0 + zeta);
}

void t_shape_tetra4(double xi, double eta, double zeta, double shape[20])
{
    t_clear_shape(shape);
    shape[0] = xi;
    shape[1] = eta;
    shape[2] = zeta;
    shape[3] = 1.0 - xi - eta - zeta;
}

void t_shape_tetra10(double xi, double eta, double zeta, double shape[20])
{
    const double l = 1.0 - xi - eta - zeta;
    t_clear_shape(shape);
    shape[0] = xi * (2.0 * xi - 1.0);
    shape[1] = eta * (2.0 * eta - 1.0);
    shape[2] = zeta * (2.0 * zeta - 1.0);
    shape[3] = l * (2.0 * l - 1.0);
    // Both coordinates are 1/2 at the mid-edge, so the factor 4 scales the product to 1.
    shape[4] = 4.0 * xi * eta;
    shape[5] = 4.0 * eta * zeta;
    shape[6] = 4.0 * zeta * xi;
    shape[7] = 4.0 * xi * l;
    shape[8] = 4.0 * eta * l;
    shape[9] = 4.0 * zeta * l;
}

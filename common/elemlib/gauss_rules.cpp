/*
 * Writes fixed integration points and weights into the caller's arrays, choosing the rule by point
 * count. The multi-point rules share their ingredients: the hexahedron, wedge, quadrilateral and
 * line take the same abscissa, and the wedge repeats the triangle's points on two levels, so a
 * change to one constant reaches several shapes. Nothing is reported back, so the caller must size
 * the array and pass a count the shape supports.
 */
#include "elemlib/gauss_rules.hpp"

#include <cmath>

namespace {

// Abscissa of the 2-point Gauss-Legendre rule.
double gauss_g()
{
    // About 0.577. With weights of 1 it makes squares exact: 1/3 + 1/3 = 2/3, the integral of xi *
    // xi over [-1, 1].
    return 1.0 / std::sqrt(3.0);
}

void set_row(double* row, double w, double xi, double eta, double zeta)
{
    row[0] = w;
    row[1] = xi;
    row[2] = eta;
    row[3] = zeta;
}

// Cross-section points of the 3-point triangle rule, in point order.
constexpr double tria3_xi[3] = {2.0 / 3.0, 1.0 / 6.0, 1.0 / 6.0};
constexpr double tria3_eta[3] = {1.0 / 6.0, 2.0 / 3.0, 1.0 / 6.0};

}  // namespace

void t_gauss_hexa(double gauss[][4], int ngauss)
{
    if (ngauss == 1) {
        set_row(gauss[0], 8.0, 0.0, 0.0, 0.0);
    } else if (ngauss == 8) {
        const double g = gauss_g();
        // The bits of k pick the signs, so k = 5 gives (g, -g, g). This is not node order: k = 2
        // lies nearest node 4.
        for (int k = 0; k < 8; ++k)
            set_row(gauss[k], 1.0, (k & 1) ? g : -g, (k & 2) ? g : -g,
                    (k & 4) ? g : -g);
    }
}

void t_gauss_wedge(double gauss[][4], int ngauss)
{
    if (ngauss == 1) {
        set_row(gauss[0], 1.0, 1.0 / 3.0, 1.0 / 3.0, 0.0);
    } else if (ngauss == 6) {
        const double g = gauss_g();
        // k % 3 picks the triangle point and k < 3 the lower level, so k = 4 is triangle point 1
        // at +g.
        for (int k = 0; k < 6; ++k)
            set_row(gauss[k], 1.0 / 6.0, tria3_xi[k % 3], tria3_eta[k % 3],
                    k < 3 ? -g : g);
    }
}

void t_gauss_tetra(double gauss[][4], int ngauss)
{
    if (ngauss == 1) {
        set_row(gauss[0], 1.0 / 6.0, 0.25, 0.25, 0.25);
    } else if (ngauss == 4) {
        // b + 3a = 1, so the last point, (a, a, a), has b as its fourth coordinate.
        const double a = 0.1381966;
        const double b = 0.5854102;
        set_row(gauss[0], 1.0 / 24.0, b, a, a);
        set_row(gauss[1], 1.0 / 24.0, a, b, a);
        set_row(gauss[2], 1.0 / 24.0, a, a, b);
        set_row(gauss[3], 1.0 / 24.0, a, a, a);
    }
}

void t_gauss_quad(double gauss[][3], int ngauss)
{
    if (ngauss == 1) {
        gauss[0][0] = 4.0;
        gauss[0][1] = 0.0;
        gauss[0][2] = 0.0;
    } else if (ngauss == 4) {
        const double g = gauss_g();
        for (int k = 0; k < 4; ++k) {
            gauss[k][0] = 1.0;
            gauss[k][1] = (k & 1) ? g : -g;
            gauss[k][2] = (k & 2) ? g : -g;
        }
    }
}

void t_gauss_tria(double gauss[][3], int ngauss)
{
    if (ngauss == 1) {
        gauss[0][0] = 0.5;
        gauss[0][1] = 1.0 / 3.0;
        gauss[0][2] = 1.0 / 3.0;
    } else if (ngauss == 3) {
        for (int k = 0; k < 3; ++k) {
            gauss[k][0] = 1.0 / 6.0;
            gauss[k][1] = tria3_xi[k];
            gauss[k][2] = tria3_eta[k];
        }
    }
}

void t_gauss_line(double gauss[][2], int ngauss)
{
    if (ngauss == 1) {
        gauss[0][0] = 2.0;
        gauss[0][1] = 0.0;
    } else if (ngauss == 2) {
        const double g = gauss_g();
        gauss[0][0] = 1.0;
        gauss[0][1] = -g;
        gauss[1][0] = 1.0;
        gauss[1][1] = g;
    }
}

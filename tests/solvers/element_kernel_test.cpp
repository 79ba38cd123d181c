// Element integrals of the three analyses against hand-computed matrices and
// exact integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "curl_element.hpp"
#include "global_system.hpp"
#include "scalar_element.hpp"

using cplx = std::complex<double>;

namespace {

constexpr double pi = 3.1415926;
constexpr double tol = 1e-12;

void set_coords(double coord[20][3], std::initializer_list<std::pair<double, double>> pts)
{
    int k = 0;
    for (auto [x, y] : pts) {
        coord[k][0] = x;
        coord[k][1] = y;
        coord[k][2] = 0.0;
        ++k;
    }
}

} // namespace

// Linear triangle (0,0), (1,0), (0,1): gradients (-1,-1), (1,0), (0,1), area 1/2.
TEST(CurlElement, PlanarTriangleIsScaledLaplaceStiffnessPlusMass)
{
    t_curl_element<cplx> e;
    e.type = 203;
    set_coords(e.coord, {{0, 0}, {1, 0}, {0, 1}});
    const double nu0 = 795774.7;
    e.nu[0][0] = e.nu[1][1] = e.nu[2][2] = nu0;
    const double omega = 314.15926, sigma = 5.8e7;
    e.mass = cplx(0.0, omega * sigma);

    cplx Ke[20][20], Fe[20];
    double area = 0;
    ASSERT_TRUE(t_curl_felm_matrix(e, false, 1e-60, pi, Ke, Fe, area));
    EXPECT_NEAR(area, 0.5, tol);
    const double lap[3][3] = {{1.0, -0.5, -0.5}, {-0.5, 0.5, 0.0}, {-0.5, 0.0, 0.5}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(Ke[i][j].real(), nu0 * lap[i][j], 1e-9 * nu0);
            // Consistent mass of a triangle: A/12 (1 + delta_ij).
            double m = 0.5 / 12.0 * (i == j ? 2.0 : 1.0);
            EXPECT_NEAR(Ke[i][j].imag(), omega * sigma * m, 1e-9 * omega * sigma);
        }
        EXPECT_EQ(Fe[i], cplx(0.0));
    }
}

TEST(CurlElement, AnisotropicReluctivityTakesTheCurlComponents)
{
    // B = curl A = (dA/dy, -dA/dx): nu_xx weighs dN/dy dN/dy, nu_yy dN/dx dN/dx.
    t_curl_element<double> e;
    e.type = 204;
    set_coords(e.coord, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    e.nu[0][0] = 3.0;
    double Ke[20][20], Fe[20], area;
    ASSERT_TRUE(t_curl_felm_matrix(e, false, 1e-60, pi, Ke, Fe, area));
    EXPECT_NEAR(area, 2.0, tol);
    // A = y (nodal values 0, 0, 1, 1) gives B = (1, 0): energy nu_xx * area.
    const double a[4] = {0, 0, 1, 1};
    double energy = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            energy += a[i] * Ke[i][j] * a[j];
    EXPECT_NEAR(energy, 3.0 * 2.0, 1e-12);
    // A = x gives B = (0, -1), which nu_xx does not see.
    const double b[4] = {0, 2, 2, 0};
    energy = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            energy += b[i] * Ke[i][j] * b[j];
    EXPECT_NEAR(energy, 0.0, 1e-12);
}

TEST(CurlElement, AxisymmetricUniformFieldEnergy)
{
    // A_phi = B r / 2 is the potential of a uniform axial field B; the
    // element energy is nu B^2 times the integral of r over the element.
    for (int type : {203, 204, 206, 208}) {
        t_curl_element<double> e;
        e.type = type;
        if (type == 203)
            set_coords(e.coord, {{1, 0}, {2, 0}, {1, 1}});
        else if (type == 206)
            set_coords(e.coord, {{1, 0}, {2, 0}, {1, 1}, {1.5, 0}, {1.5, 0.5}, {1.0, 0.5}});
        else if (type == 204)
            set_coords(e.coord, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
        else
            set_coords(e.coord, {{1, 0}, {2, 0}, {2, 1}, {1, 1},
                                 {1.5, 0}, {2, 0.5}, {1.5, 1}, {1, 0.5}});
        e.nu[0][0] = e.nu[1][1] = 2.0;
        double Ke[20][20], Fe[20], area;
        ASSERT_TRUE(t_curl_felm_matrix(e, true, 1e-60, pi, Ke, Fe, area)) << type;
        const int n = t_felm_nodes(type);
        const double B = 0.5;
        double a[20] = {};
        for (int i = 0; i < n; ++i)
            a[i] = B * e.coord[i][0] / 2.0;
        double energy = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                energy += a[i] * Ke[i][j] * a[j];
        // Triangles: area 1/2 at centroid r = 4/3 (the 206 edges are straight).
        // Squares: area 1 at r = 3/2. The area is not weighted by r.
        bool tri = type == 203 || type == 206;
        double r_int = tri ? 0.5 * 4.0 / 3.0 : 1.5;
        EXPECT_NEAR(area, tri ? 0.5 : 1.0, tol) << type;
        // The quadrature rules leave the energy inexact only through 1/r
        // terms that vanish for this field.
        EXPECT_NEAR(energy, 2.0 * B * B * r_int, 1e-12) << type;
    }
}

TEST(CurlElement, SourcesAndTheirAxisymmetricSign)
{
    t_curl_element<cplx> e;
    e.type = 203;
    set_coords(e.coord, {{0, 0}, {1, 0}, {0, 1}});
    e.j0z = cplx(6.0, -3.0);
    cplx Ke[20][20], Fe[20];
    double area;
    ASSERT_TRUE(t_curl_felm_matrix(e, false, 1e-60, pi, Ke, Fe, area));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::abs(Fe[i] - e.j0z * (0.5 / 3.0)), 0.0, tol);

    // A uniform source field Hs = (hx, hy): Fe(i) = A (dNi/dy hx - dNi/dx hy).
    t_curl_element<cplx> h;
    h.type = 203;
    set_coords(h.coord, {{1, 0}, {2, 0}, {1, 1}});
    h.hs[0] = 2.0;
    h.hs[1] = 5.0;
    ASSERT_TRUE(t_curl_felm_matrix(h, false, 1e-60, pi, Ke, Fe, area));
    const double grad[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Fe[i].real(), 0.5 * (grad[i][1] * 2.0 - grad[i][0] * 5.0), tol);
    // Axisymmetric: the term is subtracted, the derivatives carry N/r and the
    // weight r. Node 3 (at r = 1, its function 1 - ... ) checked by the sum:
    // sum over i of Fe(i) = -integral of (0*hx - (sum dN/dr + sum N/r) hy) r
    // = integral of hy dS = 5 * area.
    ASSERT_TRUE(t_curl_felm_matrix(h, true, 1e-60, pi, Ke, Fe, area));
    cplx sum = Fe[0] + Fe[1] + Fe[2];
    EXPECT_NEAR(sum.real(), 5.0 * 0.5, 1e-12);
}

TEST(CurlElement, ClockwiseElementIsIllegal)
{
    t_curl_element<double> e;
    e.type = 204;
    set_coords(e.coord, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    double Ke[20][20], Fe[20], area;
    EXPECT_FALSE(t_curl_felm_matrix(e, false, 1e-60, pi, Ke, Fe, area));
}

TEST(CurlElement, BoundaryLineTangentialField)
{
    // Line from (0,0) to (3,4): tangent per unit xi (1.5, 2), length 5.
    double coord[20][3] = {{0, 0, 0}, {3, 4, 0}};
    double hx[2] = {1.0, 1.0}, hy[2] = {2.0, 2.0};
    double Fe[20];
    t_curl_belm_vector(102, coord, hx, hy, false, Fe);
    // H.t over the line = (1*3 + 2*4) = 11, shared equally by the two nodes.
    EXPECT_NEAR(Fe[0], 5.5, tol);
    EXPECT_NEAR(Fe[1], 5.5, tol);
}

TEST(ScalarElement, ConductionAndCapacity)
{
    esc_element e;
    e.type = 203;
    set_coords(e.coord, {{0, 0}, {1, 0}, {0, 1}});
    e.t[0][0] = e.t[1][1] = 4.0;
    e.cap = 12.0;
    e.q[0] = e.q[1] = e.q[2] = 3.0;
    for (int i = 0; i < 3; ++i)
        e.prev[i] = 10.0;
    double Ke[20][20], Fe[20], area;
    ASSERT_TRUE(esc_felm_matrix(e, false, 1e-60, 2.0, Ke, Fe, area));
    const double lap[3][3] = {{1.0, -0.5, -0.5}, {-0.5, 0.5, 0.0}, {-0.5, 0.0, 0.5}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double m = 0.5 / 12.0 * (i == j ? 2.0 : 1.0);
            EXPECT_NEAR(Ke[i][j], 4.0 * lap[i][j] + 6.0 * m, 1e-12);
        }
        // Source Q A / 3 and capacity c/dt * prev * A / 3.
        EXPECT_NEAR(Fe[i], 3.0 * 0.5 / 3.0 + 6.0 * 10.0 * 0.5 / 3.0, 1e-12);
    }
    // dt at the zero tolerance: steady problem.
    ASSERT_TRUE(esc_felm_matrix(e, false, 1e-60, 1e-60, Ke, Fe, area));
    EXPECT_NEAR(Ke[1][1], 2.0, 1e-12);
    EXPECT_NEAR(Fe[1], 0.5, 1e-12);
}

TEST(ScalarElement, ConvectionAndFluxOnALine)
{
    double coord[20][3] = {{0, 0, 0}, {0, 2, 0}};
    double qx[2] = {7.0, 7.0}, qy[2] = {0.0, 0.0};
    double Ke[20][20], Fe[20];
    esc_belm_matrix(102, coord, 3.0, 20.0, qx, qy, false, 1e-60, Ke, Fe);
    // h L / 6 [[2, 1], [1, 2]] with L = 2.
    EXPECT_NEAR(Ke[0][0], 2.0, tol);
    EXPECT_NEAR(Ke[0][1], 1.0, tol);
    // h T_inf L / 2 minus the flux through the normal (-2, 0) per unit xi:
    // n.q = -14 per unit xi, weight 1 at each point, N = 1/2 summed: +7.
    EXPECT_NEAR(Fe[0], 3.0 * 20.0 * 1.0 + 7.0, tol);
    EXPECT_NEAR(Fe[1], 3.0 * 20.0 * 1.0 + 7.0, tol);

    // Coinciding nodes: no convection and no flux.
    double same[20][3] = {{1, 1, 0}, {1, 1, 0}};
    esc_belm_matrix(102, same, 3.0, 20.0, qx, qy, false, 1e-60, Ke, Fe);
    EXPECT_EQ(Ke[0][0], 0.0);
    EXPECT_EQ(Fe[0], 0.0);
}

TEST(GlobalScatter, FixedAndAntiPeriodicNodes)
{
    // Three unknowns in a full upper triangle.
    t_global_system<double> sys;
    sys.ndim = 3;
    sys.row_start = {0, 3, 5, 6};
    sys.cols = {0, 1, 2, 1, 2, 2};
    sys.vals.assign(6, 0.0);
    sys.rhs.assign(3, 0.0);

    double Ke[20][20] = {{4, -1, -2}, {-1, 3, -1}, {-2, -1, 5}};
    double Fe[20] = {1, 1, 1};
    double aval0[20] = {0, 10, 0};
    double acoef[20] = {1, 1, -1};
    int eq[20] = {0, -1, 2};   // node 2 fixed at 10, node 3 anti-periodic to unknown 3
    t_add_felm_matrix(Ke, Fe, aval0, acoef, eq, 3, sys);
    // Right side: Fe - Ke(:,2) * 10, node 3's share with the coefficient -1.
    EXPECT_DOUBLE_EQ(sys.rhs[0], 1 + 10);
    EXPECT_DOUBLE_EQ(sys.rhs[2], -(1 + 10));
    // Coupling of unknowns 1 and 3 through the coefficient -1.
    EXPECT_DOUBLE_EQ(sys.vals[0], 4);
    EXPECT_DOUBLE_EQ(sys.vals[2], 2);
    EXPECT_DOUBLE_EQ(sys.vals[5], 5);
    EXPECT_DOUBLE_EQ(sys.vals[3], 0);   // no fixed node has a row
}

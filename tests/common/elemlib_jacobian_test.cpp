// Jacobian, its inverse with the signed-determinant test, and global
// derivatives of the two-dimensional map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "elemlib/elem_types.hpp"
#include "elemlib/jacobian.hpp"
#include "elemlib/shape_2d.hpp"

namespace {

// Planar Jacobian sequence at every Gauss point of a 2-D element, checking
// det and global derivatives through the callback.
template <typename Check>
void each_gauss_point(int itype, const double coord[][3], double threshold,
                      Check check)
{
    double rule[t_elem_max_gauss][3];
    const int ngauss = t_elem_gauss(itype, rule);
    // Without this check a type with no points would skip the loop and pass with nothing tested. A
    // failing ASSERT returns from this helper only; the calling test goes on after it.
    ASSERT_GT(ngauss, 0);
    for (int g = 0; g < ngauss; ++g) {
        double dshape[20][3];
        const int n = t_elem_dshape(itype, rule[g][1], rule[g][2], dshape);
        double gdshape[20][3];
        double det = 0.0;
        // A non-zero status means the determinant failed the threshold. Leaving here keeps the
        // callback from seeing derivatives that were not computed.
        ASSERT_EQ(t_calc_gdshape_2d(gdshape, &det, coord, dshape, n, threshold), 0)
            << "point " << g;
        // The callback gets the rule row (w, xi, eta), so it can weight the determinant itself,
        // and the full 20-row derivative array with the node count n.
        check(rule[g], det, gdshape, n);
    }
}

// Jacobian of a planar element with its third row and column set to (0, 0, 1).
void planar_jacobian(double jac[3][3], const double coord[][3],
                     const double dshape[20][3], int n)
{
    // A flat element has no zeta derivatives and no z extent, so its 3 x 3 matrix would be
    // singular. Setting the third row and column to (0, 0, 1) afterwards makes the determinant
    // equal to that of the in-plane 2 x 2 block.
    t_calc_jacobian(jac, coord, dshape, n);
    jac[0][2] = jac[1][2] = jac[2][0] = jac[2][1] = 0.0;
    jac[2][2] = 1.0;
}

// Nodes run counterclockwise, which gives a positive determinant.
const double unit_square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(Jacobian, UnitSquareIsHalfScaledIdentity)
{
    double rule[t_elem_max_gauss][3];
    const int ngauss = t_elem_gauss(204, rule);
    for (int g = 0; g < ngauss; ++g) {
        double dshape[20][3];
        t_elem_dshape(204, rule[g][1], rule[g][2], dshape);
        double jac[3][3];
        planar_jacobian(jac, unit_square, dshape, 4);
        // The sides have length 1 against 2 in the reference square, hence 0.5 on the diagonal, a
        // determinant of 0.5 * 0.5 = 0.25 and 2 on the diagonal of the inverse.
        const double want[3][3] = {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(jac[i][k], want[i][k]) << g << " " << i << " " << k;
        double inv[3][3];
        double det = 0.0;
        ASSERT_EQ(t_inv_jacobian(jac, inv, &det, 1e-60), 0);
        EXPECT_EQ(det, 0.25);
        EXPECT_EQ(inv[0][0], 2.0);
        EXPECT_EQ(inv[1][1], 2.0);
        EXPECT_EQ(inv[2][2], 1.0);
        EXPECT_EQ(inv[0][1], 0.0);
        EXPECT_EQ(inv[1][0], 0.0);
    }
}

TEST(Jacobian, ClockwiseElementFailsAndKeepsInverse)
{
    // The same square with nodes 2 and 4 exchanged, which swaps the two axes and turns the
    // determinant from 0.25 to -0.25.
    const double clockwise[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    double dshape[20][3];
    // The map of a square is affine, so the determinant is the same at this arbitrary point as at
    // any other.
    t_dshape_quad4(0.3, -0.2, dshape);
    for (double threshold : {0.0, 1e-60}) {
        double jac[3][3];
        planar_jacobian(jac, clockwise, dshape, 4);
        double inv[3][3];
        // The fill value shows whether a failed call writes to the inverse. It must not, although
        // it still reports the determinant.
        for (auto& row : inv)
            for (double& v : row)
                v = 7.0;
        double det = 0.0;
        EXPECT_EQ(t_inv_jacobian(jac, inv, &det, threshold), 1);
        EXPECT_EQ(det, -0.25);
        for (const auto& row : inv)
            for (double v : row)
                EXPECT_EQ(v, 7.0);
        double gd[20][3];
        EXPECT_EQ(t_calc_gdshape_2d(gd, &det, clockwise, dshape, 4, threshold), 1);
        EXPECT_EQ(det, -0.25);
    }
}

TEST(Jacobian, DeterminantTestBoundary)
{
    // det = 2 * 3 * 1 = 6 exactly.
    const double jac[3][3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    double inv[3][3];
    double det = 0.0;
    // The threshold is inclusive: a determinant of exactly 6 passes at 6 and fails at the next
    // larger double.
    EXPECT_EQ(t_inv_jacobian(jac, inv, &det, 6.0), 0);
    EXPECT_EQ(det, 6.0);
    EXPECT_EQ(inv[0][0], 0.5);
    EXPECT_EQ(inv[1][1], 1.0 / 3.0);
    EXPECT_EQ(t_inv_jacobian(jac, inv, &det, std::nextafter(6.0, 7.0)), 1);
    // A singular matrix has no inverse, whatever the threshold.
    const double flat[3][3] = {{1, 2, 0}, {2, 4, 0}, {0, 0, 1}};
    // Here det = 1 * 4 - 2 * 2 = 0. Comparing with the threshold alone would accept it at 0.0 and
    // -1.0, so zero has to be refused separately, before any division by it.
    for (double threshold : {1e-60, 0.0, -1.0}) {
        for (auto& row : inv)
            for (double& v : row)
                v = 7.0;
        EXPECT_EQ(t_inv_jacobian(flat, inv, &det, threshold), 1) << threshold;
        EXPECT_EQ(det, 0.0);
        EXPECT_EQ(inv[0][0], 7.0);
    }
    // A negative threshold accepts a negative determinant.
    const double mirrored[3][3] = {{-2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    // The determinant -2 * 3 * 1 = -6 equals the threshold and passes, so the sign is judged by
    // the threshold and not by a fixed rule.
    EXPECT_EQ(t_inv_jacobian(mirrored, inv, &det, -6.0), 0);
    EXPECT_EQ(inv[0][0], -0.5);
}

TEST(Jacobian, NotANumberFails)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double jac[3][3] = {{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double inv[3][3];
    double det = 0.0;
    // Every ordinary determinant above minus infinity would pass this threshold, so only the
    // handling of NaN can cause the failure. A test written as det < threshold is false for NaN
    // and would let it through.
    EXPECT_EQ(t_inv_jacobian(jac, inv, &det, -std::numeric_limits<double>::infinity()), 1);
    EXPECT_TRUE(std::isnan(det));
}

TEST(Jacobian, InverseOfGeneralMatrix)
{
    // All entries are non-zero and the matrix is not symmetric, so a transposed or wrongly signed
    // cofactor shows up in the product below.
    const double jac[3][3] = {{2.0, -1.0, 0.5}, {0.3, 1.7, -0.4}, {-0.6, 0.2, 1.1}};
    double inv[3][3];
    double det = 0.0;
    ASSERT_EQ(t_inv_jacobian(jac, inv, &det, 1e-60), 0);
    // det by cofactors of the first row, by hand.
    const double want_det = 2.0 * (1.7 * 1.1 - (-0.4) * 0.2) -
                            (-1.0) * (0.3 * 1.1 - (-0.4) * (-0.6)) +
                            0.5 * (0.3 * 0.2 - 1.7 * (-0.6));
    // The expression comes to 3.9 + 0.09 + 0.54 = 4.53.
    EXPECT_NEAR(det, want_det, 1e-14);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += jac[i][k] * inv[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << i << " " << j;
        }
}

// u = 3 - 2x + 5y on each element must give grad u = (-2, 5, 0) at every
// point: isoparametric elements reproduce linear fields on any shape.
TEST(GlobalDerivatives, LinearFieldOnDistortedElements)
{
    // Eight rows fit the largest element; the triangles leave the rest zero, and n keeps those
    // rows out of the field values.
    struct Case { int itype; int n; double coord[8][3]; };
    const Case cases[] = {
        {204, 4, {{0.1, 0.0, 0}, {2.3, 0.4, 0}, {1.9, 1.7, 0}, {-0.2, 1.1, 0}}},
        // Curved sides: mid-side nodes moved off the chords.
        {208, 8, {{0.1, 0.0, 0}, {2.3, 0.4, 0}, {1.9, 1.7, 0}, {-0.2, 1.1, 0},
                  {1.2, -0.1, 0}, {2.2, 1.0, 0}, {0.9, 1.5, 0}, {0.0, 0.5, 0}}},
        {203, 3, {{0.4, 0.2, 0}, {1.5, 2.1, 0}, {-0.7, 0.9, 0}}},
        {206, 6, {{0.4, 0.2, 0}, {1.5, 2.1, 0}, {-0.7, 0.9, 0},
                  {1.1, 1.1, 0}, {0.3, 1.6, 0}, {-0.1, 0.6, 0}}},
    };
    for (const Case& c : cases) {
        double u[8];
        for (int i = 0; i < c.n; ++i)
            u[i] = 3.0 - 2.0 * c.coord[i][0] + 5.0 * c.coord[i][1];
        each_gauss_point(c.itype, c.coord, 1e-60,
                         [&](const double*, double det, const double gd[20][3], int n) {
                             EXPECT_GT(det, 0.0);
                             // The gradient is the sum of each node's derivatives times its value
                             // u. The constant 3 drops out because the derivatives of all shape
                             // functions sum to zero.
                             double grad[3] = {0, 0, 0};
                             for (int i = 0; i < n; ++i)
                                 for (int k = 0; k < 3; ++k)
                                     grad[k] += gd[i][k] * u[i];
                             EXPECT_NEAR(grad[0], -2.0, 1e-12) << c.itype;
                             EXPECT_NEAR(grad[1], 5.0, 1e-12) << c.itype;
                             EXPECT_EQ(grad[2], 0.0) << c.itype;
                             // The helper passes an array it never initialised, so zeros in the
                             // rows past n must have been written by t_calc_gdshape_2d.
                             for (int i = n; i < 20; ++i)
                                 for (int k = 0; k < 3; ++k)
                                     EXPECT_EQ(gd[i][k], 0.0);
                         });
    }
}

// The 2 x 2 rule integrates the bilinear map's det exactly: the weighted
// dets of a quadrilateral sum to its shoelace area, of a straight-sided
// triangle to half the cross product.
TEST(GlobalDerivatives, WeightedDeterminantsGiveArea)
{
    const double quad[4][3] = {{0.1, 0.0, 0}, {2.3, 0.4, 0}, {1.9, 1.7, 0}, {-0.2, 1.1, 0}};
    double shoelace = 0.0;
    for (int i = 0; i < 4; ++i) {
        // The index wraps from the last node to the first to close the polygon. The
        // counterclockwise order makes the sum positive: 5.51, halved to an area of 2.755.
        const int j = (i + 1) % 4;
        shoelace += quad[i][0] * quad[j][1] - quad[j][0] * quad[i][1];
    }
    shoelace *= 0.5;
    double area = 0.0;
    each_gauss_point(204, quad, 1e-60,
                     [&](const double* row, double det, const double (*)[3], int) {
                         area += row[0] * det;
                     });
    EXPECT_NEAR(area, shoelace, 1e-14);

    // Node 3 is the vertex at xi = eta = 0: edges 3->1 and 3->2.
    const double tri[3][3] = {{4.0, 0.5, 0}, {1.0, 3.0, 0}, {0.5, 0.0, 0}};
    // With these nodes the value is 3.5 * 3 - 0.5 * 0.5 = 10.25, so the area is 5.125.
    const double cross = (tri[0][0] - tri[2][0]) * (tri[1][1] - tri[2][1]) -
                         (tri[0][1] - tri[2][1]) * (tri[1][0] - tri[2][0]);
    // The lambda adds to area by reference, so the quadrilateral's sum has to be cleared first.
    area = 0.0;
    each_gauss_point(203, tri, 1e-60,
                     [&](const double* row, double det, const double (*)[3], int) {
                         // A 3-node triangle has a constant determinant, equal to the cross
                         // product at each point. The weights sum to 0.5 and supply the half.
                         EXPECT_NEAR(det, cross, 1e-14);
                         area += row[0] * det;
                     });
    EXPECT_NEAR(area, 0.5 * cross, 1e-14);
}

// A z offset on the nodes must not enter the planar map.
TEST(GlobalDerivatives, PlanarMapIgnoresNodeZ)
{
    // The heights differ from node to node, so this is more than a shift in z: a map that used
    // them would see a tilted, warped surface.
    const double raised[4][3] = {{0, 0, 5}, {1, 0, 5.5}, {1, 1, 6}, {0, 1, 4}};
    each_gauss_point(204, raised, 1e-60,
                     [&](const double*, double det, const double (*)[3], int) {
                         EXPECT_EQ(det, 0.25);
                     });
}

}  // namespace

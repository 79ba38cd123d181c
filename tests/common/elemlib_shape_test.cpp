// Shape functions of all twelve types and local derivatives of the
// two-dimensional and line types.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "elemlib/elem_types.hpp"
#include "elemlib/shape_2d.hpp"
#include "elemlib/shape_3d.hpp"
#include "elemlib/shape_line.hpp"

namespace {

using Point = std::array<double, 3>;
using ShapeAt = void (*)(const Point&, double[20]);
using DShapeAt = void (*)(const Point&, double[20][3]);

// One element type with its functions behind a common signature. The lambdas in the table drop the
// coordinates a type does not use, so the tests can treat lines, surfaces and solids alike.
struct TypeCase {
    const char* name;
    int itype;
    int dim;                    // reference coordinates used
    ShapeAt shape;
    DShapeAt dshape;            // nullptr for the 3-D types
    Point centre;
    std::vector<Point> nodes;   // reference coordinates in node order
};

// The node lists fix the numbering the shape functions must follow. Triangle corner 3 lies at the
// origin, and mid-side nodes follow the corners: node 4 of tria6 is between 1 and 2, node 5
// between 2 and 3, node 6 between 3 and 1. In wedge15 and hexa20 the mid-edge nodes come as lower,
// vertical, then upper edges.
const TypeCase type_cases[] = {
    {"line2", 102, 1, [](const Point& p, double s[20]) { t_shape_line2(p[0], s); },
     [](const Point& p, double d[20][3]) { t_dshape_line2(p[0], d); }, {0, 0, 0},
     {{-1, 0, 0}, {1, 0, 0}}},
    {"line3", 103, 1, [](const Point& p, double s[20]) { t_shape_line3(p[0], s); },
     [](const Point& p, double d[20][3]) { t_dshape_line3(p[0], d); }, {0, 0, 0},
     {{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
    {"tria3", 203, 2, [](const Point& p, double s[20]) { t_shape_tria3(p[0], p[1], s); },
     [](const Point& p, double d[20][3]) { t_dshape_tria3(p[0], p[1], d); }, {1.0 / 3, 1.0 / 3, 0},
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
    {"tria6", 206, 2, [](const Point& p, double s[20]) { t_shape_tria6(p[0], p[1], s); },
     [](const Point& p, double d[20][3]) { t_dshape_tria6(p[0], p[1], d); }, {1.0 / 3, 1.0 / 3, 0},
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}, {0.5, 0, 0}}},
    {"quad4", 204, 2, [](const Point& p, double s[20]) { t_shape_quad4(p[0], p[1], s); },
     [](const Point& p, double d[20][3]) { t_dshape_quad4(p[0], p[1], d); }, {0, 0, 0},
     {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
    {"quad8", 208, 2, [](const Point& p, double s[20]) { t_shape_quad8(p[0], p[1], s); },
     [](const Point& p, double d[20][3]) { t_dshape_quad8(p[0], p[1], d); }, {0, 0, 0},
     {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
      {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}},
    {"tetra4", 304, 3, [](const Point& p, double s[20]) { t_shape_tetra4(p[0], p[1], p[2], s); },
     nullptr, {0.25, 0.25, 0.25},
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    {"tetra10", 310, 3, [](const Point& p, double s[20]) { t_shape_tetra10(p[0], p[1], p[2], s); },
     nullptr, {0.25, 0.25, 0.25},
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5},
      {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}},
    {"wedge6", 306, 3, [](const Point& p, double s[20]) { t_shape_wedge6(p[0], p[1], p[2], s); },
     nullptr, {1.0 / 3, 1.0 / 3, 0},
     {{1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}}},
    {"wedge15", 315, 3, [](const Point& p, double s[20]) { t_shape_wedge15(p[0], p[1], p[2], s); },
     nullptr, {1.0 / 3, 1.0 / 3, 0},
     {{1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1},
      {0.5, 0.5, -1}, {0, 0.5, -1}, {0.5, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0},
      {0.5, 0.5, 1}, {0, 0.5, 1}, {0.5, 0, 1}}},
    {"hexa8", 308, 3, [](const Point& p, double s[20]) { t_shape_hexa8(p[0], p[1], p[2], s); },
     nullptr, {0, 0, 0},
     {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
      {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {"hexa20", 320, 3, [](const Point& p, double s[20]) { t_shape_hexa20(p[0], p[1], p[2], s); },
     nullptr, {0, 0, 0},
     {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
      {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
      {0, -1, -1}, {1, 0, -1}, {0, 1, -1}, {-1, 0, -1},
      {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
      {0, -1, 1}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}}},
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The types with local derivatives: the integrated 2-D and line types.
std::vector<TypeCase> integrated_types()
{
    // The derivative tests call dshape without a null check, so the solid types must be filtered
    // out here.
    std::vector<TypeCase> v;
    for (const TypeCase& c : type_cases)
        if (c.dshape)
            v.push_back(c);
    return v;
}

// Points inside each reference shape, off every symmetry line.
std::vector<Point> inner_points(const TypeCase& c)
{
    std::vector<Point> pts = {c.centre};
    // Triangle points need xi + eta < 1, as in 0.05 + 0.85 = 0.9; tetrahedra need the same of all
    // three coordinates. A wedge combines the triangle's limit with zeta between -1 and 1.
    if (c.itype == 203 || c.itype == 206)
        pts.insert(pts.end(), {{0.2, 0.3, 0}, {0.6, 0.1, 0}, {0.05, 0.85, 0}});
    else if (c.itype == 304 || c.itype == 310)
        pts.insert(pts.end(), {{0.2, 0.3, 0.1}, {0.1, 0.15, 0.6}});
    else if (c.itype == 306 || c.itype == 315)
        pts.insert(pts.end(), {{0.2, 0.3, -0.7}, {0.6, 0.1, 0.4}});
    else
        pts.insert(pts.end(), {{0.3, -0.7, 0.45}, {-0.9, 0.2, -0.35}, {0.77, 0.61, 0.1}});
    // Lines, quadrilaterals and hexahedra share the points of the last branch, so the coordinates
    // a type lacks are cleared afterwards. The point (0.3, -0.7, 0.45) becomes (0.3, -0.7, 0) for
    // a quadrilateral and (0.3, 0, 0) for a line.
    if (c.dim < 3)
        for (Point& p : pts)
            p[2] = 0.0;
    if (c.dim < 2)
        for (Point& p : pts)
            p[1] = 0.0;
    return pts;
}

class ShapeType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ShapeType, KroneckerAtNodesAndUnusedSlotsCleared)
{
    const TypeCase& c = GetParam();
    const int n = static_cast<int>(c.nodes.size());
    for (int k = 0; k < n; ++k) {
        double shape[20];
        // The fill makes a slot that the function fails to write stand out, since 99 is neither 0
        // nor 1.
        for (double& v : shape)
            v = 99.0;
        c.shape(c.nodes[k], shape);
        // The loop covers all 20 slots. Past the type's own nodes i never equals k, so those slots
        // are expected to be zero.
        for (int i = 0; i < 20; ++i)
            EXPECT_NEAR(shape[i], i == k ? 1.0 : 0.0, 1e-15) << "node " << k + 1 << " slot " << i;
    }
}

TEST_P(ShapeType, PartitionOfUnity)
{
    const TypeCase& c = GetParam();
    for (const Point& p : inner_points(c)) {
        double shape[20];
        c.shape(p, shape);
        double sum = 0.0;
        // Summing the whole array is valid only because the shape function clears the slots beyond
        // its nodes; the array is not initialised here.
        for (double v : shape)
            sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-14) << p[0] << " " << p[1] << " " << p[2];
    }
}

class DShapeType : public ::testing::TestWithParam<TypeCase> {};

// Central differences of the shape values against the local derivatives;
// the error of a step h on these polynomials is of order h^2 and round-off.
TEST_P(DShapeType, DerivativesMatchFiniteDifferences)
{
    const TypeCase& c = GetParam();
    // The step balances two errors: truncation of order h^2 = 1e-10 and round-off of about 1e-16 /
    // 1e-5 = 1e-11. Both stay below the 1e-9 allowed, while a much smaller step would let the
    // round-off grow past it.
    const double h = 1e-5;
    for (const Point& p : inner_points(c)) {
        double dshape[20][3];
        for (auto& row : dshape)
            for (double& v : row)
                v = 99.0;
        c.dshape(p, dshape);
        for (int k = 0; k < 3; ++k) {
            // Directions the type does not have keep zero differences, so the matching columns of
            // dshape must be zero as well, as must the rows beyond its nodes.
            double fd[20] = {};
            if (k < c.dim) {
                // Only coordinate k is moved, so the quotient is the partial derivative in that
                // direction.
                Point lo = p, hi = p;
                lo[k] -= h;
                hi[k] += h;
                double slo[20], shi[20];
                c.shape(lo, slo);
                c.shape(hi, shi);
                for (int i = 0; i < 20; ++i)
                    fd[i] = (shi[i] - slo[i]) / (2.0 * h);
            }
            double sum = 0.0;
            for (int i = 0; i < 20; ++i) {
                EXPECT_NEAR(dshape[i][k], fd[i], 1e-9) << "node " << i + 1 << " dir " << k;
                sum += dshape[i][k];
            }
            // The shape functions sum to 1 everywhere, so their derivatives in each direction sum
            // to 0. This bound is much tighter than the one on the differences because no step
            // error enters.
            EXPECT_NEAR(sum, 0.0, 1e-14) << "dir " << k;
        }
    }
}

TEST_P(DShapeType, TypeDispatchAgrees)
{
    const TypeCase& c = GetParam();
    const int n = static_cast<int>(c.nodes.size());
    EXPECT_EQ(t_elem_nodes(c.itype), n);
    // The last point is off centre with unequal coordinates, for example (0.77, 0.61) for a
    // quadrilateral, so exchanged arguments would change the result.
    const Point p = inner_points(c).back();
    double want[20], got[20];
    double dwant[20][3], dgot[20][3];
    c.shape(p, want);
    c.dshape(p, dwant);
    // eta is ignored for lines: a non-zero value must not change them.
    const double eta = c.dim == 1 ? 0.7 : p[1];
    // The dispatcher returns the node count and must give bit-identical values to the direct call,
    // hence EXPECT_EQ below and no tolerance.
    EXPECT_EQ(t_elem_shape(c.itype, p[0], eta, got), n);
    EXPECT_EQ(t_elem_dshape(c.itype, p[0], eta, dgot), n);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(got[i], want[i]) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(dgot[i][k], dwant[i][k]) << i << " " << k;
    }
}

// Each table entry becomes one test named after it, so the names in the table have to be unique.
INSTANTIATE_TEST_SUITE_P(AllTypes, ShapeType, ::testing::ValuesIn(type_cases),
                         [](const auto& info) { return std::string(info.param.name); });
// Only the six types that carry a derivative function take part here.
INSTANTIATE_TEST_SUITE_P(IntegratedTypes, DShapeType, ::testing::ValuesIn(integrated_types()),
                         [](const auto& info) { return std::string(info.param.name); });

// Centre values computed by hand from the formulas.
TEST(ShapeValues, CentreValuesByHand)
{
    double s[20];
    t_shape_tria6(1.0 / 3.0, 1.0 / 3.0, s);
    for (int i = 0; i < 3; ++i) {
        // A corner gives L(2L - 1) = (1/3)(-1/3) = -1/9 and a mid-side node 4 * (1/3)(1/3) = 4/9.
        // Three of each sum to 1.
        EXPECT_NEAR(s[i], -1.0 / 9.0, 1e-15);
        EXPECT_NEAR(s[i + 3], 4.0 / 9.0, 1e-15);
    }
    t_shape_quad8(0.0, 0.0, s);
    for (int i = 0; i < 4; ++i) {
        // The corner values are negative at the centre: 4 * (-0.25) + 4 * 0.5 = 1.
        EXPECT_EQ(s[i], -0.25);
        EXPECT_EQ(s[i + 4], 0.5);
    }
    t_shape_hexa20(0.0, 0.0, 0.0, s);
    // Eight corners at -0.25 and twelve edges at 0.25 give -2 + 3 = 1.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s[i], -0.25);
    for (int i = 8; i < 20; ++i)
        EXPECT_EQ(s[i], 0.25);
    // Wedge 15 at the centre: corners (1/3)(-1/3)/2 - (1/3)/2 = -2/9,
    // lower and upper mid-edges 2/9, vertical edges 1/3.
    t_shape_wedge15(1.0 / 3.0, 1.0 / 3.0, 0.0, s);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(s[i], -2.0 / 9.0, 1e-15);
    // The vertical edges occupy slots 9 to 11, between the lower mid-edges 6 to 8 and the upper
    // ones 12 to 14, so this group is not contiguous.
    for (int i : {6, 7, 8, 12, 13, 14})
        EXPECT_NEAR(s[i], 2.0 / 9.0, 1e-15);
    for (int i = 9; i < 12; ++i)
        EXPECT_NEAR(s[i], 1.0 / 3.0, 1e-15);
    t_shape_tetra10(0.25, 0.25, 0.25, s);
    // A corner gives 0.25 * (2 * 0.25 - 1) = -0.125 and an edge 4 * 0.25 * 0.25 = 0.25, which
    // together make -0.5 + 1.5 = 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s[i], -0.125, 1e-15);
    for (int i = 4; i < 10; ++i)
        EXPECT_NEAR(s[i], 0.25, 1e-15);
}

TEST(LocalDerivatives, LinearTypesAreConstant)
{
    // The last point lies far outside the reference shapes: the functions neither clamp nor reject
    // coordinates, and a linear type has the same derivatives there.
    const double pts[][2] = {{0.0, 0.0}, {0.9, 0.05}, {-3.0, 7.0}};
    for (const auto& p : pts) {
        double d[20][3];
        t_dshape_tria3(p[0], p[1], d);
        // The three functions are xi, eta and 1 - xi - eta, which gives the rows (1, 0), (0, 1)
        // and (-1, -1).
        EXPECT_EQ(d[0][0], 1.0);
        EXPECT_EQ(d[0][1], 0.0);
        EXPECT_EQ(d[1][0], 0.0);
        EXPECT_EQ(d[1][1], 1.0);
        EXPECT_EQ(d[2][0], -1.0);
        EXPECT_EQ(d[2][1], -1.0);
        t_dshape_line2(p[0], d);
        // The reference line is 2 long, so each end function changes by 1 over 2, a slope of one
        // half.
        EXPECT_EQ(d[0][0], -0.5);
        EXPECT_EQ(d[1][0], 0.5);
    }
}

TEST(ElemTypes, UnknownCodeGivesZeroAndClearedArrays)
{
    // The codes 304 and 308 have shape functions of their own, yet this dispatch covers only line
    // and surface types and treats them as unknown. The value -203 makes sure the sign of a code
    // is not dropped.
    for (int itype : {0, 101, 205, 207, 305, 304, 308, -203}) {
        double s[20];
        double d[20][3];
        for (double& v : s)
            v = 5.0;
        for (auto& row : d)
            for (double& v : row)
                v = 5.0;
        EXPECT_EQ(t_elem_nodes(itype), 0) << itype;
        EXPECT_EQ(t_elem_shape(itype, 0.1, 0.2, s), 0) << itype;
        EXPECT_EQ(t_elem_dshape(itype, 0.1, 0.2, d), 0) << itype;
        // The arrays are cleared even when 0 is returned, so a caller that sums over all 20 slots
        // adds nothing for an unknown type.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(s[i], 0.0);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(d[i][k], 0.0);
        }
    }
}

}  // namespace

// Gauss rules: point layout, weight sums and polynomial exactness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "elemlib/elem_types.hpp"
#include "elemlib/gauss_rules.hpp"

namespace {

using Rows = std::vector<std::array<double, 4>>;
using Poly = double (*)(double, double, double);

// The n rows of a rule as (w, xi, eta, zeta), zeros beyond its columns.
template <int W>
Rows rows_of(void (*rule)(double[][W], int), int n)
{
    // Eight rows fit the largest point count used, the 8 of the hexahedron rule. The array starts
    // uninitialised, so n must be a count the rule accepts: the copy below reads n rows and would
    // otherwise pick up indeterminate values.
    double a[8][W];
    rule(a, n);
    // The zero fill lets a polynomial take three coordinates whatever the width W, so a line rule
    // arrives as (w, xi, 0, 0).
    Rows rows(n, {0.0, 0.0, 0.0, 0.0});
    for (int g = 0; g < n; ++g)
        for (int k = 0; k < W; ++k)
            rows[g][k] = a[g][k];
    return rows;
}

// One line of the parameter table. The lambdas capture nothing, so they convert to plain function
// pointers, and rows_of hides the differing column counts of the rules behind one type.
struct RuleCase {
    const char* name;
    Rows (*rows)();
    double measure;      // reference length, area or volume
    Poly poly;           // a polynomial the rule must integrate exactly
    double integral;     // its integral over the reference shape, by hand
    double tol;
};

// The exact 4-point tetrahedron coordinates are (5 -+ sqrt 5)/20; the
// rule's 7-digit decimals shift a quadratic's integral by less than 1e-9.
const RuleCase rule_cases[] = {
    {"line1", [] { return rows_of(t_gauss_line, 1); }, 2.0,
     [](double x, double, double) { return 3.0 * x + 1.0; }, 2.0, 1e-15},
    {"line2", [] { return rows_of(t_gauss_line, 2); }, 2.0,
     [](double x, double, double) { return x * x * x + x * x; }, 2.0 / 3.0, 1e-15},
    {"quad1", [] { return rows_of(t_gauss_quad, 1); }, 4.0,
     [](double x, double y, double) { return x + 2.0 * y + 1.0; }, 4.0, 1e-15},
    {"quad4", [] { return rows_of(t_gauss_quad, 4); }, 4.0,
     [](double x, double y, double) { return x * x * y * y; }, 4.0 / 9.0, 1e-15},
    {"tria1", [] { return rows_of(t_gauss_tria, 1); }, 0.5,
     [](double x, double y, double) { return x + y; }, 1.0 / 3.0, 1e-15},
    {"tria3_xx", [] { return rows_of(t_gauss_tria, 3); }, 0.5,
     [](double x, double, double) { return x * x; }, 1.0 / 12.0, 1e-15},
    {"tria3_xy", [] { return rows_of(t_gauss_tria, 3); }, 0.5,
     [](double x, double y, double) { return x * y; }, 1.0 / 24.0, 1e-15},
    {"hexa1", [] { return rows_of(t_gauss_hexa, 1); }, 8.0,
     [](double x, double y, double z) { return 1.0 + x + y + z; }, 8.0, 1e-15},
    {"hexa8", [] { return rows_of(t_gauss_hexa, 8); }, 8.0,
     [](double x, double y, double z) { return x * x * y * y * z * z; }, 8.0 / 27.0, 1e-15},
    {"wedge1", [] { return rows_of(t_gauss_wedge, 1); }, 1.0,
     [](double x, double, double z) { return x + z; }, 1.0 / 3.0, 1e-15},
    {"wedge6", [] { return rows_of(t_gauss_wedge, 6); }, 1.0,
     [](double x, double, double z) { return x * x * z * z; }, 1.0 / 18.0, 1e-15},
    {"tetra1", [] { return rows_of(t_gauss_tetra, 1); }, 1.0 / 6.0,
     [](double x, double y, double z) { return x + y + z; }, 1.0 / 8.0, 1e-15},
    {"tetra4", [] { return rows_of(t_gauss_tetra, 4); }, 1.0 / 6.0,
     [](double x, double, double) { return x * x; }, 1.0 / 60.0, 1e-9},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RuleCase. Failures then show the case name instead of raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class GaussRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GaussRule, WeightsSumToMeasureAndPolynomialIsExact)
{
    const RuleCase& c = GetParam();
    double sum_w = 0.0;
    double sum_p = 0.0;
    for (const auto& r : c.rows()) {
        sum_w += r[0];
        // The quadrature sum of w * p(xi, eta, zeta). For tetra1 the single point is the centroid,
        // where x + y + z = 3/4, and 3/4 times the weight 1/6 gives the 1/8 in the table.
        sum_p += r[0] * c.poly(r[1], r[2], r[3]);
    }
    // The weights are held to 1e-15 in each case, also for tetra4, whose looser tolerance concerns
    // its rounded coordinates and not its weights.
    EXPECT_NEAR(sum_w, c.measure, 1e-15);
    EXPECT_NEAR(sum_p, c.integral, c.tol);
}

// The generated names must be unique and made of letters, digits and underscores, which is why the
// two polynomials on the 3-point triangle are called tria3_xx and tria3_xy.
INSTANTIATE_TEST_SUITE_P(AllRules, GaussRule, ::testing::ValuesIn(rule_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GaussRules, PointOrderAndConstants)
{
    // The comparisons below use EXPECT_EQ, so the library's abscissa must be the same double as
    // this expression, not merely a close one.
    const double g = 1.0 / std::sqrt(3.0);
    EXPECT_NEAR(g, 0.5773502691896257, 2e-16);

    double q[4][3];
    t_gauss_quad(q, 4);
    // Xi runs fastest, then eta. This is not the counterclockwise order of the element's corner
    // nodes.
    const double qxy[4][2] = {{-g, -g}, {g, -g}, {-g, g}, {g, g}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q[k][0], 1.0);
        EXPECT_EQ(q[k][1], qxy[k][0]);
        EXPECT_EQ(q[k][2], qxy[k][1]);
    }

    double h[8][4];
    t_gauss_hexa(h, 8);
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the signs: bit 0 for xi, bit 1 for eta, bit 2 for zeta. Point k = 5
        // is therefore (g, -g, g).
        EXPECT_EQ(h[k][1], (k % 2) ? g : -g) << k;
        EXPECT_EQ(h[k][2], ((k / 2) % 2) ? g : -g) << k;
        EXPECT_EQ(h[k][3], (k / 4) ? g : -g) << k;
    }

    double t[3][3];
    t_gauss_tria(t, 3);
    const double txy[3][2] = {
        {2.0 / 3.0, 1.0 / 6.0}, {1.0 / 6.0, 2.0 / 3.0}, {1.0 / 6.0, 1.0 / 6.0}};
    double w[6][4];
    t_gauss_wedge(w, 6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t[k][0], 1.0 / 6.0);
        EXPECT_EQ(t[k][1], txy[k][0]);
        EXPECT_EQ(t[k][2], txy[k][1]);
        for (int level = 0; level < 2; ++level) {
            // The wedge rule repeats the three triangle points in the same order, first at zeta =
            // -g and then at +g. Triangle point k = 1 on the upper level is row 4.
            const double* row = w[k + 3 * level];
            EXPECT_EQ(row[0], 1.0 / 6.0);
            EXPECT_EQ(row[1], txy[k][0]);
            EXPECT_EQ(row[2], txy[k][1]);
            EXPECT_EQ(row[3], level ? g : -g);
        }
    }

    double te[4][4];
    t_gauss_tetra(te, 4);
    // These must match the rule's decimals digit for digit. They satisfy 3a + b = 1, so the last
    // point (a, a, a) has b as its fourth barycentric coordinate.
    const double a = 0.1381966;
    const double b = 0.5854102;
    const double txyz[4][3] = {{b, a, a}, {a, b, a}, {a, a, b}, {a, a, a}};
    for (int k = 0; k < 4; ++k) {
        // Each point carries a quarter of the reference volume 1/6.
        EXPECT_EQ(te[k][0], 1.0 / 24.0);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(te[k][d + 1], txyz[k][d]);
    }

    double l[2][2];
    t_gauss_line(l, 2);
    EXPECT_EQ(l[0][1], -g);
    EXPECT_EQ(l[1][1], g);
}

// True when rule(a, n) leaves every entry of a filled array as it was.
template <int W>
bool leaves_untouched(void (*rule)(double[][W], int), int n)
{
    // No multi-point rule can write this value as a result: its coordinates stay within -1 to 1
    // and its weights do not exceed 1.
    constexpr double sentinel = 42.0;
    double a[8][W];
    for (auto& row : a)
        for (double& v : row)
            v = sentinel;
    rule(a, n);
    // All eight rows are scanned, not just the first n, so a write to a later row also counts as a
    // change.
    for (const auto& row : a)
        for (double v : row)
            if (v != sentinel)
                return false;
    return true;
}

TEST(GaussRules, UnsupportedCountLeavesArrayUntouched)
{
    // The multi-point count of each rule; 1 is accepted by all.
    for (int n : {0, 2, 3, 4, 5, 6, 8, 9, -1}) {
        // The expected value is false only for the supported count, so each rule is also shown to
        // write something when it should. The count 9 exceeds the rows of the array and relies on
        // the rule returning without a write.
        EXPECT_EQ(leaves_untouched(t_gauss_hexa, n), n != 8) << n;
        EXPECT_EQ(leaves_untouched(t_gauss_wedge, n), n != 6) << n;
        EXPECT_EQ(leaves_untouched(t_gauss_tetra, n), n != 4) << n;
        EXPECT_EQ(leaves_untouched(t_gauss_quad, n), n != 4) << n;
        EXPECT_EQ(leaves_untouched(t_gauss_tria, n), n != 3) << n;
        EXPECT_EQ(leaves_untouched(t_gauss_line, n), n != 2) << n;
    }
}

TEST(ElemGauss, IntegrationRuleByType)
{
    struct Case { int itype; int npoints; double measure; };
    const Case cases[] = {{203, 3, 0.5}, {206, 3, 0.5}, {204, 4, 4.0},
                          {208, 4, 4.0}, {102, 2, 2.0}, {103, 2, 2.0}};
    for (const Case& c : cases) {
        double rule[t_elem_max_gauss][3];
        // An ASSERT, because the count decides how many rows of the uninitialised array are summed
        // next.
        ASSERT_EQ(t_elem_gauss(c.itype, rule), c.npoints) << c.itype;
        double sum = 0.0;
        for (int p = 0; p < c.npoints; ++p)
            sum += rule[p][0];
        EXPECT_NEAR(sum, c.measure, 1e-15) << c.itype;
    }
    double rule[t_elem_max_gauss][3];
    ASSERT_EQ(t_elem_gauss(102, rule), 2);
    EXPECT_EQ(rule[0][1], -1.0 / std::sqrt(3.0));
    EXPECT_EQ(rule[1][1], 1.0 / std::sqrt(3.0));
    // A line rule shares the three-column layout, and its unused eta column must be set to zero.
    EXPECT_EQ(rule[0][2], 0.0);
    EXPECT_EQ(rule[1][2], 0.0);
    // The solid codes 304 and 308 give 0 points here just like codes that name no element.
    for (int bad : {0, 205, 304, 308, 101, 305})
        EXPECT_EQ(t_elem_gauss(bad, rule), 0) << bad;
}

}  // namespace

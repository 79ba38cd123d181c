// probeval's interpolation in process: matinv, the bilinear fit through the
// four quadrant records, a point on a record's column, the singular fit and
// a point beside the data.
#include <gtest/gtest.h>

#include <cmath>

#include "pb_matinv.hpp"
#include "pv_field.hpp"

namespace {

// A set of stored records with the given centres and vectors.
FieldSet make_set(const std::vector<FieldRecord>& recs, double h)
{
    FieldSet s;
    for (const FieldRecord& r : recs)
        for (int c = 0; c < 3; ++c) {
            s.pos.push_back(r.pos[c]);
            s.vec.push_back(r.vec[c]);
        }
    s.h = h;
    return s;
}

// Centres ((i + 0.5) d, (j + 0.5) d) of an n by n grid with vectors f(x, y).
template <class F>
FieldSet grid_set(int n, double d, F f)
{
    std::vector<FieldRecord> recs;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            FieldRecord r;
            r.pos = {(i + 0.5) * d, (j + 0.5) * d, 0.0};
            r.vec = f(r.pos[0], r.pos[1]);
            recs.push_back(r);
        }
    return make_set(recs, d);
}

} // namespace

TEST(Matinv, InversesWithPivotingInBothPrecisions)
{
    struct Case {
        int n;
        std::vector<double> a, inv;   // by rows, for reading
    };
    const Case cases[] = {
        {1, {4.0}, {0.25}},
        {2, {0, 1, 1, 0}, {0, 1, 1, 0}},                       // a zero first pivot
        {2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}},             // 1/10 [6 -7; -2 4]
        {3, {1, 2, 0, 0, 1, 0, 0, 0, 2}, {1, -2, 0, 0, 1, 0, 0, 0, 0.5}},
    };
    for (const Case& c : cases) {
        double a[100] = {}, inv[100] = {};
        float af[100] = {}, invf[100] = {};
        for (int r = 0; r < c.n; ++r)
            for (int k = 0; k < c.n; ++k) {
                a[k * 10 + r] = c.a[static_cast<std::size_t>(r * c.n + k)];
                af[k * 10 + r] = static_cast<float>(a[k * 10 + r]);
            }
        ASSERT_EQ(matinv(a, inv, 10, c.n), 0) << c.n;
        ASSERT_EQ(matinv(af, invf, 10, c.n), 0) << c.n;
        for (int r = 0; r < c.n; ++r)
            for (int k = 0; k < c.n; ++k) {
                const double want = c.inv[static_cast<std::size_t>(r * c.n + k)];
                EXPECT_NEAR(inv[k * 10 + r], want, 1e-15) << c.n << " " << r << k;
                EXPECT_NEAR(invf[k * 10 + r], want, 1e-6) << c.n << " " << r << k;
            }
    }
}

TEST(Matinv, SingularAtPivotsOfAtMostTenToTheMinusThirty)
{
    // Rows 1, x, y, x y of four points on the line y = 2 x + 1.
    double line[100] = {};
    const double xs[4] = {0.0, 1.0, 2.0, 5.0};
    for (int r = 0; r < 4; ++r) {
        const double x = xs[r], y = 2 * x + 1;
        line[0 * 10 + r] = 1;
        line[1 * 10 + r] = x;
        line[2 * 10 + r] = y;
        line[3 * 10 + r] = x * y;
    }
    double inv[100] = {};
    EXPECT_EQ(matinv(line, inv, 10, 4), -1);
    double tiny[100] = {1e-30}, small[100] = {2e-30};
    EXPECT_EQ(matinv(tiny, inv, 10, 1), -1);
    ASSERT_EQ(matinv(small, inv, 10, 1), 0);
    EXPECT_DOUBLE_EQ(inv[0], 5e29);
    float lastf[100] = {1.0f, 0.0f};   // [1 0; 0 1e-31]: the back substitution finds it
    lastf[11] = 1e-31f;
    float invf[100] = {};
    EXPECT_EQ(matinv(lastf, invf, 10, 2), -1);
}

TEST(Fldint, BilinearFieldIsExactInsideTheGrid)
{
    const double d = 0.01;
    auto f = [](double x, double y) {
        return std::array<double, 3>{1 + 2 * x + 3 * y + 40 * x * y, -0.5 + 7 * x * y, 9.0};
    };
    FieldSet set = grid_set(6, d, f);
    FILE* log = std::tmpfile();
    // Inside a cell of centres, on a centre (the ring starts beyond it) and
    // on a row of centres.
    const double pts[][2] = {{0.0123, 0.0271}, {0.0449, 0.0051}, {0.025, 0.025}, {0.0312, 0.035}};
    for (const auto& p : pts) {
        const std::array<double, 3> v = fldint({p[0], p[1], 0.0}, set, log);
        const std::array<double, 3> want = f(p[0], p[1]);
        EXPECT_NEAR(v[0], want[0], 1e-12) << p[0] << " " << p[1];
        EXPECT_NEAR(v[1], want[1], 1e-12) << p[0] << " " << p[1];
        EXPECT_EQ(v[2], 0.0);   // the plane: component 3 is not fitted
    }
    std::fclose(log);
}

TEST(Fldint, PointOnAColumnOfCentresUsesTheColumnsBesideIt)
{
    // bx = x^2 is not bilinear: the columns at x_k -+ d give x_k^2 + d^2,
    // the column through the point itself would give x_k^2.
    const double d = 0.01;
    FieldSet set = grid_set(6, d, [](double x, double) {
        return std::array<double, 3>{x * x, 0.0, 0.0};
    });
    FILE* log = std::tmpfile();
    const double xk = 0.025;
    const std::array<double, 3> v = fldint({xk, 0.0213, 0.0}, set, log);
    EXPECT_NEAR(v[0], xk * xk + d * d, 1e-15);
    std::fclose(log);
}

TEST(Fldint, SingularFitAndPointsBesideTheDataGiveMeans)
{
    FILE* log = std::tmpfile();
    // Four records, one per quadrant, 1e-16 from the point: the x y column
    // is below the pivot limit, so the values 1..4 are averaged (a fit
    // would not give 2.5 off the centre). Four records also end the
    // candidate search, which holds them all.
    const double a = 1e-16;
    FieldSet tiny = make_set({{{a, a, 0}, {1, 10, 0}},
                              {{-a, a, 0}, {2, 20, 0}},
                              {{-a, -a, 0}, {3, 30, 0}},
                              {{a, -a, 0}, {4, 40, 0}}},
                             a);
    std::array<double, 3> v = fldint({0.3 * a, 0.2 * a, 0.0}, tiny, log);
    EXPECT_DOUBLE_EQ(v[0], 2.5);
    EXPECT_DOUBLE_EQ(v[1], 25.0);

    // Left of a 4 x 4 grid no record has dx < 0: after 20 rings the four
    // nearest records (the first column) are averaged.
    const double d = 0.01;
    FieldSet grid = grid_set(4, d, [](double x, double y) {
        return std::array<double, 3>{x, 100 * y, 0.0};
    });
    v = fldint({-0.05, 0.0151, 0.0}, grid, log);
    EXPECT_NEAR(v[0], 0.005, 1e-15);
    EXPECT_NEAR(v[1], 100 * (0.005 + 0.015 + 0.025 + 0.035) / 4, 1e-13);
    std::fclose(log);
}

// The slope column of a point block and the lookup of a material table at
// an element's field intensity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bh_table_fixture.hpp"

using namespace bh_test;

namespace {

std::vector<bh_point> points(const std::vector<Pt>& pts)
{
    std::vector<bh_point> v;
    for (const Pt& p : pts)
        v.push_back({p.h, p.b, p.mu});
    return v;
}

std::vector<double> slopes_of(const std::vector<Pt>& pts, double eps = 1e-60)
{
    std::vector<bh_point> v = points(pts);
    std::vector<double> s(v.size(), -1.0);
    MemLog log;
    hs_set_dbdh_hys(static_cast<int>(v.size()), v.data(), s.data(), eps, log.fp);
    EXPECT_EQ(log.text(), "");
    return s;
}

struct Law {
    double bb, amu, b0;
};

Law refer(const std::vector<bh_point>& pts, double hh, double eps = 1e-60)
{
    Law r{};
    MemLog log;
    bh_table_refer(1, hh, &r.bb, &r.amu, &r.b0, static_cast<int>(pts.size()), pts.data(), eps,
                   log.fp);
    EXPECT_EQ(log.text(), "");
    return r;
}

Outcome refer_fails(const std::vector<bh_point>& pts, int notbl, double hh, int notd = -1)
{
    WorkFolder wf;
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        double bb = 0, amu = 0, b0 = 0;
        bh_table_refer(notbl, hh, &bb, &amu, &b0, notd < 0 ? static_cast<int>(pts.size()) : notd,
                       pts.data(), 1e-60, log);
    });
}

const double not_a_number = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Slopes worked by hand: the chord slopes from the pivot (the start of the
// steepest chord), the pivot taking its neighbour or the mean of its two.
TEST(BhSlopes, PivotAndBranches)
{
    struct Case {
        const char* what;
        std::vector<Pt> pts;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"pivot at the origin", {{0, 0, 0}, {100, 1, 0}, {200, 1.5, 0}}, {0.01, 0.01, 0.0075}},
        // Steepest chord 1 -> 2 (slope 0.1): s0 = 0.1/10, s2 = 1/10, s3 = 1.1/20,
        // s1 = (0.01 + 0.1) / 2.
        {"pivot inside", {{0, 0, 0}, {10, 0.1, 0}, {20, 1.1, 0}, {30, 1.2, 0}},
         {0.01, 0.055, 0.1, 0.055}},
        // Split after point 2 (H 0, then 100): lower branch pivot 1 (chord 1 -> 2,
        // slope 0.01), upper branch pivot 3 (its only chord, 0.005).
        {"two branches",
         {{-200, -1.5, 0}, {-100, -1, 0}, {0, 0, 0}, {100, 1, 0}, {200, 1.5, 0}},
         {0.005, 0.0075, 0.01, 0.005, 0.005}},
        // A negative first point alone is no branch: the block stays whole,
        // pivot 0 (chord 0 -> 1, slope 0.02).
        {"negative first point only", {{-50, -1, 0}, {50, 1, 0}, {150, 1.5, 0}},
         {0.02, 0.02, 0.0125}},
    };
    for (const Case& k : cases) {
        std::vector<double> s = slopes_of(k.pts);
        ASSERT_EQ(s.size(), k.want.size()) << k.what;
        for (std::size_t i = 0; i < s.size(); ++i)
            EXPECT_NEAR(s[i], k.want[i], 1e-15) << k.what << " point " << i;
    }
}

TEST(BhSlopes, Errors)
{
    const std::string head = "\n      ... in func. hs_set_dbdh_hys ...\n";
    struct Case {
        const char* what;
        std::vector<Pt> pts;
        double eps;
        std::string log;
    };
    const Case cases[] = {
        {"one point", {{0, 0, 0}}, 1e-60, head + "      Error. notd_hys <= 1.\n"},
        {"equal H", {{0, 0, 0}, {10, 1, 0}, {10, 2, 0}}, 1e-60,
         head + "      Error. fabs(dh) = 0.0 in setting ipnt_max. \n"},
        {"H not a number", {{0, 0, 0}, {not_a_number, 1, 0}}, 1e-60,
         head + "      Error. fabs(dh) = 0.0 in setting ipnt_max. \n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        std::vector<bh_point> v = points(k.pts);
        Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            std::vector<double> s(v.size());
            hs_set_dbdh_hys(static_cast<int>(v.size()), v.data(), s.data(), k.eps, log);
        });
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
}

// Points (0, 0, 0.02), (100, 1, 0.01), (200, 1.5, 0.004); values by hand.
TEST(BhTableRefer, InsideAtAPointAndOutside)
{
    const std::vector<bh_point> pts = points({{0, 0, 0.02}, {100, 1, 0.01}, {200, 1.5, 0.004}});
    struct Case {
        const char* what;
        double hh;
        Law want;
    };
    const Case cases[] = {
        // mu halfway between 0.02 and 0.01.
        {"inside", 50, {0.5, 0.015, 0.5 - 0.015 * 50}},
        {"at the first point", 0, {0, 0.02, 0}},
        {"at point 2", 100, {1, 0.01, 0}},
        // B along the first segment, -0.5; mu the chord to the last point,
        // (-0.5 - 1.5) / (-50 - 200) = 0.008.
        {"below", -50, {-0.5, 0.008, -0.5 + 0.008 * 50}},
        // B along the last segment, 2.0; mu the chord to the first point, 2/300.
        {"above", 300, {2.0, 2.0 / 300, 0}},
    };
    for (const Case& k : cases) {
        Law r = refer(pts, k.hh);
        EXPECT_NEAR(r.bb, k.want.bb, 1e-14) << k.what;
        EXPECT_NEAR(r.amu, k.want.amu, 1e-16) << k.what;
        EXPECT_NEAR(r.b0, k.want.b0, 1e-13) << k.what;
        EXPECT_NEAR(r.amu * k.hh + r.b0, r.bb, 1e-13) << k.what;
    }
}

// At a table point the lookup takes the segment that ends there: a flat
// segment after the point only stops a lookup beyond it.
TEST(BhTableRefer, AtAPointTheSegmentEndingThere)
{
    const std::vector<bh_point> pts = points({{0, 0, 0.02}, {100, 1, 0.01}, {200, 1, 0.004}});
    Law r = refer(pts, 100);
    EXPECT_NEAR(r.bb, 1.0, 1e-15);
    EXPECT_NEAR(r.amu, 0.01, 1e-16);
    Outcome o = refer_fails(pts, 3, 100.5);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "      Error. in bh_table_refer.   not = 3\n             b2 < b1 \n");
}

TEST(BhTableRefer, Errors)
{
    const std::string first = "      Error. in bh_table_refer.   not = 2\n";
    const std::vector<bh_point> good = points({{0, 0, 0.02}, {100, 1, 0.01}});
    struct Case {
        const char* what;
        std::vector<bh_point> pts;
        int notbl;
        double hh;
        int notd;
        std::string log;
    };
    const Case cases[] = {
        {"table 0", good, 0, 10, -1, "      Error. in bh_table_refer.\n             not <= 0 \n"},
        {"one point", good, 2, 10, 1, "      Error. in bh_table_refer.\n             notd < 2 \n"},
        {"equal H", points({{0, 0, 1}, {0, 1, 1}}), 2, 10, -1, first + "             h2 < h1 \n"},
        {"H not a number", points({{0, 0, 1}, {not_a_number, 1, 1}}), 2, 10, -1,
         first + "             h2 < h1 \n"},
        {"negative mu inside", points({{0, 0, -0.02}, {100, 1, -0.02}}), 2, 50, -1,
         first + "             amu < 0.0\n" + "             hh  = 5.000000e+01 \n" +
             "             bb  = 5.000000e-01 \n" + "             amu = -2.000000e-02 \n"},
        // amu < eps is false for a slope that is not a number; it must stop
        // the run all the same.
        {"field not a number", good, 2, not_a_number, -1,
         first + "             amu < 0.0\n" + "             hh  = nan \n" +
             "             bb  = nan \n" + "             amu = nan \n"},
    };
    for (const Case& k : cases) {
        Outcome o = refer_fails(k.pts, k.notbl, k.hh, k.notd);
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
}

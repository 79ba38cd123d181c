// Branch construction over one table with hhmax = 2: the virgin curve is
// the line B = 0.75 H, so outside the amplitude and at its knee points the
// branch is known by hand, and the major loop hits the loop curve's table
// points where the scaled H does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hs_branch.hpp"

namespace {

constexpr double eps = 1e-12;

const std::vector<hs_table_point> table{
    {-2.0, -1.5, 0.0, -1.5}, {-1.0, -0.75, 0.0, 0.3}, {0.0, 0.0, 0.0, 1.25},
    {1.0, 0.75, 0.0, 1.45},  {2.0, 1.5, 0.0, 1.5}};

// The same virgin curve with a loop curve of little remanence (z(0) below
// 0.8 bbmax): the synthetic loop is then mapped onto it.
const std::vector<hs_table_point> weak{
    {-2.0, -1.5, 0.0, -1.5}, {-1.0, -0.9, 0.0, -0.5}, {0.0, 0.0, 0.0, 0.6},
    {1.0, 0.9, 0.0, 1.2},    {2.0, 1.5, 0.0, 1.5}};

std::vector<hs_point> build(const std::vector<double>& hist, int maxtdat = 100,
                            const std::vector<hs_table_point>& tab = table)
{
    hs_work w;
    hs_alloc_work(w, maxtdat, stderr);
    std::vector<hs_point> out(maxtdat);
    const int n = hs_get_hyscurve(static_cast<int>(tab.size()), tab.data(),
                                  static_cast<int>(hist.size()), hist.data(), 2, 0.25, out.data(),
                                  w, eps, stderr);
    out.resize(n);
    return out;
}

double b_at(const std::vector<hs_point>& c, double h)
{
    for (const auto& p : c)
        if (std::fabs(p.h - h) < 1e-12)
            return p.b;
    ADD_FAILURE() << "no point at H = " << h;
    return NAN;
}

struct Case {
    std::string name;
    std::vector<double> hist;
    int notd;        // 1 + divisions between knee points + 2 x virgin divisions
    double hhmvgn;   // the amplitude remembered
};

} // namespace

TEST(Branch, EveryHistoryGivesAMonotoneBranchJoinedToTheVirginCurve)
{
    const std::vector<Case> cases{
        // knees (-1, 1): 8 divisions; 4 on each virgin part
        {"major loop", {0.5, 1.0}, 17, 1.0},
        // knees (-1, -0.5, 0.8, 1): 2 + 5 + 2 (0.2 wide, still ndiv_min)
        {"two minor passes", {1.0, -0.5, 0.8}, 18, 1.0},
        // knees (-1, -0.2, 1): 3 + 4
        {"largest excursion negative", {-1.0, 0.2}, 16, 1.0},
        // knees (-1.2, 1.2): 9 divisions; trunc(0.8 / 0.25) = 3 outside
        {"last value the largest", {1.0, 1.2}, 16, 1.2},
        // clamped to hhmax: no virgin part, 16 divisions
        {"beyond hhmax", {0.5, 3.0}, 17, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curve = build(c.hist);
        ASSERT_EQ(static_cast<int>(curve.size()), c.notd);
        EXPECT_DOUBLE_EQ(curve.front().h, -2.0);
        EXPECT_DOUBLE_EQ(curve.back().h, 2.0);
        for (size_t i = 1; i < curve.size(); ++i) {
            EXPECT_LT(curve[i - 1].h, curve[i].h) << i;
            EXPECT_LT(curve[i - 1].b, curve[i].b) << i;
        }
        // Virgin curve outside the amplitude, and the loop meets it there.
        for (const auto& p : curve) {
            if (std::fabs(p.h) >= c.hhmvgn - 1e-12) {
                EXPECT_NEAR(p.b, 0.75 * p.h, 1e-12) << p.h;
            }
        }
        std::vector<double> slopes(curve.size());
        tl::hs_set_dbdh_hys(static_cast<int>(curve.size()), curve.data(), slopes.data(), eps,
                            stderr);
        for (double s : slopes)
            EXPECT_GT(s, 0.0);
    }
}

TEST(Branch, MajorLoopIsTheLoopCurveScaledToTheAmplitude)
{
    // B(H) = (Bv / bbmax) z(H hhmax / hhmvgn) = 0.5 z(2 H).
    const auto curve = build({0.5, 1.0});
    EXPECT_NEAR(b_at(curve, -0.5), 0.5 * 0.3, 1e-12);
    EXPECT_NEAR(b_at(curve, 0.0), 0.5 * 1.25, 1e-12);
    EXPECT_NEAR(b_at(curve, 0.5), 0.5 * 1.45, 1e-12);
    // An amplitude at hhmax is the loop curve itself.
    const auto full = build({0.5, 3.0});
    for (const auto& p : table)
        EXPECT_NEAR(b_at(full, p.h), p.z, 1e-12) << p.h;
}

TEST(Branch, MinorBranchesKeepTheirReturnPointsAndStayInsideTheLoop)
{
    const auto major = build({0.5, 1.0});
    const auto minor = build({1.0, -0.5, 0.8});
    // The first return point after the maximum lies on the major loop.
    EXPECT_NEAR(b_at(minor, -0.5), b_at(major, -0.5), 1e-12);
    // The branch now descends from 0.8, below the major descending branch
    // 0.5 z(1.6).
    std::vector<double> x, z, s(5), h(5);
    std::vector<t_spline_row> rows(5);
    for (const auto& p : table) {
        x.push_back(p.h);
        z.push_back(p.z);
    }
    t_set_spline(5, x.data(), z.data(), s.data(), h.data(), rows.data(), eps, stderr);
    const double on_major = 0.5 * t_spline_refer(5, x.data(), z.data(), s.data(), 1.6, eps, stderr);
    EXPECT_LT(b_at(minor, 0.8), on_major - 1e-3);
}

TEST(Branch, ClosedMinorLoopsAreWipedOut)
{
    // The reversal at 0.8 closes the loop -0.5 .. 0.6 .. -0.3: the marks of
    // 0.6 and -0.3 are forgotten.
    const auto closed = build({1.0, -0.5, 0.6, -0.3, 0.8});
    const auto plain = build({1.0, -0.5, 0.8});
    ASSERT_EQ(closed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_DOUBLE_EQ(closed[i].h, plain[i].h);
        EXPECT_DOUBLE_EQ(closed[i].b, plain[i].b);
    }
    // A larger excursion wipes out everything before it.
    const auto outgrown = build({0.5, -0.5, 1.0});
    const auto major = build({0.5, 1.0});
    ASSERT_EQ(outgrown.size(), major.size());
    for (size_t i = 0; i < major.size(); ++i)
        EXPECT_DOUBLE_EQ(outgrown[i].b, major[i].b);
}

TEST(Branch, NegativeExcursionIsThePointMirrorOfThePositiveOne)
{
    const auto neg = build({-1.0, 0.2});
    const auto pos = build({1.0, -0.2});
    ASSERT_EQ(neg.size(), pos.size());
    const size_t n = pos.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(neg[i].h, -pos[n - 1 - i].h);
        EXPECT_DOUBLE_EQ(neg[i].b, -pos[n - 1 - i].b);
    }
}

TEST(Branch, SyntheticLoopRunsThroughItsFixedPointsWithAContinuousSlope)
{
    const hs_loop_limits l{2.0, -2.0, 1.5, -1.5, 1.2};
    EXPECT_DOUBLE_EQ(hs_synth_branch(2.0, l), 1.5);
    EXPECT_DOUBLE_EQ(hs_synth_branch(0.0, l), 1.2);
    EXPECT_DOUBLE_EQ(hs_synth_branch(-2.0, l), -1.5);
    const double d = 1e-6;
    const double left = (hs_synth_branch(0.0, l) - hs_synth_branch(-d, l)) / d;
    const double right = (hs_synth_branch(d, l) - hs_synth_branch(0.0, l)) / d;
    EXPECT_NEAR(left, 4.0 * 0.3 / 2.0, 1e-5);
    EXPECT_NEAR(right, 4.0 * 0.3 / 2.0, 1e-5);
}

TEST(Branch, WeakLoopCurveIsReachedThroughTheSyntheticOne)
{
    const hs_loop_limits l{2.0, -2.0, 1.5, -1.5, 1.2};
    // On the synthetic curves the mapping gives the table's loop curve
    // (linear between its points), on the virgin curve the virgin curve.
    const int n = static_cast<int>(weak.size());
    EXPECT_NEAR(hs_map_branch(0.5, hs_synth_branch(0.5, l), l, n, weak.data(), eps),
                0.6 + 0.5 * 0.6, 1e-12);
    EXPECT_NEAR(hs_map_branch(-0.5, -hs_synth_branch(0.5, l), l, n, weak.data(), eps),
                -(0.6 + 0.5 * 0.6), 1e-12);
    EXPECT_NEAR(hs_map_branch(0.5, 0.45, l, n, weak.data(), eps), 0.45, 1e-12);
    // A loop at full amplitude is the synthetic curve, mapped: the table's
    // loop curve at every branch point.
    const auto full = build({3.0}, 100, weak);
    for (const auto& p : full) {
        const double z = hs_map_branch(p.h, hs_synth_branch(p.h, l), l, n, weak.data(), eps);
        EXPECT_NEAR(p.b, z, 1e-12) << p.h;
    }
    EXPECT_NEAR(b_at(full, 0.0), 0.6, 1e-12);
    EXPECT_NEAR(b_at(full, -1.0), -0.5, 1e-12);
}

TEST(BranchSlopes, SteepestChordAndInterpolationBetweenItsNeighbours)
{
    // Chords: steepest (1, 1)-(2, 3) at 2; from point 1 the others give 1
    // and 2 (1.5 for the last); slopes run 1 .. 2 over points 0 .. 2.
    const std::vector<hs_point> pts{{0.0, 0.0}, {1.0, 1.0}, {2.0, 3.0}, {3.0, 4.0}};
    std::vector<double> s(4);
    tl::hs_set_dbdh_hys(4, pts.data(), s.data(), eps, stderr);
    EXPECT_DOUBLE_EQ(s[0], 1.0);
    EXPECT_DOUBLE_EQ(s[1], 1.5);
    EXPECT_DOUBLE_EQ(s[2], 2.0);
    EXPECT_DOUBLE_EQ(s[3], 1.5);
    const std::vector<hs_point> line{{-1.0, -2.0}, {0.0, 0.0}, {2.0, 4.0}};
    tl::hs_set_dbdh_hys(3, line.data(), s.data(), eps, stderr);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(s[i], 2.0);
}

TEST(BranchDeathTest, BadInputsAndOverfullHistoriesEndTheRun)
{
    // As many reversals as the history holds: the return points need one
    // entry more than maxtdat, and the branch cannot fit.
    const std::vector<hs_table_point> small{
        {-2.0, -1.5, 0.0, -1.5}, {0.0, 0.0, 0.0, 1.25}, {2.0, 1.5, 0.0, 1.5}};
    EXPECT_EXIT(build({1.0, -0.75, 0.5, -0.25}, 4, small), testing::ExitedWithCode(1),
                "in func. hs_get_hyscurve .*\n.*notd_hys > maxtdat.\n *notd_hys = 10,  maxtdat = 4\n");
    std::vector<hs_table_point> skew = table;
    skew.front().h = -1.5;
    EXPECT_EXIT(build({1.0}, 100, skew), testing::ExitedWithCode(1), "hhmin != -hhmax");
    EXPECT_EXIT(build({0.0, 0.0}), testing::ExitedWithCode(1), "hhmvgn <= 0.0");
    const std::vector<hs_point> same{{1.0, 0.0}, {1.0, 1.0}};
    std::vector<double> s(2);
    EXPECT_EXIT(tl::hs_set_dbdh_hys(2, same.data(), s.data(), eps, stderr),
                testing::ExitedWithCode(1),
                "in func. hs_set_dbdh_hys .*\n.*fabs\\(dh\\) = 0.0 in setting ipnt_max.");
}

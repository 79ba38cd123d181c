// Unit-diagonal and flagged-row sweeps, and the flags of ctlmg_sns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "kit_relax_nl.hpp"
#include "work_folder.hpp"

namespace {

// A unit-diagonal chain: row i holds 1 at i and -0.25 at i - 1 and i + 1.
struct Chain {
    int nd;
    // Entries of all rows lie end to end in a, with 1-based columns at the same places in lnt. lnd
    // holds the entry count of each row, so a reader must walk the rows in order to find where one
    // starts.
    std::vector<float> a, b;
    std::vector<int> lnd, lnt;
};

Chain make_chain(int nd)
{
    Chain c{nd, {}, {}, {}, {}};
    for (int i = 1; i <= nd; ++i) {
        int n = 0;
        for (int j : {i - 1, i, i + 1})
            if (j >= 1 && j <= nd) {
                // The end rows have no neighbour on one side and store two entries instead of
                // three, so nd = 10 gives 2 + 8 * 3 + 2 = 28 entries, in ascending column order.
                c.a.push_back(j == i ? 1.0f : -0.25f);
                c.lnt.push_back(j);
                ++n;
            }
        c.lnd.push_back(n);
        c.b.push_back(static_cast<float>(i % 4));
    }
    return c;
}

} // namespace

TEST(KitRelaxNl, CtlmgFlagsFourSeriesAndTheEntriesOfEveryStepRow)
{
    Chain c = make_chain(10);
    int nd = 10, ns = static_cast<int>(c.a.size()), step = 3, ignored = 0;
    // Both flag arrays start at 7, a value that is neither flag, so an element the routine failed
    // to write would show up, including those expected to be 0.
    std::vector<int> lmg(10, 7), lmge(c.a.size(), 7);
    ctlmg_sns(lmg.data(), lmge.data(), c.lnd.data(), &ignored, c.lnt.data(), &ignored, &nd,
              &ignored, &ns, &step);
    EXPECT_EQ(lmg, (std::vector<int>{-1, -1, 0, -1, 0, 0, -1, -1, 0, -1}));
    int e = 0;
    for (int r = 1; r <= nd; ++r)
        for (int n = 0; n < c.lnd[r - 1]; ++n, ++e) {
            // An entry is flagged only if its row is a step row (1, 4, 7, 10) and its column is a
            // flagged point. Row 4 has columns 3, 4, 5 and expects 0, -1, 0; row 2 expects zeros
            // throughout, although point 2 itself is flagged.
            const bool want = (r - 1) % 3 == 0 && lmg[c.lnt[e] - 1] != 0;
            EXPECT_EQ(lmge[e], want ? -1 : 0) << "row " << r << " column " << c.lnt[e];
        }
}

TEST(KitRelaxNl, FlaggedSweepKeepsEveryActivePointAsAnEndPoint)
{
    // Active rows 1, 2 and 6 with their diagonal entries only: X = B there
    // after one sweep at OMG 1, then straight lines between them.
    Chain c = make_chain(7);
    std::vector<int> lmg{-1, -1, 0, 0, 0, -1, 0}, lmge(c.a.size(), 0);
    for (std::size_t e = 0; e < c.a.size(); ++e)
        lmge[e] = c.a[e] == 1.0f ? -1 : 0;
    // The zero start matters for row 7, which lies past the last active point and must still be 0
    // at the end.
    std::vector<float> x(7, 0.0f);
    float omg = 1.0f;
    int md = 7, nd = 7, ms = 0, ns = static_cast<int>(c.a.size()), nitr = 1;
    mgsorinnl_sns(x.data(), c.a.data(), c.b.data(), &omg, lmg.data(), lmge.data(), &md, &nd, &ms,
                  &ns, c.lnd.data(), c.lnt.data(), &nitr);
    EXPECT_FLOAT_EQ(x[0], c.b[0]);
    EXPECT_FLOAT_EQ(x[1], c.b[1]) << "active point 2 was overwritten";
    EXPECT_FLOAT_EQ(x[5], c.b[5]);
    // Point 2 + m weighs the ends 2 and 6 by 4 - m and m, four being their distance. Both ends
    // hold 2 here (2 % 4 and 6 % 4), so points 3 to 5 expect 2.
    for (int m = 1; m < 4; ++m)
        EXPECT_FLOAT_EQ(x[1 + m], ((4 - m) * c.b[1] + m * c.b[5]) / 4.0f);
    EXPECT_FLOAT_EQ(x[6], 0.0f);
}

TEST(KitRelaxNl, InSweepInterpolationBetweenPointsOneAndFive)
{
    Chain c = make_chain(6);
    std::vector<int> lmg{-1, 0, 0, 0, -1, 0};
    std::vector<float> x(6, 1.0f);
    float omg = 0.8f;
    int md = 6, nd = 6, ms = 0, ns = static_cast<int>(c.a.size());
    for (int nitr : {1, 2, 3}) {
        // Refilling x makes each sweep count an independent run, and gives point 6, which has no
        // active point after it, the known value 1 to keep.
        std::fill(x.begin(), x.end(), 1.0f);
        // The entry flags are passed as null, so this call relies on the routine working from lmg
        // alone.
        mgsorinnl2_sns(x.data(), c.a.data(), c.b.data(), &omg, lmg.data(), nullptr, &md, &nd, &ms,
                       &ns, c.lnd.data(), c.lnt.data(), &nitr);
        // The ends are read from the result itself, so these checks pin down the interpolation and
        // not the values the sweeps reach.
        EXPECT_FLOAT_EQ(x[1], (3 * x[0] + x[4]) / 4);
        EXPECT_FLOAT_EQ(x[2], (2 * x[0] + 2 * x[4]) / 4);
        EXPECT_FLOAT_EQ(x[3], (x[0] + 3 * x[4]) / 4);
        EXPECT_FLOAT_EQ(x[5], 1.0f);
    }
}

TEST(KitRelaxNl, UnitDiagonalSweepsSolveTheirSystems)
{
    Chain c = make_chain(12);
    int md = 12, nd = 12, ms = 0, ns = static_cast<int>(c.a.size());
    float omg = 1.0f;
    // Residual of the chain after the sweeps.
    auto res = [&](const std::vector<float>& x) {
        double s = 0;
        for (int i = 0, e = 0; i < nd; ++i) {
            double r = c.b[i];
            // e is never reset between rows, which keeps it in step with the packed entries; lnt
            // is 1-based, hence the - 1.
            for (int n = 0; n < c.lnd[i]; ++n, ++e) r -= c.a[e] * x[c.lnt[e] - 1];
            s += r * r;
        }
        return std::sqrt(s);
    };
    // The off-diagonal magnitudes of a row add up to at most 0.5, so a plain Jacobi sweep at least
    // halves the largest error. Forty sweeps leave single-precision rounding as the limit.
    int nitr = 40;
    std::vector<float> x(12, 0.0f), y(12, 0.0f), z(12, 0.0f), j(12, 0.0f);
    sorinnl_sns(x.data(), c.a.data(), c.b.data(), &omg, &md, &nd, &ms, &ns, c.lnd.data(),
                c.lnt.data(), &nitr);
    int back = 1;
    sorinfbnl_sns(y.data(), c.a.data(), c.b.data(), &omg, &md, &nd, &ms, &ns, c.lnd.data(),
                  c.lnt.data(), &nitr, &back);
    jacobiinnl_sns(j.data(), c.a.data(), c.b.data(), &omg, &md, &nd, &ms, &ns, c.lnd.data(),
                   c.lnt.data(), &nitr);
    // The ns22 member: the same chain without its stored diagonal.
    std::vector<float> alu;
    std::vector<int> lnd22, lnt22;
    for (int i = 0, e = 0; i < nd; ++i) {
        int n22 = 0;
        for (int n = 0; n < c.lnd[i]; ++n, ++e)
            if (c.lnt[e] != i + 1) {
                alu.push_back(c.a[e]);
                lnt22.push_back(c.lnt[e]);
                ++n22;
            }
        lnd22.push_back(n22);
    }
    sorinnl_sns22(z.data(), alu.data(), c.b.data(), &omg, &md, &nd, &ms, &ns, lnd22.data(),
                  lnt22.data(), &nitr);
    for (const auto* v : {&x, &y, &z, &j})
        EXPECT_LT(res(*v), 1e-5);
    // A direction argument of 2 must leave the vector exactly as passed, unlike the value 1 used
    // above.
    int other = 2;
    std::vector<float> w(12, 3.0f);
    sorinfbnl_sns(w.data(), c.a.data(), c.b.data(), &omg, &md, &nd, &ms, &ns, c.lnd.data(),
                  c.lnt.data(), &nitr, &other);
    EXPECT_EQ(w, std::vector<float>(12, 3.0f));
}

TEST(KitRelaxNl, StoppingSweepsReportAndStop)
{
    selka_test::WorkFolder folder;
    const auto old = std::filesystem::current_path();
    // The report goes to fort.60 in the working directory, so the test moves into its own folder
    // before the first sweep.
    std::filesystem::current_path(folder.path());
    Chain c = make_chain(12);
    int md = 12, nd = 12, ms = 0, ns = static_cast<int>(c.a.size());
    float omg = 1.0f, epsd = -1.0f;
    std::vector<float> x(12, 0.0f);
    int nitr = 9;
    testing::internal::CaptureStdout();
    sorinnlt_sns(x.data(), c.a.data(), c.b.data(), &omg, &epsd, &md, &nd, &ms, &ns, c.lnd.data(),
                 c.lnt.data(), &nitr);
    // The text is compared whole, padding included, and its number is 5 although nitr allows 9.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " nadi=           5\n");
    // A threshold above the first sweep's sum: one sweep, TOLR = SS FAC.
    std::vector<float> y(12, 0.0f), one = y;
    float tolr = 1e6f, fac = 2.0f;
    int many = 50, single = 1;
    sorinnlkn_sns(y.data(), c.a.data(), c.b.data(), &omg, &tolr, &fac, &md, &nd, &ms, &ns,
                  c.lnd.data(), c.lnt.data(), &many);
    // tolr is overwritten by the call, so the single-sweep run needs a threshold variable of its
    // own. Equal vectors and equal reported values then show that the run allowed 50 sweeps
    // stopped after one.
    float big = 1e6f;
    sorinnlkn_sns(one.data(), c.a.data(), c.b.data(), &omg, &big, &fac, &md, &nd, &ms, &ns,
                  c.lnd.data(), c.lnt.data(), &single);
    EXPECT_EQ(y, one);
    EXPECT_FLOAT_EQ(tolr, big);
    EXPECT_GT(tolr, 0.0f);
    const std::string line = folder.read("fort.60");
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow, after the file has been read by then.
    std::filesystem::current_path(old);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

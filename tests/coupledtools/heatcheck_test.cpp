// heatcheck on hand-made temperature files: the largest change, the strict
// test against the tolerance, the flag file and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "coupled_fixture.hpp"

using namespace coupled_test;

namespace {

// Numbers the temperatures from 1 in the order given: temps({20, 30}) holds node 1 at 20, node 2
// at 30 and then the closing record of node 0, which is left out when end is false.
std::string temps(const std::vector<double>& t, bool end = true)
{
    std::string s;
    for (std::size_t i = 0; i < t.size(); ++i)
        s += nresl(static_cast<int>(i + 1), t[i]);
    return end ? s + nresl(0, 0) : s;
}

// Records of the nodes and temperatures given, in that order, and the end
// record.
std::string by_node(const std::vector<std::pair<int, double>>& recs, bool end = true)
{
    std::string s;
    for (const auto& [nog, t] : recs)
        s += nresl(nog, t);
    return end ? s + nresl(0, 0) : s;
}

// The log and the flag file are both held to this text. The temperature comes as a string so that
// its printed format is compared too, not just its value.
std::string result_text(int nog, const char* tmax)
{
    return "\n  nogtdmax = " + std::to_string(nog) + "\n\n  tempdmax = " + tmax + "\n";
}

} // namespace

TEST(Heatcheck, FlagsConvergenceOnlyBelowTheTolerance)
{
    struct Case {
        const char* name;
        std::vector<double> now, before;
        const char* tolerance;
        // Node of the largest change, or 0 when no temperature changed at all.
        int nog;
        const char* tmax;
        bool flag;
    };
    // In the tie case the changes are 1, 3 and 3, and node 2 stays because node 3 does not exceed
    // it. Against a tolerance of 3 that same change raises no flag, just as 0 is not below 0. The
    // byte-order mark has a literal of its own because a hex escape takes in every hex digit that
    // follows, so a joined 5 would become part of the last escape.
    const std::vector<Case> cases = {
        {"identical, positive tolerance", {20, 30}, {20, 30}, "1e-6", 0, "0.000000e+00", true},
        {"identical, tolerance 0", {20, 30}, {20, 30}, "0.0", 0, "0.000000e+00", false},
        {"largest change, tie keeps the first", {20, 33, 27}, {21, 30, 30}, "5", 2,
         "3.000000e+00", true},
        {"change equal to the tolerance", {20, 33}, {21, 30}, "3", 2, "3.000000e+00", false},
        {"longer previous file", {20}, {20.5, 99, 99}, "1", 1, "5.000000e-01", true},
        {"a byte-order mark before the tolerance", {20, 33, 27}, {21, 30, 30},
         "\xEF\xBB\xBF" "5", 2, "3.000000e+00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("sc-nresl-struct.tmp", temps(c.now));
        // No end record here: the previous file is accepted as long as it covers the nodes of the
        // current one.
        wf.write("sc-nresl0-struct.tmp", temps(c.before, false));
        wf.write("heatcheck.inp", std::string(c.tolerance) + "\r\n");
        ASSERT_EQ(wf.run("heatcheck"), 0);
        const std::string result = result_text(c.nog, c.tmax);
        const std::string log = wf.read("heatcheck.log");
        // The banner ends at the first run of three line ends; everything after it must match to
        // the last character.
        EXPECT_EQ(log.substr(log.find("\n\n\n") + 3), result + "    === The end. ===\n");
        EXPECT_EQ(wf.exists("endflg.dat"), c.flag);
        if (c.flag) {
            EXPECT_EQ(wf.read("endflg.dat"), result);
        }
    }
}

// The loop's driver takes the flag as this run's verdict: an earlier
// iteration's flag goes before the run, converged or not.
TEST(Heatcheck, AStaleFlagGoesBeforeTheRun)
{
    WorkFolder wf;
    wf.write("endflg.dat", "earlier");
    wf.write("sc-nresl-struct.tmp", temps({20}));
    // The change of 20 is far above the tolerance of 1, so this run has no flag of its own to
    // write and a file found afterwards could only be the old one.
    wf.write("sc-nresl0-struct.tmp", temps({40}));
    wf.write("heatcheck.inp", "1\n");
    ASSERT_EQ(wf.run("heatcheck"), 0);
    EXPECT_FALSE(wf.exists("endflg.dat"));
}

TEST(Heatcheck, ErrorsEndTheRunWithTheirLogLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // Whole file contents, so that a case can damage them. An empty before or inp means that
        // the file is not created.
        std::string now, before, inp;
        const char* line;
    };
    // In the last case both temperatures are finite, but 1e308 - (-1e308) = 2e308 is past the
    // largest double, about 1.8e308, so the difference itself has to be tested as well as the
    // values read.
    const std::vector<Case> cases = {
        {"current file short", temps({20, 30}, false), temps({20, 30}), "1\n",
         "      Error. in sc-nresl-struct.tmp(r)."},
        {"previous file shorter", temps({20, 30}), temps({20}, false), "1\n",
         "      Error. in sc-nresl0-struct.tmp(r)."},
        {"two fields", temps({20}), temps({20}), "1 2\n", "      Error. no. of parameters is illegal."},
        {"previous file missing", temps({20}), "", "1\n", "  Error. Can't open sc-nresl0-struct.tmp."},
        {"tolerance missing", temps({20}), temps({20}), "", "  Error. Can't open heatcheck.inp."},
        // A NaN of a diverged run never raises the largest change.
        {"NaN of a diverged run", temps({20, nan, 30}), temps({20, 30, 30}), "1\n",
         "      Error. a value of sc-nresl-struct.tmp is not a finite number."},
        {"infinite previous value", temps({20, 30}), temps({20, -INFINITY}), "1\n",
         "      Error. a value of sc-nresl0-struct.tmp is not a finite number."},
        {"change beyond the double range", temps({1e308}), temps({-1e308}), "1\n",
         "      Error. the temperature change is not a finite number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        // A failed run must remove the old flag too, or the loop would stop as if it had
        // converged.
        wf.write("endflg.dat", "earlier");
        wf.write("sc-nresl-struct.tmp", c.now);
        if (!c.before.empty())
            wf.write("sc-nresl0-struct.tmp", c.before);
        if (!c.inp.empty())
            wf.write("heatcheck.inp", c.inp);
        EXPECT_EQ(wf.run("heatcheck"), 1);
        EXPECT_TRUE(has_line(wf.read("heatcheck.log"), c.line)) << wf.read("heatcheck.log");
        EXPECT_FALSE(wf.exists("endflg.dat"));
    }
}

// The files are paired by node number: each holds a node once, and the
// previous file holds every node of the current one before any other.
TEST(Heatcheck, PairsTheFilesByNodeNumber)
{
    struct Case {
        const char* name;
        std::string now, before;
        int nog = 0;              // the result; with `tmax`
        const char* tmax = nullptr;
        const char* file = nullptr;   // the error's file and its second line
        const char* fault = nullptr;
    };
    const std::string now = by_node({{1, 20}, {2, 33}, {3, 27}});
    // Pairing by position would compare 33 with 21 in the first case and report 12 instead of 3.
    // In the second case node 3 wins the tie with node 2 because its record comes first in the
    // current file, so file order decides and not the node number. In the last case node 2 stands
    // before node 3 in the previous file, hence the error; surplus nodes at the end are accepted.
    const std::vector<Case> cases = {
        {"previous file in another order", now, by_node({{3, 30}, {1, 21}, {2, 30}}, false), 2,
         "3.000000e+00"},
        {"current file in another order", by_node({{3, 27}, {1, 20}, {2, 33}}),
         by_node({{1, 21}, {2, 30}, {3, 30}}, false), 3, "3.000000e+00"},
        {"a node left out of the previous file", now, by_node({{1, 21}, {3, 30}}), 0, nullptr,
         "sc-nresl0-struct.tmp", "no record of node no. 2."},
        {"a node twice in the previous file", now, by_node({{1, 21}, {1, 21}, {2, 30}, {3, 30}}),
         0, nullptr, "sc-nresl0-struct.tmp", "two records of node no. 1."},
        {"a node twice in the current file", by_node({{1, 20}, {2, 33}, {2, 33}}),
         by_node({{1, 21}, {2, 30}}), 0, nullptr, "sc-nresl-struct.tmp",
         "two records of node no. 2."},
        {"a node the current file lacks", by_node({{1, 20}, {3, 27}}),
         by_node({{1, 21}, {2, 30}, {3, 30}}), 0, nullptr, "sc-nresl-struct.tmp",
         "no record of node no. 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("endflg.dat", "earlier");
        wf.write("sc-nresl-struct.tmp", c.now);
        wf.write("sc-nresl0-struct.tmp", c.before);
        // The good cases have a largest change of 3, so with this tolerance they must replace the
        // old flag text by the new result.
        wf.write("heatcheck.inp", "5\n");
        const int status = wf.run("heatcheck");
        const std::string log = wf.read("heatcheck.log");
        if (c.file == nullptr) {
            ASSERT_EQ(status, 0) << log;
            EXPECT_EQ(wf.read("endflg.dat"), result_text(c.nog, c.tmax));
            continue;
        }
        EXPECT_EQ(status, 1);
        // The two error lines must close the log, with no end line after them.
        EXPECT_TRUE(log.ends_with(std::string("      Error. in ") + c.file + "(r).\n" +
                                  "             " + c.fault + "\n"))
            << log;
        EXPECT_NE(wf.stderr_text().find(c.fault), std::string::npos) << wf.stderr_text();
        EXPECT_FALSE(wf.exists("endflg.dat"));
    }
}

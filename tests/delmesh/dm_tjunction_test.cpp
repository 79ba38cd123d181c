// A point on a shared edge that only one of the two loops lists (a
// T-junction) stops the boundary stage; the stop keeps its two lines and a
// third names the point, its loop, the edge and the loop that lacks it.
#include <gtest/gtest.h>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

std::string cause(int point, int loop, const char* edge, int other)
{
    return " ***point " + std::to_string(point) + " of loop " + std::to_string(loop) +
           " lies on the edge " + edge + " of loop " + std::to_string(other) +
           ", which lacks it: a point on a shared edge must be in both loops***\n";
}

// The two squares sharing the chain 1-2-3, with the loops given.
Input squares(std::vector<std::vector<int>> loops)
{
    Input in = two_squares(20, 1.0);
    in.loops = std::move(loops);
    return in;
}

} // namespace

TEST(DelmeshTJunction, StopNamesThePointTheEdgeAndTheLoopLackingIt)
{
    // A 20 x 10 rectangle under a 20 x 15 one; point 7 on their shared edge
    // 4-3 is in the upper loop only.
    Input rects;
    rects.points = {{1, {0, 0}},  {2, {20, 0}}, {3, {20, 10}}, {4, {0, 10}},
                    {5, {20, 25}}, {6, {0, 25}}, {7, {5, 10}}};
    rects.loops = {{4, 7, 3, 5, 6}, {1, 2, 3, 4}};
    rects.sf = {1, 1};
    // A loop inside another stops without a junction.
    Input nested = square(4, 1, 0, true);
    for (auto& [n, p] : square(1, 1, 0, true).points)
        nested.points[n + 10] = {p.x + 1, p.y + 1};
    nested.loops.push_back({11, 12, 13, 14});
    nested.sf = {1, 1};

    const struct {
        const char* what;
        Input in;
        std::string stop;    // the stop's two lines
        std::string cause;   // the line after them; empty: none
    } rows[] = {
        {"the first loop has the point, the second lacks it", squares({{1, 5, 4, 3, 2}, {1, 6, 7, 3}}),
         " ***error in subroutine triang***\n ***no ear found***\n", cause(2, 1, "1-3", 2)},
        {"the second loop has the point, the first lacks it", squares({{1, 5, 4, 3}, {1, 6, 7, 3, 2}}),
         " ***error in subroutine delaun***\n ***new point exists outside***\n",
         cause(2, 2, "3-1", 1)},
        {"the upper loop has the point, the lower drawn after it lacks it", rects,
         " ***error in subroutine search***\n ***istack is empty***\n", cause(7, 1, "4-3", 2)},
        {"a loop inside a loop", nested,
         " ***error in subroutine delaun***\n ***new point exists outside***\n", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.in.text());
        ASSERT_EQ(run_timed(wf), 1);
        const std::string lines = r.stop + r.cause;
        const std::string log = wf.read("dm.log");
        EXPECT_TRUE(log.ends_with(lines)) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
        EXPECT_TRUE(wf.stdout_text().ends_with(lines));
        // Standard error: the same on one line, then the log's name.
        std::string one = lines;
        std::erase(one, '\n');
        EXPECT_EQ(wf.stderr_text(), "delmesh:" + one + " (log dm.log)\n");
        EXPECT_FALSE(wf.exists("mesh.txt"));
        EXPECT_FALSE(wf.exists("val.txt"));
    }
}

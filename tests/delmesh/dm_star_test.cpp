// Non-convex loops whose edges must be forced in through cavities of many
// elements: random star-shaped polygons, both orientations, with and
// without interior nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;

TEST(DelmeshStar, RandomStarsMeshValidly)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Input in;
        int n = 12 + trial;
        std::vector<int> loop;
        for (int k = 0; k < n; ++k) {
            double t = 2 * M_PI * k / n;
            double r = radius(gen);
            // Seven-digit coordinates, as written back.
            double x = std::round(1e6 * r * std::cos(t)) / 1e6;
            double y = std::round(1e6 * r * std::sin(t)) / 1e6;
            in.points[k + 1] = {x, y};
            loop.push_back(k + 1);
        }
        if (trial % 2)
            std::reverse(loop.begin(), loop.end());
        in.loops = {loop};
        in.sf = {1.0};
        in.ntotal = trial % 3 == 0 ? 0 : 3 * n;
        selka_test::WorkFolder wf;
        wf.write("in.txt", in.text());
        ASSERT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 0)
            << wf.stdout_text().substr(wf.stdout_text().size() > 200 ? wf.stdout_text().size() - 200 : 0);
        Mesh m = read_mesh(wf.read("mesh.txt"));
        expect_valid(in, m, 1e-6);
    }
}

// A single loop of thousands of nodes: its boundary stage fans thousands of
// elements about one node, which a fixed node-element list could not hold
// (the run stopped with "neighbor list overflow" above some 2,000 nodes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;

TEST(DelmeshLongLoop, LoopOfThousandsOfNodesMeshes)
{
    for (const auto& [nb, ntotal] : {std::pair{8000, 8000}, std::pair{6000, 7500}}) {
        SCOPED_TRACE(std::to_string(nb) + " boundary nodes, " + std::to_string(ntotal) + " in all");
        Input in = circle(nb, ntotal);
        // Seven digits, as the mesh text writes them back.
        for (auto& [n, p] : in.points)
            for (double* v : {&p.x, &p.y}) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.6e", *v);
                *v = std::strtod(buf, nullptr);
            }
        selka_test::WorkFolder wf;
        wf.write("in.txt", in.text());
        ASSERT_EQ(run_timed(wf), 0) << wf.stderr_text();
        const Mesh m = read_mesh(wf.read("mesh.txt"));
        EXPECT_EQ(static_cast<int>(m.node.size()), ntotal);
        EXPECT_EQ(static_cast<int>(m.elm.size()), 2 * ntotal - nb - 2);
        expect_valid(in, m, 1e-6);
    }
}

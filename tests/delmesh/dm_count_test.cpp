// The triangle count of a single loop, 2 ntotal - nb - 2, where nb counts
// the boundary nodes of the mesh (refinement splits the loop's edges), not
// those of the loop: the README's unit square of 4 loop nodes meshed to 40
// nodes has 62 triangles.
#include <gtest/gtest.h>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

TEST(DelmeshCount, ASingleLoopsTrianglesCountTheMeshsBoundaryNodes)
{
    for (int ntotal : {40, 100}) {
        SCOPED_TRACE(ntotal);
        WorkFolder wf;
        const Input in = square(1, 1, ntotal, false);
        wf.write("in.txt", in.text());
        ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
        const Mesh m = read_mesh(wf.read("mesh.txt"));
        ASSERT_EQ(m.node.size(), static_cast<std::size_t>(ntotal));
        int nb = 0;
        for (const Pt& p : m.node)
            nb += p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1;
        EXPECT_GT(nb, 4);
        EXPECT_EQ(static_cast<int>(m.elm.size()), 2 * ntotal - nb - 2);
        if (ntotal == 40) {
            EXPECT_EQ(m.elm.size(), 62u);
        }
    }
}

// The reason an element fails the Jacobian test, from the sign of its
// determinant over its Gauss points and centre.
#include <gtest/gtest.h>

#include <vector>

#include "elemlib/elem_types.hpp"

TEST(JacobianFault, SignOverThePointsGivesTheReason)
{
    using F = t_jacobian_fault;
    struct Row {
        const char* name;
        int type;
        std::vector<std::vector<double>> xy;
        F fault;
    };
    const Row rows[] = {
        {"clockwise triangle", 203, {{0, 0}, {0, 1}, {1, 0}}, F::clockwise},
        {"clockwise quadrilateral", 204, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, F::clockwise},
        // Corners clockwise, mid-side nodes at the midpoints.
        {"clockwise 8-node quadrilateral", 208,
         {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 1}, {1, 2}, {2, 1}, {1, 0}}, F::clockwise},
        {"clockwise 6-node triangle", 206,
         {{0, 0}, {0, 2}, {2, 0}, {0, 1}, {1, 1}, {1, 0}}, F::clockwise},
        {"crossed corners", 204, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, F::folded},
        {"collinear triangle", 203, {{0, 0}, {1, 0}, {2, 0}}, F::degenerate},
        {"quadrilateral on a line", 204, {{0, 0}, {1, 0}, {1, 0}, {0, 0}}, F::degenerate},
        // Corner 3 inside the diagonal from corner 2 to corner 4.
        {"concave quadrilateral", 204, {{0, 0}, {2, 0}, {0.9, 0.9}, {0, 2}}, F::not_convex},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        double coord[20][3] = {};
        for (std::size_t j = 0; j < r.xy.size(); ++j) {
            coord[j][0] = r.xy[j][0];
            coord[j][1] = r.xy[j][1];
        }
        EXPECT_EQ(t_elem_jacobian_fault(r.type, coord), r.fault);
    }
}

// The corner at which a 4-node quadrilateral turns against the others.
TEST(JacobianFault, TheReflexCornerOfAQuadrilateral)
{
    struct Row {
        const char* name;
        std::vector<std::vector<double>> xy;
        int corner;
    };
    const Row rows[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0},
        {"concave at corner 3", {{0, 0}, {2, 0}, {0.9, 0.9}, {0, 2}}, 3},
        {"concave at corner 1, clockwise", {{1.1, 1.1}, {0, 2}, {2, 2}, {2, 0}}, 1},
        // A node on the edge of its neighbours is a straight corner, no turn,
        // also with the rounding of a far-off, small element.
        {"straight corner", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 0},
        {"straight corner far off", {{1000.1, 5000.3}, {1000.2, 5000.3}, {1000.3, 5000.3},
                                     {1000.2, 5000.4}}, 0},
        {"mildly concave far off", {{1000.0, 5000.0}, {1000.2, 5000.0}, {1000.09, 5000.09},
                                    {1000.0, 5000.2}}, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        double coord[4][3] = {};
        for (std::size_t j = 0; j < 4; ++j) {
            coord[j][0] = r.xy[j][0];
            coord[j][1] = r.xy[j][1];
        }
        EXPECT_EQ(t_quad_reflex_corner(coord), r.corner);
    }
}

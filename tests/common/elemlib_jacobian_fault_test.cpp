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

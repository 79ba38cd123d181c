// Whether a point of the control file may lie in an element of the post
// file.
#include "pv_field.hpp"

bool pv_in_reach(const std::array<double, 3>& p, const FieldSet& set, const PvReach& reach)
{
    // 3 times the square root, squared.
    constexpr double reach2_per_area = 9.0;
    bool sized = false;
    for (std::size_t e = 0; e < reach.area.size(); ++e) {
        const double a = reach.area[e];
        if (!(a > 0.0))
            continue;
        sized = true;
        const double dx = set.pos[3 * e] - p[0], dy = set.pos[3 * e + 1] - p[1];
        if (dx * dx + dy * dy <= reach2_per_area * a)
            return true;
    }
    return !sized;
}

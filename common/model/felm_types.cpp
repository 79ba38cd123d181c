/*
 * Answers from one table how many nodes an element type has, and how they are spread over input
 * lines. A count of 0 means refusal, whether by set, dimension or unlisted code.
 */
#include "model/felm_types.hpp"

namespace {

struct type_row {
    int type;
    int nodes;
};

constexpr type_row types[] = {
    {203, 3}, {204, 4}, {206, 6}, {208, 8},
    {304, 4}, {305, 5}, {306, 6}, {308, 8}, {310, 10}, {315, 15}, {320, 20},
};

constexpr int pyramid = 305;

constexpr int lines_10[] = {8, 2};
constexpr int lines_15[] = {8, 7};
constexpr int lines_20[] = {8, 8, 4};
constexpr int lines_one[] = {3, 4, 5, 6, 7, 8};

} // namespace

int t_felm_node_count(int type, t_felm_type_set set)
{
    if (type == pyramid && set == t_felm_type_set::solver)
        return 0;
    for (const type_row& row : types)
        if (row.type == type)
            return row.nodes;
    return 0;
}

int t_felm_node_count_for_dim(int type, int isw_dim, t_felm_type_set set)
{
    // Integer division keeps the hundreds: 308 / 100 is 3, a solid, accepted only with isw_dim 2.
    bool solid = type / 100 == 3;
    if (solid != (isw_dim == 2))
        return 0;
    return t_felm_node_count(type, set);
}

std::span<const int> t_felm_node_lines(int nodes)
{
    switch (nodes) {
    case 10:
        return lines_10;
    case 15:
        return lines_15;
    case 20:
        return lines_20;
    default:
        break;
    }
    // The entry at nodes - 3 is the count itself: 6 nodes give offset 3, value 6.
    if (nodes >= 3 && nodes <= 8)
        return std::span<const int>(lines_one).subspan(nodes - 3, 1);
    return {};
}

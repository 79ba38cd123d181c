/*
 * Works out which way round each element's first three nodes run and writes the element file again
 * with the clockwise ones reversed. orient_wr_felm takes the sign from the list but the text from
 * felm, so the two must run in step: felm starts at its first line and gives two lines per list
 * entry.
 */
#include "orient_write.hpp"

#include "ff_reader.hpp"

namespace {

const std::array<float, 3>& coord(const orient_coords& xyz, int nog)
{
    static const std::array<float, 3> origin{};
    return static_cast<std::size_t>(nog) < xyz.xyz.size() ? xyz.xyz[nog] : origin;
}

} // namespace

float orient_cross(const orient_felm& e, const orient_coords& xyz)
{
    const auto& p1 = coord(xyz, e.nodes[0]);
    const auto& p2 = coord(xyz, e.nodes[1]);
    const auto& p3 = coord(xyz, e.nodes[2]);
    const float ax = p2[0] - p1[0], ay = p2[1] - p1[1];
    const float bx = p3[0] - p1[0], by = p3[1] - p1[1];
    return ax * by - ay * bx;
}

int orient_sign(const orient_felm& e, const orient_coords& xyz)
{
    // A zero product, as from three nodes in a line, gives +1 and leaves the node order as it is.
    return orient_cross(e, xyz) < 0.0f ? -1 : 1;
}

void orient_wr_felm(FILE* felm, const std::vector<orient_felm>& list,
                    const orient_coords& xyz, FILE* out)
{
    for (const orient_felm& e : list) {
        const int sign = orient_sign(e, xyz);
        ff_line head, nodes;
        ff_read_line(felm, head);
        ff_read_line(felm, nodes);
        std::fputs(ff_line_text(head).c_str(), out);
        const auto h = getprm<ff_orient>(head);
        const auto n = getprm<ff_orient>(nodes);
        const int count = h.ival[1] == 203 ? 3 : 4;
        // With count 4 and sign -1, k = 1, 2, 3 picks at = 3, 2, 1, while k = 0 keeps the first
        // node in place.
        for (int k = 0; k < count; ++k) {
            // clockwise: 1,3,2 or 1,4,3,2
            const int at = sign > 0 || k == 0 ? k : count - k;
            std::fprintf(out, "%s%8d", k == 0 ? "\n" : "", n.ival[at]);
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "0 0 0\n");
}

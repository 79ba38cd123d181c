// "t-fixc-data.txt", "t-node-data.txt" and "t-felm-data.txt".
#include <algorithm>

#include "mp_columns.hpp"
#include "mp_fail.hpp"
#include "mp_writers.hpp"

void mp_wr_fixc(const mp_model& m)
{
    const char* const file = "t-fixc-data.txt";
    FILE* fp = mp_open(file, "w");
    if (m.planar() && !m.thermal_mode()) {
        // The far node holds the potential at 0.
        std::fprintf(fp, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%9d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0,
                     0.0, 0.0, 0, 0, 0.0, m.far_node, 0.0, 0.0, 0, 0.0);
        std::fprintf(fp, "%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0.0, 0.0, 0, 0.0);
    } else {
        std::fprintf(fp, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0,
                     0.0, 0.0, 0, 0, 0.0, 0, 0.0, 0.0, 0, 0.0);
    }
    mp_close(fp, file);
}

void mp_wr_node(const mp_model& m)
{
    const char* const file = "t-node-data.txt";
    FILE* fp = mp_open(file, "w");
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const mp_node& n = m.nodes[i];
        if (m.thermal_mode() && !n.thermal)
            continue;
        std::fprintf(fp, "%8d 0 % 1.7E % 1.7E % 1.7E\n", static_cast<int>(i + 1), n.x / 1000.0,
                     n.y / 1000.0, 0.0);
    }
    std::fprintf(fp, "%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0);
    mp_close(fp, file);
}

namespace {

const char* const felm_file = "t-felm-data.txt";

void wr_felm_lines(FILE* fp, int noe, const mp_elem& e)
{
    std::fprintf(fp, "%8d%4d%6d\n", noe, e.type, e.nop);
    if (e.nnode == 3)
        std::fprintf(fp, "%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2]);
    else
        std::fprintf(fp, "%8d%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]);
}

} // namespace

std::vector<mp_edge> mp_wr_felm_thermal(mp_model& m)
{
    std::size_t expected = 2 * m.elems.size() + 4;
    MpEdgeList all(expected);
    for (const mp_elem& e : m.elems)
        all.add_elem(e);
    MpEdgeList thermal(expected);
    FILE* fp = mp_open(felm_file, "w");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        if (m.region_of(e).thermal != 1)
            continue;
        e.nop = e.region;
        wr_felm_lines(fp, static_cast<int>(i + 1), e);
        thermal.add_elem(e);
    }
    std::fprintf(fp, "0 0 0\n");
    mp_close(fp, felm_file);
    return mp_boundary_edges(all, thermal);
}

std::vector<std::vector<int>> mp_wr_felm_em(mp_model& m)
{
    std::vector<std::vector<int>> props(m.ana.regions.size());
    FILE* fp = mp_open(felm_file, "w");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        e.nop = e.region + 100 * mp_choose_column(m.material_of(e).cols, e.temp);
        m.maxprp = std::max(m.maxprp, e.nop);
        wr_felm_lines(fp, static_cast<int>(i + 1), e);
        std::vector<int>& list = props[e.region - 1];
        if (std::find(list.begin(), list.end(), e.nop) == list.end())
            list.push_back(e.nop);
    }
    std::fprintf(fp, "0 0 0\n");
    mp_close(fp, felm_file);
    return props;
}

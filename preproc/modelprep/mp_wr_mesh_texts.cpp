// "t-fixc-data.txt", "t-node-data.txt" and "t-felm-data.txt".
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "written_files.hpp"

// Writes the held node, the node coordinates and the element connectivity, each list closed by a
// row of zeros. Numbers are the index in the model plus 1. A thermal run leaves out what lies
// outside its thermal part but does not renumber the rest: if only nodes 1 and 4 are thermal, the
// rows are 1 and 4, and the elements' node references stay valid.
void mp_wr_fixc(const mp_model& m)
{
    FILE* fp = mp_open_output("t-fixc-data.txt", "w");
    // Node numbers start at 1, so 0 means that no node is held and the closing row follows
    // directly.
    if (m.held_node != 0) {
        std::fprintf(fp, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%9d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0,
                     0.0, 0.0, 0, 0, 0.0, m.held_node, 0.0, 0.0, 0, 0.0);
        std::fprintf(fp, "%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0.0, 0.0, 0, 0.0);
    } else {
        std::fprintf(fp, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0,
                     0.0, 0.0, 0, 0, 0.0, 0, 0.0, 0.0, 0, 0.0);
    }
    t_close_output_nolog(fp);
}

void mp_wr_node(const mp_model& m)
{
    FILE* fp = mp_open_output("t-node-data.txt", "w");
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const mp_node& n = m.nodes[i];
        if (m.thermal_mode() && !n.thermal)
            continue;
        // Millimetres to metres.
        std::fprintf(fp, "%8d 0 % 1.7E % 1.7E % 1.7E\n", static_cast<int>(i + 1), n.x / 1000.0,
                     n.y / 1000.0, 0.0);
    }
    std::fprintf(fp, "%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0);
    t_close_output_nolog(fp);
}

void mp_wr_felm(const mp_model& m)
{
    FILE* fp = mp_open_output("t-felm-data.txt", "w");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const mp_elem& e = m.elems[i];
        if (m.thermal_mode() && m.region_of(e).thermal != 1)
            continue;
        std::fprintf(fp, "%8d%4d%6d\n", static_cast<int>(i + 1), e.type, e.nop);
        // Anything other than 3 nodes is written as a quadrilateral, so all four node entries must
        // be set.
        if (e.nnode == 3)
            std::fprintf(fp, "%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2]);
        else
            std::fprintf(fp, "%8d%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]);
    }
    std::fprintf(fp, "0 0 0\n");
    t_close_output_nolog(fp);
}

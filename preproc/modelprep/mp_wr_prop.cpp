// "t-prop-data.txt", "g-belm-data.txt" and "at-tfunc-data.txt".
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "written_files.hpp"

namespace {

// Writes one property block of five lines, in which only the property number, its B-H table, the
// conductor flag and the current vary; the rest are zeros.
void wr_block(FILE* fp, int nop, int table, int conductor, double current)
{
    // The permeability stays 0: the B-H table gives it.
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d\n", nop, table, conductor, 0, 0, 0);
    std::fprintf(fp, " % 1.5E % 1.5E % 1.5E % 1.5E\n", 0.0, 0.0, 0.0, 0.0);
    for (int k = 0; k < 2; ++k)
        std::fprintf(fp, "%10d % 1.5E % 1.5E % 1.5E % 1.5E % 1.5E\n", 0, 0.0, 0.0, 0.0, 0.0, 0.0);
    std::fprintf(fp, "%10d % 1.5E % 1.5E % 1.5E % 1.5E % 1.5E\n", 0, 0.0, 0.0, 0.0, current, 0.0);
}

} // namespace

void mp_wr_prop(const mp_model& m)
{
    FILE* fp = mp_open_output("t-prop-data.txt", "w");
    const auto& regions = m.ana.regions;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        int r = static_cast<int>(i) + 1;
        if (m.thermal_mode()) {
            // A thermal run gets one block per region, whatever its columns, with fixed table 1
            // and no current.
            wr_block(fp, r, 1, 1, 0.0);
            continue;
        }
        // One block per temperature column, with that column's B-H table.
        const mp_material& mt = m.mats[regions[i].mat_idx];
        // Region 3 of material 2 with two columns gives property 3 with table 2 and property 103
        // with table 102, the table numbers mp_wr_bh writes. The conductor flag is set per column,
        // the current is the same in each.
        for (std::size_t c = 0; c < mt.cols.size(); ++c)
            wr_block(fp, r + 100 * static_cast<int>(c), mt.number + 100 * static_cast<int>(c),
                     mt.cols[c].sigma != 0.0 ? 1 : 0, m.region_current(regions[i]));
    }
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d\n", 0, 0, 0, 0, 0, 0);
    t_close_output_nolog(fp);
}

// Edges are numbered from 1 in the order of m.edges; without edges only the closing row is
// written.
void mp_wr_belm(const mp_model& m)
{
    FILE* fp = mp_open_output("g-belm-data.txt", "w");
    for (std::size_t i = 0; i < m.edges.size(); ++i) {
        std::fprintf(fp, "%8d%4d%6d\n", static_cast<int>(i + 1), 102, 1);
        std::fprintf(fp, "%8d%8d\n", m.edges[i].a, m.edges[i].b);
    }
    std::fprintf(fp, "%d%2d%2d\n", 0, 0, 0);
    t_close_output_nolog(fp);
}

void mp_wr_tfunc()
{
    FILE* fp = mp_open_output("at-tfunc-data.txt", "w");
    std::fprintf(fp, "0 0.0 0.0 0.0\n");
    t_close_output_nolog(fp);
}

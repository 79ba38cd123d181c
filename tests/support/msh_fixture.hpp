// "Model.msh" fixtures in the mesh-text layout the front end and delmesh
// write, for the tools that read the mesh text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "mt_fields.hpp"

namespace selka_test {

struct MshNode {
    double x, y;   // millimetres
};

struct MshElem {
    int type;      // 203 or 204
    int region;
    std::vector<int> nodes;
};

// The mesh text of the nodes and elements, numbered 1, 2, ... in order.
inline std::string msh_text(const std::vector<MshNode>& nodes, const std::vector<MshElem>& elems,
                            const std::string& title = "MODEL")
{
    FILE* fp = std::tmpfile();
    mt_wr_keyword(fp, "TITL");
    mt_wr_title(fp, title);
    mt_wr_keyword(fp, "MSIZ");
    mt_wr_mesh_counts(fp, static_cast<int>(elems.size()), static_cast<int>(nodes.size()), 1);
    mt_wr_keyword(fp, "GRID");
    for (std::size_t i = 0; i < nodes.size(); ++i)
        mt_wr_node_line(fp, static_cast<int>(i + 1), nodes[i].x, nodes[i].y);
    mt_wr_section_end(fp);
    mt_wr_keyword(fp, "CONC");
    for (std::size_t i = 0; i < elems.size(); ++i)
        mt_wr_elem_line(fp, static_cast<int>(i + 1), elems[i].type, elems[i].region,
                        elems[i].nodes);
    mt_wr_section_end(fp);
    std::fputc('\n', fp);
    std::string text(static_cast<std::size_t>(std::ftell(fp)), '\0');
    std::rewind(fp);
    std::size_t got = std::fread(text.data(), 1, text.size(), fp);
    text.resize(got);
    std::fclose(fp);
    return text;
}

// A grid of nx by ny square cells of size h (mm), nodes numbered row by row
// from 1; each cell is one quadrilateral or two triangles, its region from
// region(i, j) (cell column i, row j).
template <class RegionOf>
void msh_grid(int nx, int ny, double h, bool triangles, RegionOf region,
              std::vector<MshNode>& nodes, std::vector<MshElem>& elems)
{
    nodes.clear();
    elems.clear();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            nodes.push_back({i * h, j * h});
    auto id = [nx](int i, int j) { return j * (nx + 1) + i + 1; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            int r = region(i, j);
            if (triangles) {
                elems.push_back({203, r, {a, b, c}});
                elems.push_back({203, r, {a, c, d}});
            } else {
                elems.push_back({204, r, {a, b, c, d}});
            }
        }
}

} // namespace selka_test

// Geometry files in the layout gridform writes: padded section headers,
// node lines "%8d 0 % 1.7E % 1.7E % 1.7E" ended by node 0, element headers
// "%8d%4d%6d" with a line of node numbers, ended by "0 0 0".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct GeoNode {
    int number;
    double x, y, z;
};
struct GeoElement {
    int number, type, property;
    std::vector<int> nodes;
};

inline std::string GeoText(const std::vector<GeoNode>& nodes,
                           const std::vector<GeoElement>& elements, const char* eol = "\n")
{
    std::string t = std::string("<t-lcs-data.txt>     ") + eol + "0" + eol;
    t += std::string("<t-node-data.txt>    ") + eol;
    char buf[128];
    for (const GeoNode& n : nodes) {
        std::snprintf(buf, sizeof buf, "%8d 0 % 1.7E % 1.7E % 1.7E", n.number, n.x, n.y, n.z);
        t += buf;
        t += eol;
    }
    t += std::string("       0 0  0.0000000E+00  0.0000000E+00  0.0000000E+00") + eol;
    t += std::string("<t-felm-data.txt>    ") + eol;
    for (const GeoElement& e : elements) {
        std::snprintf(buf, sizeof buf, "%8d%4d%6d", e.number, e.type, e.property);
        t += buf;
        t += eol;
        for (int n : e.nodes) {
            std::snprintf(buf, sizeof buf, "%8d", n);
            t += buf;
        }
        t += eol;
    }
    t += std::string("0 0 0") + eol;
    return t;
}

// A grid of nx by ny unit squares in metres, nodes numbered row by row
// from 1, as quadrilaterals or as two triangles each.
inline void GeoGrid(int nx, int ny, bool triangles, std::vector<GeoNode>& nodes,
                    std::vector<GeoElement>& elements, int property = 1)
{
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            nodes.push_back({j * (nx + 1) + i + 1, i * 1.0, j * 1.0, 0.0});
    int e = 1;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            int a = j * (nx + 1) + i + 1, b = a + 1, c = b + nx + 1, d = a + nx + 1;
            if (triangles) {
                elements.push_back({e++, 203, property, {a, b, c}});
                elements.push_back({e++, 203, property, {a, c, d}});
            } else {
                elements.push_back({e++, 204, property, {a, b, c, d}});
            }
        }
    }
}

// DXF text for the import tests: group pairs as DXF writers put them and
// the few entities the tests draw with.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace dxf_text {

using Groups = std::initializer_list<std::pair<int, std::string>>;

// Codes right-aligned in three columns, each value on the next line.
inline std::string pairs(Groups groups)
{
    std::string out;
    for (const auto& [code, value] : groups) {
        std::string c = std::to_string(code);
        out += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
    }
    return out;
}

inline std::string num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

inline std::string drawing(const std::string& entities)
{
    return pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
                  {0, "SECTION"}, {2, "ENTITIES"}}) +
           entities + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

inline std::string line(double x1, double y1, double x2, double y2)
{
    return pairs({{0, "LINE"}, {8, "0"}, {10, num(x1)}, {20, num(y1)},
                  {30, "0.0"}, {11, num(x2)}, {21, num(y2)}, {31, "0.0"}});
}

inline std::string arc(double cx, double cy, double r, const std::string& s, const std::string& e)
{
    return pairs({{0, "ARC"}, {5, "2A"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbCircle"}, {10, num(cx)}, {20, num(cy)},
                  {30, "0.0"}, {40, num(r)}, {100, "AcDbArc"}, {50, s}, {51, e}});
}

// A closed LWPOLYLINE in the subclass layout through the vertices.
inline std::string closed_outline(const std::vector<std::pair<double, double>>& vertices)
{
    std::string out = pairs({{0, "LWPOLYLINE"}, {5, "30"}, {330, "1F"}, {100, "AcDbEntity"},
                             {8, "0"}, {100, "AcDbPolyline"},
                             {90, std::to_string(vertices.size())}, {70, "1"}});
    for (const auto& [x, y] : vertices)
        out += pairs({{10, num(x)}, {20, num(y)}});
    return out;
}

}  // namespace dxf_text

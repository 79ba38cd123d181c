// Fixtures of the probeval and probeheat tests: post files of element
// centres, comma-separated number lines.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace probe_full {

// One element record of probeval's post file.
struct PostElem {
    double bx = 0, by = 0, bz = 0;
    double x = 0, y = 0, z = 0;   // centre, metres
    double vol = 1e-6;
    double pj = 0;
};

inline std::string num(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Title, two node pairs, the line before the elements, the element pairs.
inline std::string post_text(const std::vector<PostElem>& elems)
{
    std::string s = "TITL\n    1\n 0.0\n    2\n 1.5E+00\n   -1\nEVAL\n";
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const PostElem& e = elems[i];
        s += std::to_string(i + 1) + "\n" + num(e.bx) + ", " + num(e.by) + ", " + num(e.bz) +
             ", 0.0, " + num(e.x) + ", " + num(e.y) + ", " + num(e.z) + ", " + num(e.vol) +
             ", " + num(e.pj) + "\n";
    }
    return s + "   -1\n";
}

// Centres ((i + 0.5) d, (j + 0.5) d) of an nx by ny grid of cells of size d
// (volume d^2 times 1 m of depth), row by row; field(x, y) gives bx, by, pj.
inline std::vector<PostElem> grid_centres(int nx, int ny, double d,
                                          const std::function<void(PostElem&)>& field)
{
    std::vector<PostElem> v;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            PostElem e;
            e.x = (i + 0.5) * d;
            e.y = (j + 0.5) * d;
            e.vol = d * d;
            field(e);
            v.push_back(e);
        }
    return v;
}

// The numbers of a line of comma-separated values.
inline std::vector<double> numbers(const std::string& line)
{
    std::vector<double> v;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t end = line.find(',', pos);
        if (end == std::string::npos)
            end = line.size();
        v.push_back(std::stod(line.substr(pos, end - pos)));
        pos = end + 1;
    }
    return v;
}

} // namespace probe_full

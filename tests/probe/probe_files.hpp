// Inputs of the three mesh probe tools (probeval2, probeheat2, probeheat)
// for one small mesh: its "Model.msh", the node post files made from
// linear fields, one point file for all three, and each tool's command.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "msh_fixture.hpp"

namespace probe_files {

using selka_test::MshElem;
using selka_test::MshNode;

// A field of x, y in metres.
using Field = std::function<double(double x, double y)>;

// Linear fields the fits reproduce exactly: the temperature (integers at
// the nodes of a 10 mm grid) and the potential.
inline double temperature(double x, double y) { return 10 + 1000 * x + 500 * y; }
inline double potential(double x, double y) { return 1 + 2 * x + 3 * y; }

inline std::string fixed(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// "Temp.pst": a header, the step count, a header, per node its number and
// a line of its temperatures (step s: s times the field), and -1. Node k's
// number is line 2 k + 2.
inline std::string temp_pst(const std::vector<MshNode>& nodes, int steps,
                            const Field& t = temperature)
{
    std::string s = "TEMP\n" + std::to_string(steps) + "\nNODE\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        s += std::to_string(i + 1) + "\n";
        const double v = t(nodes[i].x * 0.001, nodes[i].y * 0.001);
        for (int k = 1; k <= steps; ++k) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%g", k * v);
            s += std::string(buf) + (k < steps ? ", " : "\n");
        }
    }
    return s + "-1\n";
}

// "Model.pst": a header, per node its number and potential, -1, a line,
// per element its number and B = (0.5, -0.25, 0), |B| 0.6, its centre 0,
// area 1e-4 and pj 7, and -1. Node k's number is line 2 k; element j's
// is line 2 N + 2 j + 2.
inline std::string model_pst(const std::vector<MshNode>& nodes, std::size_t elems)
{
    std::string s = "GVAL\n";
    for (std::size_t i = 0; i < nodes.size(); ++i)
        s += std::to_string(i + 1) + "\n" +
             fixed(potential(nodes[i].x * 0.001, nodes[i].y * 0.001)) + "\n";
    s += "-1\nEVAL\n";
    for (std::size_t e = 1; e <= elems; ++e)
        s += std::to_string(e) + "\n0.5, -0.25, 0.0, 0.6, 0.0, 0.0, 0.0, 1e-4, 7.0\n";
    return s + "-1\n";
}

// The three tools read the same point file and mesh; probeval2 its
// "Model.pst", the others "Temp.pst". probeval reads the point file and
// the layout of "Model.pst" without a mesh.
struct Tool {
    const char* program;
    const char* post;   // the post file it reads
    bool walk_switch;   // a sixth argument
    bool mesh = true;   // reads "Model.msh"
};
inline const Tool probeval2{"probeval2", "Model.pst", true};
inline const Tool probeheat2{"probeheat2", "Temp.pst", true};
inline const Tool probeheat{"probeheat", "Temp.pst", false};
inline const Tool probeval{"probeval", "Model.pst", false, false};

inline std::vector<std::string> command(const Tool& t, const char* walk = "0")
{
    std::vector<std::string> a = {"Model.pin", "out.field", "Model.msh", t.post, "probe.log"};
    if (!t.mesh)
        a.erase(a.begin() + 2);
    if (t.walk_switch)
        a.push_back(walk);
    return a;
}

// The text with line n (from 1) replaced, or dropped when by is null.
inline std::string with_line(const std::string& text, int n, const char* by)
{
    std::string out;
    std::size_t at = 0;
    for (int k = 1; at < text.size(); ++k) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (k != n)
            out += text.substr(at, end - at);
        else if (by != nullptr)
            out += std::string(by) + "\n";
        at = end;
    }
    return out;
}

// The first n lines of the text.
inline std::string first_lines(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int k = 0; k < n && at != std::string::npos; ++k)
        at = text.find('\n', at) + 1;
    return text.substr(0, at);
}

// Line n of the text written twice.
inline std::string doubled_line(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int k = 1; k < n; ++k)
        at = text.find('\n', at) + 1;
    const std::size_t end = text.find('\n', at) + 1;
    return text.substr(0, end) + text.substr(at);
}

// The three tools' files on a 2 x 2 grid of 10 mm quadrilaterals. Model.msh:
// nodes 1..9 row by row on lines 6..14, -1 on line 15, "CONC" on 16,
// elements 1..4 on lines 17..20, -1 on 21. Temp.pst: node k's number on
// line 2 k + 2, -1 on line 22. Model.pst: node k's number on line 2 k, -1
// on 20, "EVAL" on 21, element j's number on 2 j + 20, -1 on 30.
struct GridInputs {
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    std::string msh, temp, temp2, model;   // temp: one step, temp2: two
    GridInputs()
    {
        selka_test::msh_grid(2, 2, 10.0, false, [](int, int) { return 1; }, nodes, elems);
        msh = selka_test::msh_text(nodes, elems);
        temp = temp_pst(nodes, 1);
        temp2 = temp_pst(nodes, 2);
        model = model_pst(nodes, elems.size());
    }
};

} // namespace probe_files

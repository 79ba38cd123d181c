// Nonlinear strips for whole satmag runs: a scalar strip with a fixed
// potential difference (prescribed H) and eddy-current strips with a fixed
// vector-potential difference (prescribed B), with one B-H table.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "../solvers/road_fixture.hpp"
#include "work_folder.hpp"

namespace satmag_test {

struct Point {
    double h, b, mu;
};

// A saturating curve: B strictly increasing and concave, mu the slopes.
inline const std::vector<Point> saturating = {
    {0.0, 0.0, 0.005},   {100.0, 0.5, 0.005},  {200.0, 0.8, 0.003},
    {400.0, 1.0, 0.001}, {1000.0, 1.2, 0.0003}, {10000.0, 1.6, 0.00004},
};

// Piecewise-linear B of the table at h (inside the table).
inline double table_b(const std::vector<Point>& t, double h)
{
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i].h >= h)
            return t[i - 1].b + (h - t[i - 1].h) * (t[i].b - t[i - 1].b) / (t[i].h - t[i - 1].h);
    return t.back().b;
}

// "bh-table-data.txt" with table 1 (type 0, unsigned, SI units).
inline std::string table_text(const std::vector<Point>& t)
{
    std::string s = "1 0 0 0\n";
    char buf[128];
    int k = 1;
    for (const Point& p : t) {
        std::snprintf(buf, sizeof buf, "%d %.10e %.10e %.10e\n", k++, p.h, p.b, p.mu);
        s += buf;
    }
    return s + "0 0 0 0\n0 0 0 0\n";
}

struct Strip {
    int kind = 0;          // 0 scalar, 1 transient, 2 harmonic
    double field = 300.0;  // prescribed H (kind 0) or B (kinds 1, 2)
    int itmax = 20;
    double eps_bh = 1e-6;
    int isproptv = 1;
    std::vector<Point> table = saturating;
    std::string solver = road_test::iccg_lines;   // the control file's solver lines
};

inline constexpr double strip_lx = 0.04, strip_ly = 0.01;

// Writes the model texts, the kind's control file, "bh-cntl-data.txt" and
// the table; satmag converts the texts (iswtxt 1), the solver numbers.
inline void write_strip(selka_test::WorkFolder& wf, const Strip& s)
{
    selka_test::Model m = selka_test::strip_model(4, 1, 0.0, strip_lx, strip_ly);
    m.props[0].iswtv = 1;
    // H = -grad phi along x; B_y = -dA/dx.
    const double right = -s.field * strip_lx;
    for (const auto& n : m.nodes) {
        if (n.x == 0.0)
            m.fixes.push_back({n.nog, 0.0, 0.0});
        if (n.x == strip_lx)
            m.fixes.push_back({n.nog, right, 0.0});
    }
    const char* prefix[3] = {"sc", "at", "as"};
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, prefix[s.kind]);
    const std::string tv = std::to_string(s.isproptv);
    std::string cntl;
    if (s.kind == 0)
        cntl = road_test::limits(m, true) + "0 1 " + tv + " 0 0 0\n0 0\n";
    else if (s.kind == 1)
        cntl = road_test::limits(m, false) + "0 1 " + tv + " 0 0 0 0\n0 1e-3\n";
    else
        cntl = road_test::limits(m, false) + "0 1 " + tv + " 0 0 0 0\n0 0 50\n";
    wf.write(std::string(prefix[s.kind]) + "-cntl-data.txt", cntl + s.solver);
    wf.write("t-dimension-data.txt", "0\n");
    char bh[128];
    std::snprintf(bh, sizeof bh, "%d %d %.6e 0 20 1\n", s.kind, s.itmax, s.eps_bh);
    wf.write("bh-cntl-data.txt", std::string(bh) + (s.kind == 2 ? "1.0\n" : ""));
    wf.write("bh-table-data.txt", table_text(s.table));
}

// How often `what` stands in `text`.
inline int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The measures of the log's convergence lines, in order.
inline std::vector<double> measures(const std::string& log)
{
    std::vector<double> out;
    const std::string key = "          eps max       === ";
    for (const std::string& l : selka_test::lines_of(log))
        if (l.rfind(key, 0) == 0)
            out.push_back(std::stod(l.substr(key.size())));
    return out;
}

} // namespace satmag_test

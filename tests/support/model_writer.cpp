/*
 * Builds small structured quadrilateral and triangle models in memory and turns them into the text
 * and binary input files of a solver run. A model leaves its builder with nodes, elements and one
 * default property; callers change the properties and add fixed values before the writers go
 * through the lists in stored order. Elements, fixed values and records refer to nodes by number
 * alone, so a builder's numbers must stay unique. Each written list closes with an entry of zeros,
 * so 0 cannot serve as a number.
 */
#include "model_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace selka_test {

Model strip_model(int nx, int ny, double x0, double lx, double ly)
{
    Model m;
    // Matches the order of the loops below, so node number k is stored at index k - 1. With nx =
    // 3, the node at i = 2, j = 1 gets 1 * 4 + 2 + 1 = 7.
    auto id = [&](int i, int j) { return j * (nx + 1) + i + 1; };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m.nodes.push_back({id(i, j), x0 + lx * i / nx, ly * j / ny});
    int noe = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            m.elems.push_back({++noe, 204, 1,
                               {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)}});
    m.props.push_back({1});
    return m;
}

namespace {

std::string fmt(const char* f, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

} // namespace

void write_mesh(const WorkFolder& wf, const Model& m)
{
    wf.write("t-lcs-data.txt", "0 0 0\n");
    std::ostringstream n;
    for (const auto& nd : m.nodes) {
        char buf[128];
        // Keeps eight significant digits. as_written() uses the same number format, and the two
        // must change together; strip_model() does not round, so its coordinates can differ
        // slightly from this text.
        std::snprintf(buf, sizeof buf, "%8d 0 % 1.7E % 1.7E % 1.7E\n", nd.nog, nd.x, nd.y, 0.0);
        n << buf;
    }
    n << "0 0 0 0 0\n";
    wf.write("t-node-data.txt", n.str());

    std::ostringstream e;
    for (const auto& el : m.elems) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%8d%4d%6d\n", el.noe, el.type, el.nop);
        e << buf;
        for (std::size_t k = 0; k < el.nodes.size(); ++k) {
            std::snprintf(buf, sizeof buf, "%8d", el.nodes[k]);
            e << buf;
            // Breaks after every eighth node and after the last one. An element of exactly eight
            // nodes meets both conditions at k = 7 and still gets a single newline.
            if (k % 8 == 7 || k + 1 == el.nodes.size())
                e << "\n";
        }
    }
    e << "0 0 0\n";
    wf.write("t-felm-data.txt", e.str());
}

void write_props_and_fixc(const WorkFolder& wf, const Model& m, const std::string& prefix)
{
    // A prefix other than "as" or "sc" takes the third form in each choice below.
    const bool as = prefix == "as", sc = prefix == "sc";
    std::ostringstream p;
    for (const auto& pr : m.props) {
        if (as) {
            p << pr.nop << " " << pr.iswtv << " 0 0 0 0\n";
            p << fmt("%.10e", pr.mu) << " " << fmt("%.10e", pr.sigma) << " 0 0\n";
            p << "0 0 0 1 0 0\n0 0 0 1 0 0\n";
            p << "0 0 0 1 " << fmt("%.10e", pr.j0) << " " << fmt("%.6f", pr.j0_phase) << "\n";
        } else if (sc) {
            p << pr.nop << " " << pr.iswtv << "\n";
            p << fmt("%.10e", pr.tcoef) << " " << fmt("%.10e", pr.q) << " "
              << fmt("%.10e", pr.cap) << "\n";
            p << "0 0 0 1 0\n0 0 0 1 0\n";
        } else {
            p << pr.nop << " " << pr.iswtv << " 0 0\n";
            p << fmt("%.10e", pr.mu) << " " << fmt("%.10e", pr.sigma) << "\n";
            p << "0 0 0 1 0\n0 0 0 1 0\n";
            p << "0 0 0 1 " << fmt("%.10e", pr.j0) << "\n";
        }
    }
    // The end line has as many zeros as the first line of a property in the same form: six, two or
    // four.
    p << (as ? "0 0 0 0 0 0\n" : sc ? "0 0\n" : "0 0 0 0\n");
    wf.write(prefix + "-prop-data.txt", p.str());

    std::ostringstream f;
    // Only the "sc" form has no line of zeros ahead of the fixed values.
    if (as)
        f << "0 0 0 0 0 0 0\n";
    else if (!sc)
        f << "0 0 0 0 0 0\n";
    for (const auto& fx : m.fixes) {
        f << fx.nog << " " << fmt("%.10e", fx.amp) << " ";
        // The other forms have no phase field, so a phase set in the model is dropped there.
        if (as)
            f << fmt("%.6f", fx.phase) << " ";
        f << fx.noi << " " << fmt("%.6f", fx.acoef) << "\n";
    }
    f << (as ? "0 0 0 0 0\n" : "0 0 0 0\n");
    wf.write(prefix + "-fixc-data.txt", f.str());
}

int model_maxnog(const Model& m)
{
    int mx = 0;
    for (const auto& n : m.nodes)
        mx = std::max(mx, n.nog);
    // One above the largest number, not the node count: a 208 grid of one cell has 8 nodes
    // numbered up to 9 and gives 10. An empty model gives 1.
    return mx + 1;
}

int model_maxfelm(const Model& m)
{
    int mx = 0;
    for (const auto& e : m.elems)
        mx = std::max(mx, e.noe);
    return mx + 1;
}

} // namespace selka_test

namespace selka_test {

namespace {

// Small fixed offsets in [-1, 1] that vary from node to node without
// pattern along the grid lines.
double jitter(int i, int j, int salt)
{
    // The remainder runs from 0 to 10 for the non-negative arguments used here. For i = j = salt =
    // 1 the sum is 28, the remainder 6 and the offset 0.2.
    const int v = (i * 7 + j * 13 + salt * 5 + i * j * 3) % 11;
    return (v - 5) / 5.0;
}

// A coordinate as the node text keeps it (eight significant digits), so
// that values computed from the model match the positions the solver reads.
double as_written(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "% 1.7E", v);
    return std::strtod(buf, nullptr);
}

} // namespace

Model grid_model(int type, int nx, int ny, double x0, double lx, double ly, double distort)
{
    const bool quad = type == 204 || type == 208;
    // Fine-grid steps per cell side: 2 makes room for mid-side nodes. Types outside the four
    // supported ones would reach the last element branch with a step of 1, which does not fit its
    // node numbers.
    const int p = (type == 206 || type == 208) ? 2 : 1;
    const int fx = p * nx + 1;
    auto id = [&](int I, int J) { return J * fx + I + 1; };
    // Cell corners, moved inside the domain.
    const double hx = lx / nx, hy = ly / ny;
    std::vector<double> cx((nx + 1) * (ny + 1)), cy(cx.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            // Outer corners stay put, so the domain keeps its straight edges and boundary_nodes()
            // can find them by coordinate.
            const bool inner = i > 0 && i < nx && j > 0 && j < ny;
            const double d = inner ? distort : 0.0;
            cx[j * (nx + 1) + i] = x0 + hx * (i + d * jitter(i, j, 1));
            cy[j * (nx + 1) + i] = hy * (j + d * jitter(i, j, 2));
        }
    auto corner = [&](int i, int j, bool yc) { return (yc ? cy : cx)[j * (nx + 1) + i]; };

    Model m;
    for (int J = 0; J <= p * ny; ++J)
        for (int I = 0; I <= p * nx; ++I) {
            // A 208 element has no centre node. Its number is skipped, not reused, so id() stays
            // valid for all other nodes.
            if (p == 2 && quad && I % 2 == 1 && J % 2 == 1)
                continue;
            // Midpoint of the corners around the fine-grid point (the cell's
            // 0-2 diagonal for a cell centre).
            const int i0 = I / p, j0 = J / p, i1 = (I + p - 1) / p, j1 = (J + p - 1) / p;
            // For p = 2, I = 3 averages corners 1 and 2, while I = 2 gives corner 1 twice and so
            // the corner itself. For p = 1 both corners always coincide.
            const double x = (corner(i0, j0, false) + corner(i1, j1, false)) / 2.0;
            const double y = (corner(i0, j0, true) + corner(i1, j1, true)) / 2.0;
            m.nodes.push_back({id(I, J), as_written(x), as_written(y)});
        }
    int noe = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int I = p * i, J = p * j, q = p;
            const int c0 = id(I, J), c1 = id(I + q, J), c2 = id(I + q, J + q), c3 = id(I, J + q);
            if (type == 204)
                m.elems.push_back({++noe, type, 1, {c0, c1, c2, c3}});
            else if (type == 208)
                m.elems.push_back({++noe, type, 1,
                                   {c0, c1, c2, c3, id(I + 1, J), id(I + 2, J + 1),
                                    id(I + 1, J + 2), id(I, J + 1)}});
            else if (type == 203) {
                m.elems.push_back({++noe, type, 1, {c0, c1, c2}});
                m.elems.push_back({++noe, type, 1, {c0, c2, c3}});
            } else {
                const int mid = id(I + 1, J + 1);
                // Mid-side nodes follow the edges 0-1, 1-2 and 2-0. Both triangles share the
                // diagonal c0-c2 and therefore the node mid.
                m.elems.push_back({++noe, type, 1, {c0, c1, c2, id(I + 1, J), id(I + 2, J + 1), mid}});
                m.elems.push_back({++noe, type, 1, {c0, c2, c3, mid, id(I + 1, J + 2), id(I, J + 1)}});
            }
        }
    m.props.push_back({1});
    return m;
}

std::vector<int> boundary_nodes(const Model& m, double x0, double lx, double ly)
{
    std::vector<int> out;
    // Much finer than the eight digits of grid_model() coordinates, so the domain edges must
    // themselves be values that survive that rounding.
    const double tol = 1e-12 * (lx + ly);
    for (const auto& n : m.nodes)
        if (std::abs(n.x - x0) < tol || std::abs(n.x - x0 - lx) < tol || std::abs(n.y) < tol ||
            std::abs(n.y - ly) < tol)
            out.push_back(n.nog);
    return out;
}

void write_sc_belm(const WorkFolder& wf, const std::vector<std::vector<int>>& lines, double h,
                   double t_inf)
{
    // 160-byte records: nob, type, nval, three nodes, ..., h at 144, T_inf at 152.
    std::string bytes;
    int nob = 0;
    auto put = [&](std::string& rec, std::size_t at, const void* v, std::size_t n) {
        std::memcpy(rec.data() + at, v, n);
    };
    for (const auto& line : lines) {
        std::string rec(160, '\0');
        // Any line without exactly three nodes is marked 102; its unused third node slot stays 0.
        const std::int32_t head[3] = {++nob, line.size() == 3 ? 103 : 102, 1};
        put(rec, 0, head, 12);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const std::int32_t nog = line[k];
            put(rec, 12 + 4 * k, &nog, 4);
        }
        put(rec, 144, &h, 8);
        put(rec, 152, &t_inf, 8);
        bytes += rec;
    }
    bytes += std::string(160, '\0');
    wf.write("sc-belm-struct.tmp", bytes);
}

void write_npresl(const WorkFolder& wf, const std::string& name, const Model& m,
                  const std::function<double(double, double)>& value)
{
    std::string bytes;
    for (const auto& n : m.nodes) {
        // The number fills bytes 0 to 3 and the value bytes 8 to 15; the four bytes between stay
        // zero.
        std::string rec(16, '\0');
        const std::int32_t nog = n.nog;
        const double v = value(n.x, n.y);
        std::memcpy(rec.data(), &nog, 4);
        std::memcpy(rec.data() + 8, &v, 8);
        bytes += rec;
    }
    bytes += std::string(16, '\0');
    wf.write(name, bytes);
}

} // namespace selka_test

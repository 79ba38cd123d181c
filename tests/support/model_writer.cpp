#include "model_writer.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace selka_test {

Model strip_model(int nx, int ny, double x0, double lx, double ly)
{
    Model m;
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
            if (k % 8 == 7 || k + 1 == el.nodes.size())
                e << "\n";
        }
    }
    e << "0 0 0\n";
    wf.write("t-felm-data.txt", e.str());
}

void write_props_and_fixc(const WorkFolder& wf, const Model& m, const std::string& prefix)
{
    const bool as = prefix == "as", sc = prefix == "sc";
    std::ostringstream p;
    for (const auto& pr : m.props) {
        if (as) {
            p << pr.nop << " 0 0 0 0 0\n";
            p << fmt("%.10e", pr.mu) << " " << fmt("%.10e", pr.sigma) << " 0 0\n";
            p << "0 0 0 1 0 0\n0 0 0 1 0 0\n";
            p << "0 0 0 1 " << fmt("%.10e", pr.j0) << " " << fmt("%.6f", pr.j0_phase) << "\n";
        } else if (sc) {
            p << pr.nop << " 0\n";
            p << fmt("%.10e", pr.tcoef) << " " << fmt("%.10e", pr.q) << " "
              << fmt("%.10e", pr.cap) << "\n";
            p << "0 0 0 1 0\n0 0 0 1 0\n";
        } else {
            p << pr.nop << " 0 0 0\n";
            p << fmt("%.10e", pr.mu) << " " << fmt("%.10e", pr.sigma) << "\n";
            p << "0 0 0 1 0\n0 0 0 1 0\n";
            p << "0 0 0 1 " << fmt("%.10e", pr.j0) << "\n";
        }
    }
    p << (as ? "0 0 0 0 0 0\n" : sc ? "0 0\n" : "0 0 0 0\n");
    wf.write(prefix + "-prop-data.txt", p.str());

    std::ostringstream f;
    if (as)
        f << "0 0 0 0 0 0 0\n";
    else if (!sc)
        f << "0 0 0 0 0 0\n";
    for (const auto& fx : m.fixes) {
        f << fx.nog << " " << fmt("%.10e", fx.amp) << " ";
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

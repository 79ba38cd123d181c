// The element and node-element tables, their look-ups and the predicates.
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

void dm_stop(const char* first, const char* second)
{
    throw DmStop{first, second, {}};
}

void dm_stop(const char* first, const char* second, std::string cause)
{
    throw DmStop{first, second, std::move(cause)};
}

void dm_alloc(DmMesh& d, int cap)
{
    d.cap = cap;
    std::size_t nodes = static_cast<std::size_t>(cap) + 4;
    // Every insertion adds two elements to the super triangle's one.
    std::size_t rows = 2 * static_cast<std::size_t>(cap) + 2;
    d.x.assign(nodes, 0.0);
    d.y.assign(nodes, 0.0);
    d.bflag.assign(nodes, 0);
    d.bidx.assign(nodes, 0);
    d.nel.assign(static_cast<std::size_t>(cap) + 1, {});
    d.v.assign(rows, {0, 0, 0});
    d.nb.assign(rows, {0, 0, 0});
    d.reg.assign(rows, 0);
    d.cavity.assign(rows, 0);
    d.stack.assign(static_cast<std::size_t>(cap) + 2, 0);
    d.nnode = 0;
    d.nelem = 0;
}

void dm_say(DmMesh& d, bool console, const std::string& text)
{
    if (console)
        std::printf("%s\n", text.c_str());
    if (d.log)
        std::fprintf(d.log, "%s\n", text.c_str());
}

int ivert(const DmMesh& d, int e, int node)
{
    for (int i = 0; i < 3; ++i)
        if (d.v[e][i] == node)
            return i;
    dm_stop(" ***error in function ivert*** ", " ***vertices not includes***");
}

void ipush(DmMesh& d, int item, int limit, int& top)
{
    ++top;
    if (top > limit || top >= static_cast<int>(d.stack.size()))
        dm_stop(" ***error in function ipush***", " ***stack overflow***");
    d.stack[top] = item;
}

bool fan_centroid(const DmMesh& d, int node, double& cx, double& cy)
{
    double sa = 0, sx = 0, sy = 0;
    for (int t : d.nel[node]) {
        double w = area(d, t);
        auto [a, b, c] = d.v[t];
        sa += w;
        sx += w * (d.x[a] + d.x[b] + d.x[c]) / 3;
        sy += w * (d.y[a] + d.y[b] + d.y[c]) / 3;
    }
    if (!(sa > 0))
        return false;
    cx = sx / sa;
    cy = sy / sa;
    return true;
}

static bool right_of_edge(const DmMesh& d, int t, int i, double px, double py)
{
    int v = d.v[t][i];
    int w = d.v[t][(i + 1) % 3];
    return (d.x[v] - px) * (d.y[w] - py) < (d.y[v] - py) * (d.x[w] - px);
}

int locate(const DmMesh& d, double px, double py, int start)
{
    // A walk visits no element twice in a Delaunay mesh; after edge
    // enforcement it may cycle, so it is bounded and then every element
    // is tried.
    int t = start;
    long steps = 0;
    for (;;) {
        int i = 0;
        while (i < 3 && !right_of_edge(d, t, i, px, py))
            ++i;
        if (i == 3)
            return t;
        t = d.nb[t][i];
        if (t == 0 || ++steps > d.nelem)
            break;
    }
    for (int e = 1; e <= d.nelem; ++e) {
        int i = 0;
        while (i < 3 && !right_of_edge(d, e, i, px, py))
            ++i;
        if (i == 3)
            return e;
    }
    dm_stop(" ***error in subroutine locate***", " ***point not found***");
}

int incirc(double x1, double y1, double x2, double y2, double x3, double y3,
           double xp, double yp)
{
    double cosa = (x1 - x3) * (x2 - x3) + (y1 - y3) * (y2 - y3);
    double cosb = (x1 - xp) * (x2 - xp) + (y1 - yp) * (y2 - yp);
    if (cosa >= 0 && cosb >= 0)
        return 0;
    if (cosa < 0 && cosb < 0)
        return 1;
    double sina = (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
    double sinb = (x2 - xp) * (y1 - yp) - (x1 - xp) * (y2 - yp);
    // The tolerance is single-precision -1e-10, and that share of 1e-6 of
    // the terms' size below it: fixed, it kept every swap of elements of a
    // thousandth of the model (a 1 mm coil in a 600 mm box), whose
    // triangulation then followed the order the loops came in.
    const double size = (std::fabs(cosa) + std::fabs(sina)) * (std::fabs(cosb) + std::fabs(sinb));
    const double tol = static_cast<double>(-1e-10f) * std::min(1.0, size / 1e-6);
    return cosb * sina + sinb * cosa < tol ? 1 : 0;
}

bool protected_seg(const DmMesh& d, int u, int w)
{
    int a = d.bidx[u];
    int b = d.bidx[w];
    return a != 0 && b != 0 && std::abs(a - b) == 1;
}

// Edge meshes for the multigrid tests: 2-D quads and triangles and 3-D
// hexahedra as edge lists, the discrete curl-curl plus sigma-mass edge
// system (faces' signed edge sums, so gradients are its exact kernel for
// sigma 0), the gradient and the node graph as the entry builds it.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "amg_sparse.hpp"

namespace amg_test {

struct edge_mesh {
    int nnode = 0;
    std::vector<std::array<double, 3>> xyz;
    std::vector<int> s, e;            // 1-based start and end node of every edge
    std::vector<float> len;
    std::map<std::pair<int, int>, int> edge_of;    // {smaller, larger} -> 1-based edge
    std::vector<std::vector<std::pair<int, int>>> faces;   // (edge, sign) around each face
    std::vector<double> weight;       // 1/area of every face
    int nd() const { return static_cast<int>(s.size()); }
};

struct mesh_builder {
    edge_mesh m;
    std::mt19937* rng = nullptr;      // reverses edge orientations at random when set

    int node(double x, double y, double z)
    {
        m.xyz.push_back({x, y, z});
        return ++m.nnode;
    }
    int edge(int a, int b)
    {
        auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = m.edge_of.find(key);
        if (it != m.edge_of.end())
            return it->second;
        bool flip = rng != nullptr && std::uniform_int_distribution<int>(0, 1)(*rng) == 1;
        m.s.push_back(flip ? key.second : key.first);
        m.e.push_back(flip ? key.first : key.second);
        double d = 0;
        for (int k = 0; k < 3; ++k)
            d += std::pow(m.xyz[a - 1][k] - m.xyz[b - 1][k], 2);
        m.len.push_back(static_cast<float>(std::sqrt(d)));
        int id = m.nd();
        m.edge_of[key] = id;
        return id;
    }
    // A face given by its corner loop.
    void face(const std::vector<int>& loop, double area)
    {
        std::vector<std::pair<int, int>> f;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            int a = loop[k], b = loop[(k + 1) % loop.size()];
            int id = edge(a, b);
            f.push_back({id, m.s[id - 1] == a ? 1 : -1});
        }
        m.faces.push_back(f);
        m.weight.push_back(1.0 / area);
    }
};

// nx x ny unit squares; triangles splits every square by its diagonal.
inline edge_mesh plane_mesh(int nx, int ny, bool triangles, std::mt19937* rng = nullptr,
                            double x0 = 0.0)
{
    mesh_builder b;
    b.rng = rng;
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x)
            b.node(x0 + x, y, 0);
    auto id = [&](int x, int y) { return y * (nx + 1) + x + 1; };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            int a = id(x, y), c = id(x + 1, y), d = id(x + 1, y + 1), f = id(x, y + 1);
            if (triangles) {
                b.face({a, c, d}, 0.5);
                b.face({a, d, f}, 0.5);
            } else {
                b.face({a, c, d, f}, 1.0);
            }
        }
    return b.m;
}

// nx x ny x nz unit cubes; every square face of the grid is a face.
inline edge_mesh hex_mesh(int nx, int ny, int nz, std::mt19937* rng = nullptr)
{
    mesh_builder b;
    b.rng = rng;
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x)
                b.node(x, y, z);
    auto id = [&](int x, int y, int z) { return (z * (ny + 1) + y) * (nx + 1) + x + 1; };
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x) {
                if (x < nx && y < ny)
                    b.face({id(x, y, z), id(x + 1, y, z), id(x + 1, y + 1, z), id(x, y + 1, z)}, 1);
                if (x < nx && z < nz)
                    b.face({id(x, y, z), id(x + 1, y, z), id(x + 1, y, z + 1), id(x, y, z + 1)}, 1);
                if (y < ny && z < nz)
                    b.face({id(x, y, z), id(x, y + 1, z), id(x, y + 1, z + 1), id(x, y, z + 1)}, 1);
            }
    return b.m;
}

// Two meshes side by side with no node in common.
inline edge_mesh join(const edge_mesh& a, const edge_mesh& b)
{
    edge_mesh m = a;
    for (const auto& p : b.xyz)
        m.xyz.push_back(p);
    for (int k = 0; k < b.nd(); ++k) {
        m.s.push_back(b.s[k] + a.nnode);
        m.e.push_back(b.e[k] + a.nnode);
        m.len.push_back(b.len[k]);
    }
    for (std::size_t f = 0; f < b.faces.size(); ++f) {
        auto face = b.faces[f];
        for (auto& [edge, sign] : face)
            edge += a.nd();
        m.faces.push_back(face);
        m.weight.push_back(b.weight[f]);
    }
    m.nnode = a.nnode + b.nnode;
    return m;
}

// A chain of n edges of unit length through n + 1 nodes (no faces).
inline edge_mesh chain_mesh(int n)
{
    mesh_builder b;
    for (int i = 0; i <= n; ++i)
        b.node(i, 0, 0);
    for (int i = 1; i <= n; ++i)
        b.edge(i, i + 1);
    return b.m;
}

// The edge system sum over faces of weight * c c^T plus sigma * length on
// the diagonal (plus 2 * sigma for every edge of a mesh without faces, so a
// chain still gets a coupled system: the 1-D Laplacian of the edges).
inline rows<double> edge_system(const edge_mesh& m, double sigma)
{
    int n = m.nd();
    std::vector<std::map<int, double>> row(n);
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (auto [a, sa] : m.faces[f])
            for (auto [b, sb] : m.faces[f])
                row[a - 1][b] += m.weight[f] * sa * sb;
    if (m.faces.empty())
        for (int k = 1; k <= n; ++k) {
            row[k - 1][k] += 2.0;
            if (k > 1)
                row[k - 1][k - 1] -= 1.0;
            if (k < n)
                row[k - 1][k + 1] -= 1.0;
        }
    rows<double> a;
    a.n = n;
    a.ia.push_back(1);
    for (int k = 1; k <= n; ++k) {
        a.ad.push_back(row[k - 1][k] + sigma * m.len[k - 1]);
        int count = 0;
        for (auto [j, v] : row[k - 1])
            if (j != k) {
                a.alu.push_back(v);
                a.lnt.push_back(j);
                ++count;
            }
        a.lnd.push_back(count);
        a.ia.push_back(a.ia.back() + count);
    }
    return a;
}

// (G phi)(edge) = phi(end) - phi(start).
inline std::vector<double> gradient(const std::vector<int>& s, const std::vector<int>& e,
                                    const std::vector<double>& phi)
{
    std::vector<double> g(s.size());
    for (std::size_t k = 0; k < s.size(); ++k)
        g[k] = phi[e[k] - 1] - phi[s[k] - 1];
    return g;
}

// The node graph of the entry: one entry per edge end, -1/length, the
// diagonal 1.001 times the magnitude sum (1 for a node without edges).
struct node_graph {
    std::vector<float> adx, alux;
    std::vector<int> lndx, lntx, lg2h;
};

inline node_graph make_node_graph(const edge_mesh& m)
{
    node_graph g;
    int nd = m.nd();
    g.lndx.assign(m.nnode, 0);
    for (int k = 0; k < nd; ++k) {
        ++g.lndx[m.s[k] - 1];
        ++g.lndx[m.e[k] - 1];
    }
    std::vector<int> next(m.nnode, 0);
    for (int i = 1; i < m.nnode; ++i)
        next[i] = next[i - 1] + g.lndx[i - 1];
    g.alux.assign(2 * nd, 0.0f);
    g.lntx.assign(2 * nd, 0);
    g.lg2h.assign(2 * nd, 0);
    for (int k = 0; k < nd; ++k) {
        float w = -1.0f / m.len[k];
        int p = next[m.s[k] - 1]++;
        g.lntx[p] = m.e[k];
        g.lg2h[p] = k + 1;
        g.alux[p] = w;
        int q = next[m.e[k] - 1]++;
        g.lntx[q] = m.s[k];
        g.lg2h[q] = k + 1;
        g.alux[q] = w;
    }
    g.adx.assign(m.nnode, 0.0f);
    int p = 0;
    for (int i = 0; i < m.nnode; ++i) {
        float d = 0.0f;
        for (int k = 0; k < g.lndx[i]; ++k)
            d -= g.alux[p++];
        g.adx[i] = d == 0.0f ? 1.0f : d * 1.001f;
    }
    return g;
}

}  // namespace amg_test

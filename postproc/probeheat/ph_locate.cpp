// search and matrix: the element holding a point and the linear
// temperature over a triangle of its nodes, in 32-bit arithmetic.
#include <cmath>

#include "pb_edge_rule.hpp"
#include "pb_matinv.hpp"
#include "ph_geo.hpp"

namespace {

// Negative when p lies to the right of the edge a -> b.
float cross(const PhGeo& g, int a, int b, const std::array<float, 3>& p)
{
    const float ex = g.x[static_cast<std::size_t>(b)] - g.x[static_cast<std::size_t>(a)];
    const float ey = g.y[static_cast<std::size_t>(b)] - g.y[static_cast<std::size_t>(a)];
    const float px = p[0] - g.x[static_cast<std::size_t>(a)];
    const float py = p[1] - g.y[static_cast<std::size_t>(a)];
    return ex * py - ey * px;
}

// The first element holding p (rounded: on an edge within rounding counts)
// with its corners' node indices; nullptr when none does.
const PhElem* holder(const std::array<float, 3>& p, const PhGeo& g, bool rounded,
                     std::array<int, 4>& c)
{
    for (const PhElem& e : g.elems) {
        const int t = e.type % 100;
        if (t != 3 && t != 4)
            continue;
        for (int k = 0; k < t; ++k)
            c[static_cast<std::size_t>(k)] = g.node(e.nodes[static_cast<std::size_t>(k)]);
        // The exact sign decides for all but the edges a point lies beyond
        // (pb_beyond_edge); no division in the loop, which runs for every
        // element at every point and step.
        bool in = true;
        for (int k = 0; k < t && in; ++k) {
            const int a = c[static_cast<std::size_t>(k)];
            const int b = c[static_cast<std::size_t>(k + 1 < t ? k + 1 : 0)];
            const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
            in = !pb_beyond_edge(cross(g, a, b, p), g.x[ia], g.y[ia], g.x[ib], g.y[ib], p[0],
                                 p[1], rounded);
        }
        if (in)
            return &e;
    }
    return nullptr;
}

const float outside_value = -273.0f;

} // namespace

bool search(const std::array<float, 3>& p, const PhGeo& g, PhRows& rows, FILE* log)
{
    std::fputs("=== start search ===\n", log);
    int ncon = g.elems.empty() ? 0 : g.elems.back().type % 100;
    std::array<int, 3> corner{};   // node indices of the rows
    std::array<int, 4> c{};
    // A point on the mesh's outline may miss every element by rounding.
    const PhElem* e = holder(p, g, false, c);
    if (e == nullptr)
        e = holder(p, g, true, c);
    const bool found = e != nullptr;
    if (found) {
        const int t = e->type % 100;
        if (t == 3 || cross(g, c[1], c[3], p) >= 0.0f)
            corner = {c[0], c[1], t == 3 ? c[2] : c[3]};
        else
            corner = {c[1], c[2], c[3]};
        ncon = t;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        std::array<float, 6>& r = rows[k];
        if (found) {
            const std::size_t n = static_cast<std::size_t>(corner[k]);
            const float v = g.temp[n];
            r = {g.x[n], g.y[n], g.z[n], v, v, v};
        } else {
            // Rows at the origin: the fit is singular and their mean is
            // -273 exactly.
            r = {0.0f, 0.0f, 0.0f, outside_value, outside_value, outside_value};
        }
    }
    std::fprintf(log, " ncon=%12d\n", ncon);
    for (int k = 1; k <= ncon; ++k) {
        const float* r = k <= 3 ? rows[static_cast<std::size_t>(k - 1)].data() : nullptr;
        std::fprintf(log, "%9d%13.6E%13.6E%13.6E\n", k, r ? double(r[0]) : 0.0,
                     r ? double(r[1]) : 0.0, r ? double(r[3]) : 0.0);
    }
    return found;
}

float matrix(const std::array<float, 3>& p, const PhRows& rows, FILE* log)
{
    std::fputs("=== start matrix ===\n", log);
    constexpr int lda = matinv_max;
    float a[lda * lda] = {};
    float inv[lda * lda] = {};
    for (int k = 0; k < 3; ++k) {
        a[0 * lda + k] = 1.0f;
        a[1 * lda + k] = rows[static_cast<std::size_t>(k)][0];
        a[2 * lda + k] = rows[static_cast<std::size_t>(k)][1];
    }
    if (matinv(a, inv, lda, 3) != 0) {
        float t = 0.0f;
        for (const auto& r : rows)
            t += r[3] / 3.0f;
        return t;
    }
    float c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = 0.0f;
        for (int k = 0; k < 3; ++k)
            c[i] += inv[k * lda + i] * rows[static_cast<std::size_t>(k)][3];
    }
    return c[0] + c[1] * p[0] + c[2] * p[1];
}

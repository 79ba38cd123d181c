// The node graph of the edge list: one row per node, one entry per edge end
// with the value -1/ELEN, the diagonal 1.001 times the sum of 1/ELEN (1.0
// at a node without edges). Its storage lives until the call ends.
#include <cstdint>

#include "orx_arena.hpp"
#include "orx_log.hpp"
#include "orxamg4ed.hpp"

namespace {

template <class T>
T* take(std::int64_t n, const char* name, bool& ok)
{
    if (!ok)
        return nullptr;
    auto* p = static_cast<T*>(orx_arena_alloc(static_cast<std::size_t>(n), sizeof(T)));
    if (p == nullptr) {
        orx_errf("ORXAMG4ED", 20200, "Allocate error(%s)", name);
        ok = false;
    }
    return p;
}

} // namespace

bool orxamg4ed_node_graph(const orxamg4ed_call& a, orxamg4ed_graph& g)
{
    const std::int64_t nnode = a.Nnode;
    // Two entries per edge: positions must stay in int.
    const std::int64_t nent = 2LL * a.ND <= INT32_MAX ? 2LL * a.ND : -1;
    bool ok = true;
    g.ADX = take<float>(nnode, "ADX", ok);
    g.LNDX = take<int>(nnode, "LNDX", ok);
    g.ALUX = take<float>(nent, "ALUX", ok);
    g.LNTX = take<int>(nent, "LNTX", ok);
    g.LG2H = take<int>(nent, "LG2H", ok);
    int* itemp = take<int>(nnode, "itemp", ok);
    if (!ok)
        return false;

    for (int e = 0; e < a.ND; ++e) {
        ++g.LNDX[a.LH2GS[e] - 1];
        ++g.LNDX[a.LH2GE[e] - 1];
    }
    itemp[0] = 0;
    for (std::int64_t n = 1; n < nnode; ++n)
        itemp[n] = itemp[n - 1] + g.LNDX[n - 1];
    auto put = [&](int node, int other, int edge, float w) {
        const int p = itemp[node - 1]++;
        g.LNTX[p] = other;
        g.LG2H[p] = edge;
        g.ALUX[p] = w;
    };
    for (int e = 0; e < a.ND; ++e) {
        const float w = -1.0f / a.ELEN[e];
        put(a.LH2GS[e], a.LH2GE[e], e + 1, w);
        put(a.LH2GE[e], a.LH2GS[e], e + 1, w);
    }
    std::int64_t p = 0;
    for (std::int64_t n = 0; n < nnode; ++n) {
        float d = 0.0f;
        for (int k = 0; k < g.LNDX[n]; ++k, ++p)
            d -= g.ALUX[p];
        g.ADX[n] = d == 0.0f ? 1.0f : d * 1.001f;
    }
    return true;
}

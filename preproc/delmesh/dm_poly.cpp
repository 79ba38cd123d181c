// Loop edge enforcement: the strip of elements the edge crosses, walked
// from one of its nodes to the other, is removed, and the hole on each
// side of the edge is triangulated again in the freed rows.
#include "dm_mesh.hpp"

#include <algorithm>

namespace {

constexpr int poly_nodes = 102;
constexpr int poly_tris = 100;
constexpr int poly_edges = 201;

[[noreturn]] void poly_full()
{
    dm_stop(" ***error in subroutine poly***", " ***polygon table overflow***");
}

struct PolyTris {
    std::vector<std::array<int, 3>> v;   // node numbers
    std::vector<std::array<int, 3>> nb;  // 1-based triangle numbers, 0 = outline
};

int tri_edge(const PolyTris& t, int l, int k)
{
    for (int i = 0; i < 3; ++i)
        if (t.nb[l - 1][i] == k)
            return i;
    dm_stop(" ***error in  subroutine edge***", " ***elements not adjacent***");
}

// Whether polygon node q lies in the closed triangle a-b-c.
bool inside_ear(const DmMesh& d, int a, int b, int c, int q)
{
    if (q == a || q == b || q == c)
        return false;
    return dm_turn(d, a, b, q) >= 0 && dm_turn(d, b, c, q) >= 0 && dm_turn(d, c, a, q) >= 0;
}

void lawson(DmMesh& d, PolyTris& t, int limit)
{
    std::vector<int> st(poly_nodes + 1, 0);
    int top = 0;
    auto push = [&](int item) {
        if (++top > limit || top > poly_nodes)
            dm_stop(" ***error in function ipush***", " ***stack overflow***");
        st[top] = item;
    };
    for (int i = 1; i <= static_cast<int>(t.v.size()); ++i)
        push(i);
    int pops = 0;
    while (top > 0) {
        int L = st[top--];
        if (++pops > 100)
            dm_stop(" ***error in subroutine lawson***", " ***non-convergence***");
        auto& lv = t.v[L - 1];
        auto& ln = t.nb[L - 1];
        for (int i = 0; i < 3; ++i) {
            int R = ln[i];
            if (R == 0)
                continue;
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            int U = lv[i], V = lv[i1], W = lv[i2];
            int j = tri_edge(t, R, L);
            int j1 = (j + 1) % 3;
            auto& rv = t.v[R - 1];
            auto& rn = t.nb[R - 1];
            int Z = rv[(j + 2) % 3];
            if (!incirc(d.x[V], d.y[V], d.x[U], d.y[U], d.x[Z], d.y[Z], d.x[W], d.y[W]))
                continue;
            int a = ln[i1];
            int b = rn[j1];
            lv[i] = U;
            lv[i1] = Z;
            lv[i2] = W;
            ln[i] = b;
            ln[i1] = R;
            rv[j] = V;
            rv[j1] = W;
            rn[j] = a;
            rn[j1] = L;
            if (a != 0)
                t.nb[a - 1][tri_edge(t, a, L)] = R;
            if (b != 0)
                t.nb[b - 1][tri_edge(t, b, R)] = L;
            push(L);
            break;
        }
    }
}

// Ear clipping of a counter-clockwise polygon, ears holding another polygon
// node refused, then neighbours by matching opposite edges and swaps.
PolyTris triang(DmMesh& d, std::vector<int> p)
{
    int limit = static_cast<int>(p.size());
    PolyTris t;
    while (p.size() > 2) {
        bool cut = false;
        // The ear at the first node last: a pass that cuts none elsewhere
        // has only that one left.
        for (std::size_t i = 0; i < p.size() && (i + 1 < p.size() || !cut); ++i) {
            const std::size_t tip = (i + 1) % p.size();
            int p1 = p[i], p2 = p[tip];
            int p3 = p[(i + 2) % p.size()];
            if (dm_turn(d, p1, p2, p3) <= 1e-15)
                continue;
            bool empty = true;
            for (int q : p)
                if (inside_ear(d, p1, p2, p3, q)) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            if (static_cast<int>(t.v.size()) >= poly_tris)
                poly_full();
            t.v.push_back({p1, p2, p3});
            p.erase(p.begin() + static_cast<long>(tip));
            cut = true;
        }
        if (!cut)
            dm_stop(" ***error in subroutine triang***", " ***no ear found***");
    }
    t.nb.assign(t.v.size(), {0, 0, 0});
    struct Open {
        int tri, idx, u, w;
    };
    std::vector<Open> open;
    for (int k = 0; k < static_cast<int>(t.v.size()); ++k)
        for (int i = 0; i < 3; ++i) {
            int u = t.v[k][i], w = t.v[k][(i + 1) % 3];
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const Open& o) { return o.u == w && o.w == u; });
            if (it != open.end()) {
                t.nb[k][i] = it->tri + 1;
                t.nb[it->tri][it->idx] = k + 1;
            } else {
                if (static_cast<int>(open.size()) >= poly_edges)
                    poly_full();
                open.push_back({k, i, u, w});
            }
        }
    lawson(d, t, limit);
    return t;
}

// The two sides of a-b along the chain: left from b to a, right from a to b.
void pick(const DmMesh& d, int a, int b, const std::vector<int>& chain,
          const std::vector<char>& cav, std::vector<int>& left, std::vector<int>& right)
{
    int len = static_cast<int>(chain.size());
    auto walk = [&](std::vector<int>& side, int from, int to, int e0, bool forward) {
        side.assign(1, from);
        side.push_back(d.v[e0][(ivert(d, e0, from) + 1) % 3]);
        for (int s = 1; s < len - 1; ++s) {
            int e = chain[forward ? s : len - 1 - s];
            int j = ivert(d, e, side.back());
            int n = d.nb[e][j];
            if (n == 0 || !cav[n])
                side.push_back(d.v[e][(j + 1) % 3]);
            if (static_cast<int>(side.size()) >= poly_nodes)
                poly_full();
        }
        side.push_back(to);
    };
    walk(left, b, a, chain.front(), true);
    walk(right, a, b, chain.back(), false);
    if (static_cast<int>(left.size() + right.size()) - 4 != len)
        dm_stop(" ***error in subroutine pick***", " ***incorrect number of nodes***");
}

} // namespace

std::vector<int> search(DmMesh& d, int cur, int b, int a)
{
    // The elements the segment a-b crosses, walked from a. A breadth-first
    // path of elements from a to b is no such strip where the elements are
    // thin (a small coil in a large box): its hole was a polygon turned the
    // wrong way ("no ear found") or elements laid over others, as the order
    // of a's element list led it.
    auto side = [&](int n) {
        const double t = dm_turn(d, a, b, n);
        return t > 0 ? 1 : t < 0 ? -1 : 0;
    };
    auto blocked = []() {
        dm_stop(" ***error in subroutine search***", " ***istack is empty***");
    };
    // The node on the segment between the edge's ends, which the walk cannot
    // pass (the checks of the drawing refuse it before).
    auto through_node = []() {
        dm_stop(" ***error in subroutine search***", " ***branch is closed***");
    };
    std::vector<int> strip;
    int e = 0, k = 0;   // the element and the index of the edge the segment leaves by
    for (int f : d.nel[a]) {
        const int j = ivert(d, f, a);
        if (side(d.v[f][(j + 1) % 3]) < 0 && side(d.v[f][(j + 2) % 3]) > 0) {
            e = f;
            k = (j + 1) % 3;
            break;
        }
    }
    // a's elements go all round it: none is crossed when the segment runs
    // through one of their nodes.
    if (e == 0)
        through_node();
    if (d.reg[e] != cur)
        blocked();
    strip.push_back(e);
    for (;;) {
        const int p = d.v[e][k], q = d.v[e][(k + 1) % 3];
        const int n = d.nb[e][k];
        if (n == 0 || d.reg[n] != cur || protected_seg(d, p, q))
            blocked();
        strip.push_back(n);
        const int m = edge(d, n, e);
        const int r = d.v[n][(m + 2) % 3];
        if (r == b)
            break;
        const int s = side(r);
        if (s == 0)
            through_node();
        // n runs q, p, r: the segment leaves by r-q when r lies right of it.
        k = s < 0 ? (m + 2) % 3 : (m + 1) % 3;
        e = n;
    }
    std::reverse(strip.begin(), strip.end());
    return strip;
}

static void flip_two(DmMesh& d, int a, int b, int e1, int e2)
{
    int j1 = edge(d, e1, e2);
    int j2 = edge(d, e2, e1);
    int k1 = (j1 + 1) % 3, k2 = (j2 + 1) % 3;
    int c = d.nb[e1][k1];
    int dd = d.nb[e2][k2];
    int u = d.v[e1][j1];
    int w = d.v[e2][j2];
    d.v[e1][k1] = a;
    d.nb[e1][j1] = dd;
    d.nb[e1][k1] = e2;
    d.v[e2][k2] = b;
    d.nb[e2][j2] = c;
    d.nb[e2][k2] = e1;
    if (c != 0)
        d.nb[c][edge(d, c, e1)] = e2;
    if (dd != 0)
        d.nb[dd][edge(d, dd, e2)] = e1;
    decr(d, u, e2);
    decr(d, w, e1);
    incr(d, a, e1);
    incr(d, b, e2);
}

void poly(DmMesh& d, int a, int b, const std::vector<int>& chain)
{
    if (chain.size() == 2) {
        flip_two(d, a, b, chain[0], chain[1]);
        return;
    }
    auto& cav = d.cavity;
    for (int e : chain) {
        cav[e] = 1;
        for (int node : d.v[e])
            decr(d, node, e);
    }
    std::vector<int> left, right;
    pick(d, a, b, chain, cav, left, right);
    for (int e : chain)
        cav[e] = 0;
    PolyTris lt = triang(d, left);
    PolyTris rt = triang(d, right);
    int nl = static_cast<int>(lt.v.size());
    if (nl + static_cast<int>(rt.v.size()) != static_cast<int>(chain.size()))
        dm_stop(" ***error in subroutine poly***", " ***incorrect number of elements formed**");
    auto place = [&](const PolyTris& t, int offset) {
        for (std::size_t k = 0; k < t.v.size(); ++k) {
            int e = chain[offset + k];
            d.v[e] = t.v[k];
            for (int i = 0; i < 3; ++i)
                d.nb[e][i] = t.nb[k][i] == 0 ? 0 : chain[offset + t.nb[k][i] - 1];
        }
    };
    place(lt, 0);
    place(rt, nl);
    for (int e : chain)
        for (int node : d.v[e])
            incr(d, node, e);
    for (int e : chain)
        for (int i = 0; i < 3; ++i) {
            if (d.nb[e][i] != 0)
                continue;
            int u = d.v[e][i], w = d.v[e][(i + 1) % 3];
            int key = w <= d.cap ? w : u;
            if (key > d.cap)
                continue;
            for (int f : d.nel[key]) {
                int m = 0;
                while (m < 3 && !(d.v[f][m] == w && d.v[f][(m + 1) % 3] == u))
                    ++m;
                if (m < 3) {
                    d.nb[e][i] = f;
                    d.nb[f][m] = e;
                    break;
                }
            }
        }
}

// Point insertion: split the containing element, then restore the Delaunay
// property by swaps that stop at the loop's segments and at other regions.
#include "dm_mesh.hpp"

static int swap_wanted(const DmMesh& d, int u, int v, int w, int p)
{
    return incirc(d.x[u], d.y[u], d.x[v], d.y[v], d.x[w], d.y[w], d.x[p], d.y[p]);
}

static void push_if(DmMesh& d, int item, int nbr, int u, int w, int cur, int limit, int& top)
{
    // The test for 0 comes first, so that no region is looked up for a side without a neighbour.
    if (nbr != 0 && !protected_seg(d, u, w) && d.reg[nbr] == cur)
        ipush(d, item, limit, top);
}

void delaun(DmMesh& d, int cur, int first, int last, int limit)
{
    for (int p = first; p <= last; ++p) {
        int t = locate(d, d.x[p], d.y[p], d.nelem);
        if (d.reg[t] != cur)
            dm_stop(" ***error in subroutine delaun***", " ***new point exists outside***");
        auto [A, B, D] = d.v[t];
        auto [a, b, c] = d.nb[t];
        int n = d.nelem;
        // Tested before the first write, so a full table stops the run with the element still
        // unsplit. With a table size of 10, n = 7 may still use 8 and 9.
        if (n + 2 >= static_cast<int>(d.v.size()))
            dm_stop(" ***error in subroutine delaun***", " ***element table overflow***");
        // p comes first in all three triangles, so the side opposite p is at index 1, where the
        // swap loop looks for the neighbour.
        d.v[t] = {p, A, B};
        d.nb[t] = {n + 2, a, n + 1};
        d.v[n + 1] = {p, B, D};
        d.nb[n + 1] = {t, b, n + 2};
        d.reg[n + 1] = cur;
        d.v[n + 2] = {p, D, A};
        d.nb[n + 2] = {n + 1, c, t};
        d.reg[n + 2] = cur;
        d.nelem = n + 2;
        // The neighbours b and c still point back to t and are redirected; a needs nothing, since
        // t keeps the side A-B.
        if (b != 0)
            d.nb[b][edge(d, b, t)] = n + 1;
        if (c != 0)
            d.nb[c][edge(d, c, t)] = n + 2;
        incr(d, A, n + 2);
        incr(d, B, n + 1);
        // D is the one corner that leaves t, so its entry for t is replaced, while A and B only
        // gain an element.
        if (D <= d.cap)
            d.nel[D][neibor(d, D, t)] = n + 1;
        incr(d, D, n + 2);
        d.nel[p] = {t, n + 1, n + 2};

        int top = 0;
        push_if(d, t, a, A, B, cur, limit, top);
        push_if(d, n + 1, b, B, D, cur, limit, top);
        push_if(d, n + 2, c, D, A, cur, limit, top);
        while (top > 0) {
            int L = d.stack[top--];
            // Never 0, because push_if stacks an element only when the neighbour opposite p
            // exists.
            int R = d.nb[L][1];
            int j = edge(d, R, L);
            int U = d.v[R][j], V = d.v[R][(j + 1) % 3], W = d.v[R][(j + 2) % 3];
            if (!swap_wanted(d, U, V, W, p))
                continue;
            int ra = d.nb[R][(j + 1) % 3];
            int rb = d.nb[R][(j + 2) % 3];
            // Must be read before L is overwritten below: this side passes from L to R.
            int lc = d.nb[L][2];
            d.v[L] = {p, V, W};
            d.nb[L] = {d.nb[L][0], ra, R};
            d.v[R] = {p, W, U};
            d.nb[R] = {L, rb, lc};
            decr(d, U, L);
            decr(d, V, R);
            incr(d, p, R);
            incr(d, W, L);
            if (ra != 0) {
                d.nb[ra][edge(d, ra, R)] = L;
                push_if(d, L, ra, V, W, cur, limit, top);
            }
            // rb already points back to R, so unlike ra it needs no new link, only a test of its
            // side, which now lies opposite p.
            if (rb != 0)
                push_if(d, R, rb, W, U, cur, limit, top);
            if (lc != 0)
                d.nb[lc][edge(d, lc, L)] = R;
        }
    }
}

// Connected pieces of a graph, with an optional pre-set group as piece 1,
// laid out with piece 1 last.
#include "direct_work.hpp"
#include "separator.hpp"

// On entry q(1) is the size of the pre-set group and q(2) its head, chained through next; 0 means
// no group. The other pieces are the components left once the group is taken out. On return q(1)
// is the number of pieces and q(2) onwards their starts by position.
void svyaznost(const int* ia_, const int* ja_, int* q_, int* order_, int* comp_, int* w1_,
               int* w2_, int* next_, int* prev_, int n)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based q{q_}; one_based order{order_};
    one_based comp{comp_};
    one_based queue{w1_}; one_based size{w2_}; one_based next{next_}; one_based prev{prev_};
    for (int v = 1; v <= n; ++v)
        comp(v) = 0;
    int g = q(1);
    int pieces = 0;
    if (g > 0) {
        int v = q(2);
        for (int t = 1; t <= g && v > 0; ++t) {
            comp(v) = 1;
            v = next(v);
        }
        pieces = 1;
    }
    // The unassigned vertices in increasing order, doubly linked (0 ends).
    int head = 0, tail = 0;
    // Keeping the unassigned vertices in a list gives the next seed at once, always the lowest
    // number left.
    for (int v = 1; v <= n; ++v) {
        if (comp(v) != 0)
            continue;
        prev(v) = tail;
        next(v) = 0;
        if (tail == 0)
            head = v;
        else
            next(tail) = v;
        tail = v;
    }
    auto unlink = [&](int v) {
        if (prev(v) != 0)
            next(prev(v)) = next(v);
        else
            head = next(v);
        if (next(v) != 0)
            prev(next(v)) = prev(v);
    };
    while (head != 0) {
        int c = ++pieces;
        int seed = head;
        comp(seed) = c;
        unlink(seed);
        int qlen = 0;
        queue(++qlen) = seed;
        for (int k = 1; k <= qlen; ++k) {
            int v = queue(k);
            for (int e = ia(v); e < ia(v + 1); ++e) {
                int w = ja(e);
                if (comp(w) == 0) {
                    comp(w) = c;
                    unlink(w);
                    queue(++qlen) = w;
                }
            }
        }
        size(c) = qlen;
    }
    int j = pieces;
    if (j == 0)
        j = 1;
    // size(1) is not filled for a pre-set group, so g stands in. With n = 10, g = 2 and further
    // pieces of 5 and 3, the starts q(2..4) are 1, 4, 9.
    int size1 = g > 0 ? g : (pieces > 0 ? size(1) : 0);
    q(1) = j;
    q(j + 1) = n - size1 + 1;
    for (int t = 1; t <= j - 1; ++t)
        q(j + 1 - t) = q(j + 2 - t) - size(t + 1);
    // A single piece leaves order unwritten; the caller must supply it.
    if (j == 1)
        return;
    // Piece c starts at q(j + 2 - c); inside a piece the vertices stay in
    // increasing number.
    one_based cursor = queue;
    // The search is over, so the queue's storage can hold the write positions.
    for (int c = 1; c <= j; ++c)
        cursor(c) = q(j + 2 - c);
    for (int v = 1; v <= n; ++v)
        order(cursor(comp(v))++) = v;
}

// Moves of the separator: one-layer shifts, trimming, single-vertex
// refinement with its gain evaluation, and the list links.
#include "direct_work.hpp"
#include "separator.hpp"

namespace {

bool has_neighbour(one_based<const int> ia, one_based<const int> ja, one_based<int> label, int v,
                   int side)
{
    for (int e = ia(v); e < ia(v + 1); ++e)
        if (label(ja(e)) == side)
            return true;
    return false;
}

} // namespace

// Every `from` neighbour of the old separator enters the new one, so once the old vertices join
// side `to` no edge links the two sides. divinfo(1) is the separator's size, divinfo(2) its head,
// divinfo(kfrom) and divinfo(kto) the side sizes; the three sizes keep their sum. Only snext is
// maintained here, so sprev is stale afterwards.
void shift1(const int* ia_, const int* ja_, int* snext_, int* w_, int* label_, int* divinfo_,
            int from, int to, int sep, int mark, int kfrom, int kto)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based snext{snext_}; one_based cand{w_};
    one_based label{label_}; one_based divinfo{divinfo_};
    int s = divinfo(1);
    int c = 0;
    int v = divinfo(2);
    for (int t = 1; t <= s && v > 0; ++t, v = snext(v)) {
        for (int e = ia(v); e < ia(v + 1); ++e) {
            int w = ja(e);
            if (label(w) == from) {
                // The mark keeps a vertex with several separator neighbours from being collected
                // twice.
                label(w) = mark;
                cand(++c) = w;
            }
        }
    }
    // A shift that would swallow the whole side (or finds nothing) is not
    // made.
    if (divinfo(kfrom) <= c || c == 0) {
        // Only labels have changed so far, so restoring them undoes the attempt; list and counts
        // are untouched.
        for (int k = 1; k <= c; ++k)
            label(cand(k)) = from;
        return;
    }
    v = divinfo(2);
    for (int t = 1; t <= s && v > 0; ++t) {
        int after = snext(v);
        label(v) = to;
        snext(v) = -1;
        v = after;
    }
    for (int k = 1; k <= c; ++k) {
        label(cand(k)) = sep;
        snext(cand(k)) = k < c ? cand(k + 1) : -1;
    }
    divinfo(1) = c;
    divinfo(2) = cand(1);
    divinfo(kfrom) -= c;
    divinfo(kto) += s;
}

// Separator vertices without a neighbour on side `from` go to side `to`; the survivors keep their
// order and the size of `from` stays the same. If all of them leave, the head becomes -1 and the
// size 0. Dropped vertices keep their old snext, so links count only when reached from divinfo(2).
void youbun_von(const int* ia_, const int* ja_, int* snext_, int* label_, int* divinfo_, int from,
                int to, int kto)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based snext{snext_}; one_based label{label_};
    one_based divinfo{divinfo_};
    int kept = divinfo(1);
    int dropped = 0;
    for (;;) {
        int before = kept;
        int s = kept;
        kept = 0;
        int v = divinfo(2);
        int t = 1;
        // Leading vertices without a neighbour on side `from` leave; the
        // first with one becomes the head.
        for (; t <= s && v > 0; ++t) {
            if (has_neighbour(ia, ja, label, v, from))
                break;
            label(v) = to;
            ++dropped;
            v = snext(v);
        }
        if (t > s || v <= 0) {
            divinfo(2) = -1;
            break;
        }
        divinfo(2) = v;
        kept = 1;
        int pred = v;
        v = snext(v);
        for (++t; t <= s && v > 0; ++t) {
            int after = snext(v);
            if (has_neighbour(ia, ja, label, v, from)) {
                ++kept;
                pred = v;
            } else {
                label(v) = to;
                ++dropped;
                // pred stays in place, so a run of dropped vertices is bypassed one by one.
                snext(pred) = after;
            }
            v = after;
        }
        if (kept == before)
            break;
    }
    divinfo(kto) += dropped;
    divinfo(1) = kept;
}

// Tries moving separator vertex v to side `to` and then restores all labels. `enter` gets the
// `from` neighbours of v, which would have to join the separator; `leave` gets v and the separator
// vertices left without a `from` neighbour. The gain is t - u: if v has one `from` neighbour w,
// and separator vertex x touches `from` only through w, then u = 1, t = 2 and the gain is 1.
void remove2(const int* ia_, const int* ja_, int* label_, int* divinfo_, int v, int* enter_,
             int* leave_, int from, int to, int sep, int mark)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based label{label_}; one_based divinfo{divinfo_};
    one_based enter{enter_}; one_based leave{leave_};
    int u = 0;
    for (int e = ia(v); e < ia(v + 1); ++e) {
        int w = ja(e);
        if (label(w) == from) {
            label(w) = mark;
            enter(++u) = w;
        }
    }
    int t = 1;
    leave(1) = v;
    // Relabelled first, or v would be found again through an entering vertex and listed twice.
    label(v) = to;
    for (int k = 1; k <= u; ++k) {
        int w = enter(k);
        for (int e = ia(w); e < ia(w + 1); ++e) {
            int x = ja(e);
            // Entering vertices carry `mark`, so they no longer count as neighbours on `from`.
            if (label(x) == sep && !has_neighbour(ia, ja, label, x, from)) {
                label(x) = to;
                leave(++t) = x;
            }
        }
    }
    for (int k = 1; k <= u; ++k)
        label(enter(k)) = from;
    for (int k = 1; k <= t; ++k)
        label(leave(k)) = sep;
    divinfo(5) = u;
    divinfo(6) = t;
}

// Needs valid sprev links. When the head is removed its successor takes over, or -1 if none is
// left; the size in divinfo(1) is left to the caller.
void removearr(int* snext_, int* sprev_, const int* list_, int* divinfo_, int count)
{
    one_based snext{snext_}; one_based sprev{sprev_}; one_based list{list_};
    one_based divinfo{divinfo_};
    for (int k = 1; k <= count; ++k) {
        int v = list(k);
        int p = sprev(v), n = snext(v);
        if (p > 0)
            snext(p) = n;
        if (n > 0)
            sprev(n) = p;
        if (divinfo(2) == v)
            divinfo(2) = n;
        snext(v) = sprev(v) = -1;
    }
}

// Splices the vertices in behind the head in their given order: h, a with x, y inserted becomes h,
// x, y, a. divinfo(1) is left to the caller.
void insertarr(int* snext_, int* sprev_, const int* list_, int* divinfo_, int count)
{
    one_based snext{snext_}; one_based sprev{sprev_}; one_based list{list_};
    one_based divinfo{divinfo_};
    if (count < 1)
        return;
    int k = 1;
    int h = divinfo(2);
    if (h <= 0) {
        // An empty separator: the first vertex becomes the head.
        h = list(k++);
        divinfo(2) = h;
        snext(h) = sprev(h) = -1;
    }
    int after = snext(h);
    int pred = h;
    for (; k <= count; ++k) {
        int v = list(k);
        snext(pred) = v;
        sprev(v) = pred;
        pred = v;
    }
    snext(pred) = after;
    if (after > 0)
        sprev(after) = pred;
}

// Tries each vertex of the initial separator towards both sides and applies the better move only
// if it has a positive gain, so every applied move shrinks the separator. divinfo(3) and
// divinfo(4) are the sizes of side1 and side2.
void refine1(const int* ia_, const int* ja_, int* snext_, int* sprev_, int* label_, int* divinfo_,
             int* w1_, int* w2, int* w3, int* w4, int* w5, int side1, int side2, int sep, int mark,
             int m)
{
    one_based snext{snext_}; one_based sprev{sprev_};
    one_based label{label_}; one_based divinfo{divinfo_};
    one_based snap{w1_};
    // The back links are rebuilt from snext, because the shift and the trimming do not maintain
    // them.
    for (int v = 1; v <= m; ++v)
        sprev(v) = -1;
    int s0 = divinfo(1);
    int v = divinfo(2);
    int taken = 0;
    for (int t = 1; t <= s0 && v > 0; ++t) {
        // The walk uses a snapshot since moves relink the list; vertices that have left meanwhile
        // are skipped by their label.
        snap(++taken) = v;
        if (snext(v) == v) {
            direct_logf(120, " hernya v spiske refina 1! %d", m);
            break;
        }
        if (snext(v) > 0)
            sprev(snext(v)) = v;
        v = snext(v);
    }
    for (int k = 1; k <= taken; ++k) {
        int x = snap(k);
        if (label(x) != sep)
            continue;
        remove2(ia_, ja_, label_, divinfo_, x, w2, w4, side1, side2, sep, mark);
        int u2 = divinfo(5), t2 = divinfo(6);
        remove2(ia_, ja_, label_, divinfo_, x, w3, w5, side2, side1, sep, mark);
        int u1 = divinfo(5), t1 = divinfo(6);
        if (!(u2 < t2 || u1 < t1))
            continue;
        int g2 = t2 - u2, g1 = t1 - u1;
        // With u2 = 1, t2 = 3 and u1 = 2, t1 = 3 the gains are 2 and 1, so side2 wins. A tie goes
        // to the smaller side, and to side1 when both are equal.
        bool to_side2 = g2 > g1 || (g2 == g1 && divinfo(3) > divinfo(4));
        // The lists of the chosen move are still intact: the second trial
        // wrote only its own.
        int* enter = to_side2 ? w2 : w3;
        int* leave = to_side2 ? w4 : w5;
        int u = to_side2 ? u2 : u1, t = to_side2 ? t2 : t1;
        if (u > 0)
            insertarr(snext_, sprev_, enter, divinfo_, u);
        removearr(snext_, sprev_, leave, divinfo_, t);
        for (int i = 0; i < u; ++i)
            label(enter[i]) = sep;
        for (int i = 0; i < t; ++i)
            label(leave[i]) = to_side2 ? side2 : side1;
        divinfo(1) += u - t;
        if (to_side2) {
            divinfo(3) -= u;
            divinfo(4) += t;
        } else {
            divinfo(4) -= u;
            divinfo(3) += t;
        }
    }
    // This walk only looks for a vertex linked to itself; it changes nothing.
    int h = divinfo(2);
    for (int t = 1; t < divinfo(1) && h > 0; ++t) {
        if (snext(h) == h) {
            direct_logf(120, " hernya v spiske refina 2! %d", m);
            break;
        }
        h = snext(h);
    }
}

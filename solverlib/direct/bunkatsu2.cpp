// One vertex-separator cut of a sub-domain: the two-sided search, then
// balancing and refinement, then the layout with the separator last.
#include <cmath>
#include <utility>

#include "direct_work.hpp"
#include "separator.hpp"

namespace {

// Two breadth-first searches grow from two seed vertices until they meet, and the vertices where
// they meet form the separator. The labels carry the split from step to step, snext chains the
// separator, and divinfo holds its size, its first vertex and the sizes of the two sides.
// Balancing and refinement work on these in place before svyaznost lays out the order.
constexpr int search_separator = 2000000000;

// Drops the separator vertices from a frontier, keeping the order.
int drop_separator(one_based<int> front, int len, one_based<int> label)
{
    int kept = 0;
    for (int k = 1; k <= len; ++k)
        if (label(front(k)) != search_separator)
            front(++kept) = front(k);
    return kept;
}

} // namespace

// The searches advance in turn, one level each, with labels r on side 1 and -r on side 2; touching
// a vertex of the other sign makes it separator. On the path 1-2-3-4-5 with seeds 1 and 5, vertex
// 3 gets label 3 and is then reached from 4, which leaves the sides {1,2} and {4,5}.
void ichiou_div1(const int* ia_, const int* ja_, int* snext_, int* label_, int* divinfo_,
                 int* w1, int* w2, int* w3, int e1, int e2, int side1, int side2, int sep, int m)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based snext{snext_}; one_based label{label_};
    one_based divinfo{divinfo_};
    for (int v = 1; v <= m; ++v) {
        w1[v - 1] = w2[v - 1] = w3[v - 1] = 0;
        label(v) = 0;
        snext(v) = 0;
    }
    one_based f1{w1}; one_based f2{w2}; one_based spare{w3};
    int n1 = 1, n2 = 1;
    f1(1) = e1;
    label(e1) = 1;
    f2(1) = e2;
    label(e2) = -1;
    int r = 1;
    while (n1 > 0 || n2 > 0) {
        ++r;
        int nn = 0;
        for (int k = 1; k <= n1; ++k) {
            int v = f1(k);
            for (int e = ia(v); e < ia(v + 1); ++e) {
                int w = ja(e);
                if (label(w) == 0) {
                    label(w) = r;
                    spare(++nn) = w;
                } else if (label(w) < 0) {
                    label(w) = search_separator;
                }
            }
        }
        std::swap(f1, spare);
        n1 = nn;
        // Vertices of this front that side 1 has just turned into separator must not grow side 2
        // any further.
        n2 = drop_separator(f2, n2, label);
        nn = 0;
        for (int k = 1; k <= n2; ++k) {
            int v = f2(k);
            for (int e = ia(v); e < ia(v + 1); ++e) {
                int w = ja(e);
                if (label(w) == 0) {
                    label(w) = -r;
                    spare(++nn) = w;
                } else if (label(w) > 0 && label(w) != search_separator) {
                    label(w) = search_separator;
                }
            }
        }
        std::swap(f2, spare);
        n2 = nn;
        n1 = drop_separator(f1, n1, label);
    }
    int s = 0, a = 0, b = 0, last = -1;
    divinfo(2) = -1;
    for (int v = 1; v <= m; ++v) {
        snext(v) = -1;
        // The sentinel is positive, so it has to be tested before the sign. Label 0, a vertex
        // neither search reached, also joins the separator.
        if (label(v) == 0 || label(v) == search_separator) {
            label(v) = sep;
            ++s;
            if (last < 0)
                divinfo(2) = v;
            else
                snext(last) = v;
            last = v;
        } else if (label(v) > 0) {
            label(v) = side1;
            ++a;
        } else {
            label(v) = side2;
            ++b;
        }
    }
    divinfo(1) = s;
    divinfo(3) = a;
    divinfo(4) = b;
}

// Both branches give 20 at m = 400; m = 10000 gives 100. hist needs one entry more than this
// count.
int refine_pass_count(int m)
{
    if (m < 400)
        return 20;
    return static_cast<int>(std::sqrt(static_cast<double>(m) * 1.0));
}

void utochrazdel(const int* ia, const int* ja, int* snext, int* sprev, int* label_, int* divinfo_,
                 int* w, int* hist_, int side1, int side2, int mark, int sep, int m)
{
    one_based divinfo{divinfo_}; one_based hist{hist_};
    auto S = [&] { return divinfo(1); };
    auto A = [&] { return divinfo(3); };
    auto B = [&] { return divinfo(4); };
    auto shift_from_1 = [&] {
        shift1(ia, ja, snext, w, label_, divinfo_, side1, side2, sep, mark, 3, 4);
        youbun_von(ia, ja, snext, label_, divinfo_, side1, side2, 4);
    };
    // Labels and count slots swap together: slot 3 belongs to side 1, slot 4 to side 2.
    auto shift_from_2 = [&] {
        shift1(ia, ja, snext, w, label_, divinfo_, side2, side1, sep, mark, 4, 3);
        youbun_von(ia, ja, snext, label_, divinfo_, side2, side1, 3);
    };

    if (A() > B())
        youbun_von(ia, ja, snext, label_, divinfo_, side1, side2, 4);
    else
        youbun_von(ia, ja, snext, label_, divinfo_, side2, side1, 3);

    // A side is too big when it outweighs all the rest: A = 60, S = 5, B = 35 shifts, since 60 >
    // 40. The cap ends the loop if shifting does not restore the balance.
    int shifts = 0;
    if (A() > S() + B()) {
        for (; A() > S() + B() && shifts < 20; ++shifts)
            shift_from_1();
    } else if (B() > S() + A()) {
        for (; B() > S() + A() && shifts < 20; ++shifts)
            shift_from_2();
    }

    int passes = refine_pass_count(m);
    // 64-bit, since 4 * m may pass the int range; w must hold five blocks of m.
    const long long mm = m;
    hist(1) = S();
    for (int pass = 1; pass <= passes; ++pass) {
        refine1(ia, ja, snext, sprev, label_, divinfo_, w, w + mm, w + 2 * mm, w + 3 * mm,
                w + 4 * mm, side1, side2, sep, mark, m);
        if (A() > S() + B())
            shift_from_1();
        else if (B() > S() + A())
            shift_from_2();
        // hist(1) is the size before the first pass, so pass 5 compares hist(6) with hist(1): from
        // 100, 99 stops and 97 goes on.
        hist(pass + 1) = S();
        // Stop once the separator shrank by less than 2% over five passes.
        if (pass >= 5 &&
            static_cast<float>(hist(pass + 1)) > 0.98f * static_cast<float>(hist(pass - 4)))
            break;
    }
}

void bunkatsu2(const int* ia, const int* ja, int m, int* divinfo_, int* order_, int* w,
               int* hist, int* snext, int* sprev, int* label)
{
    one_based divinfo{divinfo_}; one_based order{order_};
    const long long mm = m;
    // The seeds arrive in the slots that ichiou_div1 overwrites with the side sizes, so they are
    // read first.
    int e1 = divinfo(3), e2 = divinfo(4);
    ichiou_div1(ia, ja, snext, label, divinfo_, w, w + mm, w + 2 * mm, e1, e2, 1, 2, 3, m);
    // utochrazdel takes mark before sep, hence 4, 3; shift1 and refine1 take sep first.
    utochrazdel(ia, ja, snext, sprev, label, divinfo_, w, hist, 1, 2, 4, 3, m);
    svyaznost(ia, ja, divinfo_, order_, label, w, w + mm, snext, sprev, m);
    // A single piece (the refinement emptied the separator) keeps its order.
    if (divinfo(1) == 1)
        for (int i = 1; i <= m; ++i)
            order(i) = i;
}

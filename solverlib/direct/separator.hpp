// Vertex-separator bisection of one sub-domain graph (local numbers 1..m)
// and the split of a graph into connected pieces. Arrays are passed as
// pointers to their entry 1, as in setup_routines.hpp.
//
// label: 1 side 1, 2 side 2, 3 separator, 4 a temporary mark (the values
// are passed down as side1, side2, sep, mark). The separator is a list:
// divinfo(1) its size S, divinfo(2) its head, snext/sprev the links (-1 at
// the ends); divinfo(3) and (4) the sizes of side 1 and side 2, (5) and (6)
// the vertices that would enter and leave in the last trial move.
#pragma once

// One cut: divinfo(3), (4) the end points on entry; on return the piece
// table of svyaznost in divinfo and order(1..m), the separator laid out
// last. divinfo: max(m + 2, 6) ints; w: 5 m ints of work; hist:
// refine_pass_count(m) + 1 ints.
void bunkatsu2(const int* ia, const int* ja, int m, int* divinfo, int* order, int* w, int* hist,
               int* snext, int* sprev, int* label);

// Connected pieces of an n-vertex graph with an optional pre-set group
// (q(1) its size g, q(2) its first vertex, the rest chained in next), which
// becomes piece 1. On return q(1) = j pieces, q(2..j+1) their first
// positions laid out as piece j, ..., piece 1; comp(v) the piece of v;
// order(p) the vertex at position p when j > 1. w1, w2, next, prev: n ints.
void svyaznost(const int* ia, const int* ja, int* q, int* order, int* comp, int* w1, int* w2,
               int* next, int* prev, int n);

// The first separator from a two-sided breadth-first search from e1, e2.
void ichiou_div1(const int* ia, const int* ja, int* snext, int* label, int* divinfo, int* w1,
                 int* w2, int* w3, int e1, int e2, int side1, int side2, int sep, int m);

// Balancing and refinement of the separator.
void utochrazdel(const int* ia, const int* ja, int* snext, int* sprev, int* label, int* divinfo,
                 int* w, int* hist, int side1, int side2, int mark, int sep, int m);

// Number of refinement passes for a sub-domain of m vertices.
int refine_pass_count(int m);

// Moves the separator one layer into side `from`; kfrom, kto: the divinfo
// entries (3 or 4) that count the sides.
void shift1(const int* ia, const int* ja, int* snext, int* w, int* label, int* divinfo, int from,
            int to, int sep, int mark, int kfrom, int kto);

// Gives to side `to` every separator vertex without a neighbour on side
// `from`.
void youbun_von(const int* ia, const int* ja, int* snext, int* label, int* divinfo, int from,
                int to, int kto);

// One refinement pass of single-vertex moves.
void refine1(const int* ia, const int* ja, int* snext, int* sprev, int* label, int* divinfo,
             int* w1, int* w2, int* w3, int* w4, int* w5, int side1, int side2, int sep, int mark,
             int m);

// The gain of moving separator vertex v to side `to`: divinfo(5) vertices
// would enter (listed in enter), divinfo(6) leave (in leave, v first).
void remove2(const int* ia, const int* ja, int* label, int* divinfo, int v, int* enter,
             int* leave, int from, int to, int sep, int mark);

// Unlinks count vertices of list from the separator list.
void removearr(int* snext, int* sprev, const int* list, int* divinfo, int count);
// Links count vertices of list, in order, right after the head.
void insertarr(int* snext, int* sprev, const int* list, int* divinfo, int count);

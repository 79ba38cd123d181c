// delmesh's run state: the input, the node tables, the element table and
// the node-element lists, all 1-based and sized to the input. Node numbers
// above `cap` are the three corners of the super triangle.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "dm_nodelist.hpp"

// Fixed limits of the input.
inline constexpr int dm_max_loops = 1000;
inline constexpr int dm_max_nodes = 50010;
// Distances at or below this count as on an edge in the cause lines of a
// stop (the coordinates are scaled so that the model spans 1).
inline constexpr double dm_on_edge = 1e-7;
// A point of one loop nearer another loop's edge than the least of these
// (of the extent, and of the element size asked for) is refused.
inline constexpr double dm_near_extent = 5e-4;
inline constexpr double dm_near_size = 0.1;

// A stop: the routine line and the fault line, written by the program,
// and a line on the likely cause in the input (empty when none is known).
struct DmStop {
    std::string first;
    std::string second;
    std::string cause;
};
[[noreturn]] void dm_stop(const char* first, const char* second);
// A stop with its cause line.
[[noreturn]] void dm_stop(const char* first, const char* second, std::string cause);

struct DmMesh {
    FILE* log = nullptr;        // the log (console lines go to stdout too)
    // Input, after renumbering.
    std::string title;
    int nex = 0;
    int ntotal = 0;
    int nob = 0;                                // boundary node count
    std::vector<std::vector<int>> loops;        // [0..nex) node numbers
    std::vector<int> point;                     // [1..nob] the input's point number
    std::vector<double> sf;                     // [0..nex) size factors
    double span = 1;                            // the model's extent, as read
    // Nodes: 1..cap, corners cap+1..cap+3.
    int cap = 0;
    std::vector<double> x, y;
    std::vector<int> bflag;                     // 1: never moved by smoothing
    std::vector<int> bidx;                      // position in the loop inserted
    std::vector<DmNodeList> nel;                // node-element lists, 1..cap
    int nnode = 0;
    // Elements: 1..nelem in use.
    std::vector<std::array<int, 3>> v, nb;
    std::vector<int> reg;
    int nelem = 0;
    std::vector<int> stack;                     // swap stack, 1-based
    // Work marks of edge enforcement, one per element row, kept all zero
    // between calls (each call clears only what it set).
    std::vector<char> cavity;
};

// Sizes the tables for `cap` nodes and clears them.
void dm_alloc(DmMesh& d, int cap);
// A line to the log, and to the console when `console`.
void dm_say(DmMesh& d, bool console, const std::string& text);
// v as "%.9g" writes it, at out (room for 32 characters); returns the end.
char* dm_g9(char* out, double v);
// v as "%.3g" writes it: a distance or a tolerance in a cause line.
inline std::string dm_g3(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

// Tables and predicates; the small ones the meshing calls in its inner
// loops are defined here.
inline void incr(DmMesh& d, int node, int e)
{
    if (node > d.cap)
        return;
    // The list grows as it must: the boundary stage of a loop of thousands
    // of nodes fans thousands of elements about one node.
    d.nel[node].push_back(e);
}
// 0-based position of e in the node's list, looked for from both ends at
// once: a node fanning a long straight run (two squares sharing a side of
// 24000 points) changes the elements made last, a loop's corner those
// made first.
inline int neibor(const DmMesh& d, int node, int e)
{
    const auto& l = d.nel[node];
    for (std::size_t i = 0, j = l.size(); i < j; ++i) {
        if (l[i] == e)
            return static_cast<int>(i);
        if (--j > i && l[j] == e)
            return static_cast<int>(j);
    }
    dm_stop(" ***error in function neibor***", " ***elements not adjacent***");
}
inline void decr(DmMesh& d, int node, int e)
{
    if (node > d.cap)
        return;
    auto& l = d.nel[node];
    l.erase_at(static_cast<std::size_t>(neibor(d, node, e)));
    if (l.empty())
        dm_stop(" ***error in subroutine decr***", " ***neighbor list underflow***");
}
// 0-based index of the edge of l across which k lies.
inline int edge(const DmMesh& d, int l, int k)
{
    for (int i = 0; i < 3; ++i)
        if (d.nb[l][i] == k)
            return i;
    dm_stop(" ***error in  subroutine edge***", " ***elements not adjacent***");
}
int ivert(const DmMesh& d, int e, int node);    // 0-based vertex index
void ipush(DmMesh& d, int item, int limit, int& top);
// Twice the signed area of the triangle of nodes a, b, c: above 0 when c
// lies to the left of a -> b.
inline double dm_turn(const DmMesh& d, int a, int b, int c)
{
    return (d.x[b] - d.x[a]) * (d.y[c] - d.y[a]) - (d.x[c] - d.x[a]) * (d.y[b] - d.y[a]);
}
inline double area(const DmMesh& d, int e)
{
    auto [a, b, c] = d.v[e];
    return dm_turn(d, a, b, c) / 2;
}
// Twice the signed area of the loop of nodes w: above 0 counter-clockwise.
inline double dm_loop_area2(const DmMesh& d, const std::vector<int>& w)
{
    double s = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const int a = w[k], b = w[(k + 1) % w.size()];
        s += d.x[a] * d.y[b] - d.x[b] * d.y[a];
    }
    return s;
}
// The area-weighted mean of the centroids of the node's elements; false
// when their areas do not sum to a positive value.
bool fan_centroid(const DmMesh& d, int node, double& cx, double& cy);
int locate(const DmMesh& d, double px, double py, int start);
int incirc(double x1, double y1, double x2, double y2, double x3, double y3,
           double xp, double yp);
bool protected_seg(const DmMesh& d, int u, int w);
void delaun(DmMesh& d, int cur, int first, int last, int limit);

// Stages.
void rough(DmMesh& d);
// loop: its number, for the messages.
void bound(DmMesh& d, int region, const std::vector<int>& w, int limit, int loop);
std::vector<int> search(DmMesh& d, int cur, int b, int a);
void poly(DmMesh& d, int a, int b, const std::vector<int>& chain);
double angle(const DmMesh& d, int p0, int p1, int p2);
double shape(const DmMesh& d, int e, int& split_edge);
void fine(DmMesh& d);
void split(DmMesh& d, int e, int k, int f, int j, int p);
void laplas(DmMesh& d);
void remove(DmMesh& d);
void check(const DmMesh& d);
// A point of one loop inside an edge of another that lacks it (a
// T-junction), or nearer such an edge than dm_near_edge: the cause line of
// the first such edge in the loops' order (empty when none), and whether
// the point lies on the edge or only near it.
struct DmJunction {
    std::string cause;
    bool on_edge = false;
};
// The loops as the input lists them.
DmJunction t_junction(const DmMesh& d);
// The tolerance of a point near another loop's edge, scaled: the least of
// dm_near_extent and dm_near_size times the element size asked for (the
// side of the square of the loops' area over the node total).
double dm_near_edge(const DmMesh& d);
// "nearer than <tolerance>, the drawing's tolerance (...)", as read.
std::string dm_near_rule(const DmMesh& d);
// Stops when the mesh leaves a gap or an overlap: a region whose elements
// do not cover its loop's area, an edge of more than two elements or twice
// one way, or an outline edge of one region with another region's outline
// node within dm_near_edge (a sliver between them).
void dm_check_regions(const DmMesh& d);
// The cause line when loop `loop` runs back along an edge at one of its
// points (a spike); empty otherwise.
std::string dm_spike(const DmMesh& d, int loop);
// The cause line when a point of loop `loop` lies inside one of its own
// edges (the loop touches itself there, a pinch); empty otherwise.
std::string dm_pinch(const DmMesh& d, int loop);
// Whether loop w, which meets the place of w[j] again after its position
// i (inside its edge from w[i], or at w[i] itself), bounds there a region
// with a hole that meets its outline (its two parts run opposite ways
// round) rather than two regions joined at a point.
bool dm_pinch_hole(const DmMesh& d, const std::vector<int>& w, std::size_t i, std::size_t j);
// The cause line when two edges of loop `loop` cross; empty otherwise.
// sweep: a short loop is swept as a long one is, not tried pair by pair.
std::string dm_self_crossing(const DmMesh& d, int loop, bool sweep = false);
// The cause line when loop `loop` and one of the loops before it lie one
// inside the other; empty otherwise.
std::string dm_nested_loops(const DmMesh& d, int loop);
// The whole meshing of the input in d (nodes 1..nnode, elements 1..nelem).
void model(DmMesh& d);
// v as the mesh text holds it, to seven digits.
double dm_written(double v);
// Stops when an element of the mesh, its coordinates rounded to the seven
// digits of the mesh text, has an area that is not above 0, or when two
// nodes are written at one place.
void dm_check_written(const DmMesh& d);

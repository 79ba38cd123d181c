#include <cstdio>
#include <functional>
#include <string>

#include "pb_edge_rule.hpp"
#include "pb_line.hpp"
#include "pb_mesh.hpp"
#include "pb_run.hpp"

double pb_edge_test(const PbNode& a, const PbNode& b, double px, double py)
{
    return (b.y - py) * a.x + (a.y - b.y) * px + (py - a.y) * b.x;
}

static const PbNode& node_of(const PbMesh& m, const PbElem& e, int k)
{
    return m.nodes[static_cast<std::size_t>(e.nodes[static_cast<std::size_t>(k)] - 1)];
}

// The first edge (0-based) with s < 0 (below the rounding slack when
// rounded), or -1 when P is inside.
static int outside_edge(const PbMesh& m, const PbElem& e, double px, double py,
                        bool rounded = false)
{
    int n = pb_node_count(e);
    for (int k = 0; k < n; ++k) {
        const PbNode& a = node_of(m, e, k);
        const PbNode& b = node_of(m, e, (k + 1) % n);
        if (pb_beyond_edge(pb_edge_test(a, b, px, py), a.x, a.y, b.x, b.y, px, py, rounded))
            return k;
    }
    return -1;
}

bool pb_inside(const PbMesh& m, const PbElem& e, double px, double py)
{
    return outside_edge(m, e, px, py) < 0;
}

int pb_first_elem(const PbMesh& m)
{
    for (const PbElem& e : m.elems)
        if (e.number != 0)
            return e.number;
    return 0;
}

static void check_type(const PbElem& e, FILE* log)
{
    if (e.type != 203 && e.type != 204)
        pb_fail(log, "   Error. in lawson_reserach ... ietype is illegal. \n");
}

// The first element in element order that holds P and that accept admits;
// 0 when none does.
static int search(const PbMesh& m, double px, double py, bool rounded, FILE* log,
                  const std::function<bool(const PbElem&)>& accept = nullptr)
{
    for (const PbElem& e : m.elems) {
        if (e.number == 0)
            continue;
        check_type(e, log);
        if (outside_edge(m, e, px, py, rounded) < 0 && (!accept || accept(e)))
            return e.number;
    }
    return 0;
}

int pb_search_where(const PbMesh& m, double px, double py,
                    const std::function<bool(const PbElem&)>& accept, FILE* log)
{
    const int found = search(m, px, py, false, log, accept);
    return found != 0 ? found : search(m, px, py, true, log, accept);
}

bool pb_note_point_unit(const PbMesh& m, const char* file, int no, double px, double py,
                        FILE* log)
{
    const auto any = [](const PbElem&) { return true; };
    if (pb_search_where(m, px / 1000, py / 1000, any, log) == 0)
        return false;
    char at[96];
    std::snprintf(at, sizeof at, "(%g, %g)", px, py);
    pb_note(log, "point " + std::to_string(no) + " " + at + " of " + file +
                     " lies in the model once divided by 1000: " + file +
                     " is in metres, so a point typed in millimetres lies outside");
    return true;
}

bool pb_locate(const PbMesh& m, double px, double py, bool walk, int& cur, FILE* log)
{
    for (int step = 0, at = cur; walk && step <= m.nelem; ++step) {
        const PbElem& e = m.elems[static_cast<std::size_t>(at - 1)];
        check_type(e, log);
        int k = outside_edge(m, e, px, py);
        if (k < 0) {
            cur = at;
            return true;
        }
        int n = pb_node_count(e);
        int next = m.jac[static_cast<std::size_t>(at - 1)][static_cast<std::size_t>((k + 2) % n)];
        // A free edge ends the walk; on a mesh that is not convex the
        // point may still lie beyond it, so the search decides.
        if (next == 0)
            break;
        at = next;
    }
    // A point on the mesh's outline may miss every element by rounding.
    int found = search(m, px, py, false, log);
    if (found == 0)
        found = search(m, px, py, true, log);
    if (found == 0)
        return false;
    cur = found;
    return true;
}

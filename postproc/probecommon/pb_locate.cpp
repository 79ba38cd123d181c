#include "pb_line.hpp"
#include "pb_mesh.hpp"

double pb_edge_test(const PbNode& a, const PbNode& b, double px, double py)
{
    return (b.y - py) * a.x + (a.y - b.y) * px + (py - a.y) * b.x;
}

static const PbNode& node_of(const PbMesh& m, const PbElem& e, int k)
{
    return m.nodes[static_cast<std::size_t>(e.nodes[static_cast<std::size_t>(k)] - 1)];
}

// The first edge (0-based) with s < 0, or -1 when P is inside.
static int outside_edge(const PbMesh& m, const PbElem& e, double px, double py)
{
    int n = pb_node_count(e);
    for (int k = 0; k < n; ++k)
        if (pb_edge_test(node_of(m, e, k), node_of(m, e, (k + 1) % n), px, py) < 0.0)
            return k;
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

void pb_locate(const PbMesh& m, double px, double py, bool walk, int& cur, FILE* log)
{
    if (!walk) {
        for (const PbElem& e : m.elems) {
            if (e.number == 0)
                continue;
            check_type(e, log);
            if (pb_inside(m, e, px, py)) {
                cur = e.number;
                return;
            }
        }
        return;
    }
    for (int step = 0; step <= m.nelem; ++step) {
        const PbElem& e = m.elems[static_cast<std::size_t>(cur - 1)];
        check_type(e, log);
        int k = outside_edge(m, e, px, py);
        if (k < 0)
            return;
        int n = pb_node_count(e);
        int next = m.jac[static_cast<std::size_t>(cur - 1)][static_cast<std::size_t>((k + 2) % n)];
        if (next == 0) {
            std::fprintf(log, "Error. in func lawson_research (%d-%d) \n", e.type, k + 1);
            std::fflush(log);
            throw PbStop();
        }
        cur = next;
    }
}

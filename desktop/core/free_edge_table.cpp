// The free-edge table of one mesh property: every distinct edge of the
// property's elements with the number of further elements sharing it.
// An element looks for its edges among the entries its nodes registered,
// then scans up to the newest of them, and appends the edges not found.
#include <algorithm>

#include "mesh_shapes.hpp"
#include "node_lookup.hpp"
#include "node_refs.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrDuplicationLine = 19;
constexpr int kErrCheckCount = 20;
constexpr EdgeEntry kFreshEdge{0, kNoMeshPos, kNoMeshPos};

// Positions of the element's nodes by slot; false when one is unknown.
bool element_nodes(NodeLookup& lookup, const MeshElement& e, int slots, std::array<long, 8>& pos)
{
    for (int s = 0; s < slots; ++s) {
        pos[s] = lookup.find(e.nodes[s]);
        if (pos[s] < 0)
            return false;
    }
    return true;
}

}  // namespace

// Advances the write position by one entry, making its block exist; a
// block is fresh (share 0, positions -1) whether new or reused.
static int CheckCount(ViewModel& view, PropertyTable<EdgeEntry>& t, long& write)
{
    long next = write + 1;
    if (next % kMeshBlock == 0 && next > 0) {
        if (!t.table.ensure(next, view.m_MeshAllocFault && view.m_MeshAllocFault())) {
            view.ShowGLError(kErrCheckCount);
            return 1;
        }
        t.table.fill_block_rest(next, kFreshEdge);
    }
    write = next;
    return 0;
}

static void EdgeEntrySet(ViewModel& view, int row, long pos, long a, long b)
{
    EdgeEntry& e = view.m_FreeEdges[row].table.at(pos);
    e.share = 0;
    e.first = MeshPosOf(a);
    e.second = MeshPosOf(b);
    MeshNode& node = view.m_MeshNodes.at(a);
    NodeRefAdd(node, node.edge_stamp, row, pos);
}

int ViewModel::DuplicationLine(int row)
{
    if (row < 0 || row >= kMeshProperties)
        return 1;
    if (m_FreeEdges.size() < kMeshProperties)
        m_FreeEdges.resize(kMeshProperties);
    PropertyTable<EdgeEntry>& t = m_FreeEdges[row];
    if (!t.table.ensure(0, m_MeshAllocFault && m_MeshAllocFault())) {
        ShowGLError(kErrDuplicationLine);
        return 1;
    }
    if (row >= m_EdgeTableCount)
        m_EdgeTableCount = row + 1;
    t.table.fill_block_rest(0, EdgeEntry{0, {0, 0, 0}, {0, 0, 0}});

    const int property = m_PropertyList[row];
    long write = -1;
    bool failed = false;
    RefCandidates cand;
    NodeLookup lookup(*this);
    std::array<long, 8> pos{};
    for (long n = 0; n < m_ElementCount && !failed; ++n) {
        const MeshElement& e = m_MeshElements.at(n);
        if (e.property != property)
            continue;
        int slots = MeshTypeSlots(e.type);
        if (!element_nodes(lookup, e, slots, pos))
            continue;    // a node the mesh lacks gives no position to record
        auto edges = MeshTypeEdges(e.type);
        cand.clear();
        for (int s = 0; s < slots; ++s) {
            const MeshNode& node = m_MeshNodes.at(pos[s]);
            if (node.edge_stamp == row + 1)
                NodeRefCollect(node, s, cand);
        }
        NodeRefMerge(cand);

        std::array<bool, 12> found{};
        std::size_t left = edges.size();
        auto test = [&](long p) {
            EdgeEntry& entry = t.table.at(p);
            if (MeshPosIndex(entry.first) < 0)
                return;
            int na = m_MeshNodes.at(entry.first).number;
            int nb = m_MeshNodes.at(entry.second).number;
            for (std::size_t k = 0; k < edges.size(); ++k) {
                int ea = e.nodes[edges[k].a], eb = e.nodes[edges[k].b];
                if ((na == ea && nb == eb) || (na == eb && nb == ea)) {
                    ++entry.share;
                    if (!found[k]) {
                        found[k] = true;
                        --left;
                    }
                    return;
                }
            }
        };
        for (long p : cand.merged) {
            test(p);
            if (left == 0)
                break;
        }
        long from = cand.merged.empty() ? 0 : cand.merged.back() + 1;
        for (long p = from; left > 0 && p <= std::min(write, cand.limit); ++p)
            test(p);

        for (std::size_t k = 0; k < edges.size(); ++k) {
            if (found[k])
                continue;
            if (CheckCount(*this, t, write) != 0) {
                failed = true;
                break;
            }
            EdgeEntrySet(*this, row, write, pos[edges[k].a], pos[edges[k].b]);
        }
    }
    t.table.fill_block_rest(write + 1, EdgeEntry{0, {0, 0, 0}, {0, 0, 0}});
    t.last = write;
    t.high = std::max(t.high, write);
    return failed ? 1 : 0;
}

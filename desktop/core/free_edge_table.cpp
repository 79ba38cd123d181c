// The free-edge table of one mesh property: every distinct edge of the
// property's elements, in the order the elements first give it, with the
// number of further elements sharing it. Each entry is chained under the
// lower of its two node positions, where an element's edge finds it.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "entry_chains.hpp"
#include "mesh_shapes.hpp"
#include "node_lookup.hpp"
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
    NodeLookup lookup(*this);
    std::array<long, 8> pos{};
    try {
        EntryChains chains(m_NodeCount);
        // Entries equal to an edge of the element, with the first edge
        // (in the type's order) they equal.
        std::vector<std::pair<long, int>> matches;
        for (long n = 0; n < m_ElementCount && !failed; ++n) {
            const MeshElement& e = m_MeshElements.at(n);
            if (e.property != property)
                continue;
            if (!element_nodes(lookup, e, MeshTypeSlots(e.type), pos))
                continue;    // a node the mesh lacks gives no position to record
            auto edges = MeshTypeEdges(e.type);
            std::array<std::pair<long, long>, 12> key;
            matches.clear();
            for (std::size_t k = 0; k < edges.size(); ++k) {
                key[k] = std::minmax(pos[edges[k].a], pos[edges[k].b]);
                // An edge a degenerate element repeats is never found: the
                // entries it equals count for its first occurrence.
                if (std::find(key.begin(), key.begin() + k, key[k]) != key.begin() + k)
                    continue;
                chains.visit(key[k].first, [&](long entry, long other) {
                    if (other == key[k].second)
                        matches.emplace_back(entry, static_cast<int>(k));
                });
            }
            // In table order; the element stops counting once every edge
            // of it is found.
            std::sort(matches.begin(), matches.end());
            std::array<bool, 12> found{};
            std::size_t left = edges.size();
            for (const auto& [entry, k] : matches) {
                ++t.table.at(entry).share;
                if (!found[k]) {
                    found[k] = true;
                    --left;
                }
                if (left == 0)
                    break;
            }
            for (std::size_t k = 0; k < edges.size(); ++k) {
                if (found[k])
                    continue;
                if (CheckCount(*this, t, write) != 0) {
                    failed = true;
                    break;
                }
                EdgeEntry& entry = t.table.at(write);
                entry.share = 0;
                entry.first = MeshPosOf(pos[edges[k].a]);
                entry.second = MeshPosOf(pos[edges[k].b]);
                chains.add(key[k].first, write, key[k].second);
            }
        }
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrDuplicationLine);
        failed = true;
    }
    t.table.fill_block_rest(write + 1, EdgeEntry{0, {0, 0, 0}, {0, 0, 0}});
    t.last = write;
    t.high = std::max(t.high, write);
    return failed ? 1 : 0;
}

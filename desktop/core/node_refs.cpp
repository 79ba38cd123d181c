/*
 * Keeps a bounded list of registered positions in each mesh node and turns the lists of one
 * element's nodes into a single candidate list. NodeRefAdd fills the node lists, NodeRefCollect
 * copies them slot by slot, and NodeRefMerge then needs them in ascending order, since it compares
 * list heads alone.
 */
#include "node_refs.hpp"

void NodeRefCollect(const MeshNode& node, int slot, RefCandidates& c)
{
    auto& list = c.lists[slot];
    list.clear();
    for (int r = 0; r < node.ref_count; ++r)
        list.push_back(MeshPosIndex({node.ref_i[r], node.ref_j[r], node.ref_k[r]}));
    if (!list.empty() && list.back() > c.limit)
        c.limit = list.back();
}

void NodeRefMerge(RefCandidates& c)
{
    std::array<std::size_t, 8> taken{};
    c.merged.clear();
    for (;;) {
        int best = -1;
        for (int s = 0; s < 8; ++s) {
            if (taken[s] < c.lists[s].size() &&
                (best < 0 || c.lists[s][taken[s]] < c.lists[best][taken[best]]))
                best = s;
        }
        if (best < 0)
            return;
        long pos = c.lists[best][taken[best]];
        // Two slots naming one node (a degenerate element) give one entry.
        if (c.merged.empty() || c.merged.back() != pos)
            c.merged.push_back(pos);
        if (++taken[best] == kNodeRefs - 1)
            return;
    }
}

void NodeRefAdd(MeshNode& node, std::int16_t& stamp, int row, long pos)
{
    MeshPos p = MeshPosOf(pos);
    // The stamp holds row + 1, so a stamp of 0 is stale even for row 0.
    if (stamp <= row) {
        stamp = static_cast<std::int16_t>(row + 1);
        node.ref_count = 0;
    } else if (node.ref_count == kNodeRefs) {
        node.ref_count = kNodeRefs - 1;
    }
    node.ref_i[node.ref_count] = p.i;
    node.ref_j[node.ref_count] = p.j;
    node.ref_k[node.ref_count] = p.k;
    ++node.ref_count;
}

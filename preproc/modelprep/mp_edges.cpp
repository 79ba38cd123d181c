/*
 * Gathers element edges without regard to direction in a hash table and counts how often each
 * comes again; an edge met once lies on the outline of its elements. entries_ keeps the edges in
 * the order first added, and slots_ holds indices into it, or -1 where free. Comparing the
 * outlines of the whole mesh and of the thermal elements gives the edges that exchange heat.
 */
#include "mp_edges.hpp"

#include <algorithm>
#include <bit>

#include "mp_fail.hpp"

namespace {

std::uint64_t edge_key(int a, int b)
{
    // Edges 7-3 and 3-7 get the same key, as neighbouring elements may run through a shared edge
    // in opposite directions.
    auto lo = static_cast<std::uint32_t>(std::min(a, b));
    auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{lo} << 32) | hi;
}

std::uint64_t mix(std::uint64_t k)
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

} // namespace

MpEdgeList::MpEdgeList(std::size_t expected)
{
    entries_.reserve(expected);
    // A power of two, because slot_of() masks the hash: 100 expected edges give 256 slots. add()
    // keeps the table at most half full, so a probe always meets a free slot.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, expected * 2)), -1);
}

std::size_t MpEdgeList::slot_of(std::uint64_t key) const
{
    std::size_t mask = slots_.size() - 1;
    std::size_t s = mix(key) & mask;
    while (slots_[s] >= 0) {
        const mp_edge& e = entries_[slots_[s]];
        if (edge_key(e.a, e.b) == key)
            break;
        s = (s + 1) & mask;
    }
    return s;
}

void MpEdgeList::grow()
{
    slots_.assign(slots_.size() * 2, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        slots_[slot_of(edge_key(entries_[i].a, entries_[i].b))] = static_cast<std::int32_t>(i);
}

void MpEdgeList::add(int a, int b)
{
    std::size_t s = slot_of(edge_key(a, b));
    if (slots_[s] >= 0) {
        ++entries_[slots_[s]].use;
        return;
    }
    if (entries_.size() >= static_cast<std::size_t>(INT32_MAX))
        mp_fail("Model.msh", "too many edges");
    slots_[s] = static_cast<std::int32_t>(entries_.size());
    // use counts repeats, so 0 means one element has the edge. The entry goes in before grow(),
    // which rebuilds the slots from entries_.
    entries_.push_back({a, b, 0});
    if (entries_.size() * 2 > slots_.size())
        grow();
}

void MpEdgeList::add_elem(const mp_elem& e)
{
    for (int k = 0; k < e.nnode; ++k)
        add(e.nodes[k], e.nodes[(k + 1) % e.nnode]);
}

const mp_edge* MpEdgeList::find(int a, int b) const
{
    std::size_t s = slot_of(edge_key(a, b));
    return slots_[s] >= 0 ? &entries_[slots_[s]] : nullptr;
}

std::vector<mp_edge> mp_boundary_edges(const MpEdgeList& all, const MpEdgeList& thermal)
{
    std::vector<mp_edge> out;
    for (const mp_edge& e : thermal.entries()) {
        if (e.use != 0)
            continue;
        // An edge single in the whole mesh too is the mesh's outer boundary and is left out.
        const mp_edge* outer = all.find(e.a, e.b);
        if (outer != nullptr && outer->use == 0)
            continue;
        out.push_back(e);
    }
    return out;
}

double mp_edge_coef(const mp_analysis& a, double t1, double t2)
{
    if (a.bkind == 1)
        return a.bvalue;
    double ta = a.t_amb + 273.0;
    double tm = (t1 + t2) * 0.5 + 273.0;
    // Multiplied by tm - ta, the two sums give tm^4 - ta^4, so radiation takes the form of a
    // heat-transfer coefficient.
    return a.bvalue * 5.67e-8 * (ta * ta + tm * tm) * (ta + tm);
}

// Edge lists of the thermal run and the heat-transfer boundary edges.
#pragma once

#include <cstdint>
#include <vector>

#include "mp_model.hpp"

// An edge as first met, with the number of further elements that share it.
struct mp_edge {
    int a = 0, b = 0;
    int use = 0;
};

// The edges of a set of elements in the order first met; a hash on the
// unordered node pair finds the entry an edge already has.
class MpEdgeList {
public:
    // expected: the number of edges to be added, for the first table size.
    explicit MpEdgeList(std::size_t expected = 0);
    // An edge already listed (in either direction) counts one use more;
    // otherwise (a, b) is appended with use 0.
    void add(int a, int b);
    // The element's edges in the order of its nodes, closing the ring.
    void add_elem(const mp_elem& e);
    // The entry of edge {a, b}, or nullptr.
    const mp_edge* find(int a, int b) const;
    const std::vector<mp_edge>& entries() const { return entries_; }

private:
    std::size_t slot_of(std::uint64_t key) const;
    void grow();

    std::vector<mp_edge> entries_;
    std::vector<std::int32_t> slots_;   // entry index, -1 empty
};

// The edges of `thermal` used by one thermal element only that are not on
// the outer boundary of the whole mesh (`all` holds them with use 0), in
// list order.
std::vector<mp_edge> mp_boundary_edges(const MpEdgeList& all, const MpEdgeList& thermal);

// Heat-transfer coefficient of a boundary edge whose nodes have
// temperatures t1 and t2 (Celsius): the boundary value for kind 1, else
// radiation with the boundary value as emissivity.
double mp_edge_coef(const mp_analysis& a, double t1, double t2);

// The per-node reference lists the free-edge and free-face builders share:
// each entry a builder writes is registered with one of its nodes, so that
// a later element finds the entries it may share by its own nodes' lists.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mesh_records.hpp"

// Candidate lists of the element being built, one per node slot, the
// merged list and the scan limit (linear positions, -1 none).
struct RefCandidates {
    std::array<std::vector<long>, 8> lists;
    std::vector<long> merged;
    long limit = -1;

    void clear()
    {
        for (auto& l : lists)
            l.clear();
        merged.clear();
        limit = -1;
    }
};

// Copies the node's list into the slot's candidate list and raises the
// scan limit to the node's newest reference.
void NodeRefCollect(const MeshNode& node, int slot, RefCandidates& c);
// Merges the candidate lists in position order; stops when every list is
// taken or one list has given 50 entries (the scan covers the rest).
void NodeRefMerge(RefCandidates& c);
// Registers position pos in the node's list under stamp (edge or face)
// for property row: a stale stamp restarts the list; a full list keeps
// its first 50 references and replaces the last.
void NodeRefAdd(MeshNode& node, std::int16_t& stamp, int row, long pos);

// Points by their place: the checks that no two boundary points, and no two
// written nodes, share one, in time linear in their count.
#pragma once

#include "dm_mesh.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Ids by a key of two words (a place's coordinates as bits, or a cell of a
// grid), open addressing; only the ids are held, so the caller tells
// whether an id found on the way is one it looks for.
class DmCellTable {
public:
    // Room for `count` ids.
    explicit DmCellTable(std::size_t count);
    void add(std::uint64_t a, std::uint64_t b, int id);
    // Calls f(id) for the ids on the way from the slot of (a, b), those
    // added under (a, b) among them; returns the first for which f is
    // true, else -1.
    template <class F>
    int find(std::uint64_t a, std::uint64_t b, F f) const
    {
        for (std::size_t s = slot(a, b);; s = (s + 1) & mask_) {
            const int id = id_[s];
            if (id < 0)
                return -1;
            if (f(id))
                return id;
        }
    }

private:
    std::size_t slot(std::uint64_t a, std::uint64_t b) const;
    std::vector<int> id_;
    std::size_t mask_ = 0;
};

// A place's coordinate as the key of its bits (0 and -0 one key).
std::uint64_t dm_place_key(double v);

// The boundary nodes of the input in d (coordinates as read) checked for
// two at one place, as read or in the mesh text's seven digits, and for two
// closer than the meshing tells apart; an empty text when none are. The
// text names both points with their loops and ends " at <file>, line <n>:
// <what to do>". loop_of[n]: the first loop (from 1) of node n; line_of[n]:
// the input line of its coordinates, 0 for a node without a point (which
// is left out).
std::string dm_check_places(const DmMesh& d, const std::string& file,
                            const std::vector<int>& loop_of, const std::vector<long>& line_of);

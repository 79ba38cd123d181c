/*
 * Maps an element type number to fixed tables of its edges and faces, given as zero-based slots of
 * the element's node list. The functions return spans over constant arrays that live as long as
 * the program, so callers may keep them. For the solid types the tables form a closed surface in
 * which each edge belongs to two faces; type 308 has 24 face sides for 12 edges.
 */
#include "mesh_shapes.hpp"

namespace {

constexpr EdgeSlots kE203[] = {{0, 1}, {1, 2}, {2, 0}};
constexpr EdgeSlots kE204[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr EdgeSlots kE304[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
constexpr EdgeSlots kE305[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
constexpr EdgeSlots kE306[] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5},
                               {5, 3}, {0, 3}, {1, 4}, {2, 5}};
constexpr EdgeSlots kE308[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
constexpr EdgeSlots kEOther[] = {{0, 1}, {1, 2}};

// For a face of count 3 the fourth slot is only filler: its 0 must not be read as a node.
constexpr FaceSlots kF203[] = {{3, {0, 1, 2, 0}}};
constexpr FaceSlots kF204[] = {{4, {0, 1, 2, 3}}};
constexpr FaceSlots kF304[] = {
    {3, {0, 1, 2, 0}}, {3, {0, 1, 3, 0}}, {3, {0, 2, 3, 0}}, {3, {1, 2, 3, 0}}};
constexpr FaceSlots kF305[] = {{4, {0, 1, 2, 3}}, {3, {0, 1, 4, 0}}, {3, {0, 3, 4, 0}},
                               {3, {1, 2, 4, 0}}, {3, {2, 3, 4, 0}}};
// The slots of a four-node face go round its border, so 2, 0, 3, 5 has the sides 2-0, 0-3, 3-5 and
// 5-2.
constexpr FaceSlots kF306[] = {{3, {0, 1, 2, 0}}, {3, {3, 4, 5, 0}}, {4, {0, 1, 4, 3}},
                               {4, {1, 2, 5, 4}}, {4, {2, 0, 3, 5}}};
constexpr FaceSlots kF308[] = {{4, {0, 1, 2, 3}}, {4, {4, 5, 6, 7}}, {4, {0, 1, 5, 4}},
                               {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}}, {4, {3, 0, 4, 7}}};

}  // namespace

int MeshTypeNodes(int type)
{
    switch (type) {
    case 203:
        return 3;
    case 204:
    case 304:
        return 4;
    case 305:
        return 5;
    case 306:
        return 6;
    case 308:
        return 8;
    default:
        return 0;
    }
}

int MeshTypeSlots(int type)
{
    int n = MeshTypeNodes(type);
    // An unknown type still gets two edges from MeshTypeEdges, and these reach slots 0 to 2, so
    // three nodes are needed.
    return n == 0 ? 3 : n;
}

std::span<const EdgeSlots> MeshTypeEdges(int type)
{
    switch (type) {
    case 203:
        return kE203;
    case 204:
        return kE204;
    case 304:
        return kE304;
    case 305:
        return kE305;
    case 306:
        return kE306;
    case 308:
        return kE308;
    default:
        return kEOther;
    }
}

std::span<const FaceSlots> MeshTypeFaces(int type)
{
    switch (type) {
    case 203:
        return kF203;
    case 204:
        return kF204;
    case 304:
        return kF304;
    case 305:
        return kF305;
    case 306:
        return kF306;
    case 308:
        return kF308;
    default:
        return {};
    }
}

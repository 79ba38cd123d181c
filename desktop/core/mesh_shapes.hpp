// Node counts, edges and faces of the mesh element types, as slots of the
// element's node list.
#pragma once

#include <array>
#include <span>

struct EdgeSlots {
    int a, b;
};
struct FaceSlots {
    int count;    // 3 or 4
    std::array<int, 4> n;
};

// Nodes an element of the type carries; 0 for an unknown type.
int MeshTypeNodes(int type);
// Edges in the order the builders test and append them; an unknown type
// has N1-N2 and N2-N3.
std::span<const EdgeSlots> MeshTypeEdges(int type);
// Faces; none for an unknown type.
std::span<const FaceSlots> MeshTypeFaces(int type);
// Slots whose nodes the builders look up.
int MeshTypeSlots(int type);

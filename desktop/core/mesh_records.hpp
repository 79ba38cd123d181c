// Records of a mesh shown by the view: nodes and elements of a geometry
// file, the per-property free-edge and free-face entries, and the block
// table they live in. A position is a triple (level 1, level 2, index) of
// blocks of 1000; it is kept as one linear index i*1e6 + j*1000 + k and
// written as three shorts where a record stores it.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

inline constexpr int kMeshBlock = 1000;
inline constexpr int kMeshProperties = 1000;  // distinct property numbers
inline constexpr long kMeshMaxRecords = 1000L * 1000L * 1000L;

// Zeroed memory of bytes for one block, nullptr when none is left.
void* MeshBlockAlloc(std::size_t bytes);
void MeshBlockFree(void* p, std::size_t bytes);

struct MeshPos {
    std::int16_t i, j, k;
};
inline constexpr MeshPos kNoMeshPos{-1, -1, -1};

inline MeshPos MeshPosOf(long n)
{
    if (n < 0)
        return kNoMeshPos;
    return {static_cast<std::int16_t>(n / 1000000), static_cast<std::int16_t>((n / 1000) % 1000),
            static_cast<std::int16_t>(n % 1000)};
}
inline long MeshPosIndex(MeshPos p)
{
    if (p.i < 0 || p.j < 0 || p.k < 0)
        return -1;
    return p.i * 1000000L + p.j * 1000L + p.k;
}

struct MeshNode {
    std::int32_t number;
    double x, y, z;
    std::int16_t result_counts[6];    // contributions during a result read, then levels
    double quantities[6];             // five element quantities and the node value
};

struct MeshElement {
    std::int16_t type;       // 203, 204, 304, 305, 306, 308
    std::int16_t property;
    std::int32_t number;
    std::int32_t nodes[8];   // slots beyond the type's node count 0
};
static_assert(sizeof(MeshElement) == 40);

struct EdgeEntry {
    std::int16_t share;    // further elements of the property with this edge
    MeshPos first;
    MeshPos second;
};
static_assert(sizeof(EdgeEntry) == 14);

struct FaceWorkEntry {
    std::int32_t element;
    std::int32_t share;
    std::int32_t nodes[4];   // node numbers; the fourth 0 for a triangle
};

struct FreeFaceEntry {
    std::int32_t element;
    MeshPos nodes[4];        // the fourth kNoMeshPos for a triangle
    double centre[3];        // mean of the nodes' coordinates times 1000
};

// Blocks of 1000 records, allocated on demand and kept for later reads.
template <class T>
struct BlockTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    using Block = std::array<T, kMeshBlock>;
    // Blocks are mapped zeroed with their pages in place: a large mesh is
    // then neither written twice nor faulted in page by page.
    struct BlockFree {
        void operator()(Block* b) const { MeshBlockFree(b, sizeof(Block)); }
    };
    std::vector<std::unique_ptr<Block, BlockFree>> blocks;

    T& at(long n) { return (*blocks[n / kMeshBlock])[n % kMeshBlock]; }
    const T& at(long n) const { return (*blocks[n / kMeshBlock])[n % kMeshBlock]; }
    T& at(MeshPos p) { return at(MeshPosIndex(p)); }
    const T& at(MeshPos p) const { return at(MeshPosIndex(p)); }

    // Makes the block holding record n exist; false when memory fails or n
    // is beyond the table's shape.
    bool ensure(long n, bool fail = false)
    {
        if (n < 0 || n >= kMeshMaxRecords || fail)
            return false;
        std::size_t b = static_cast<std::size_t>(n / kMeshBlock);
        try {
            if (blocks.size() <= b)
                blocks.resize(b + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!blocks[b]) {
            blocks[b].reset(static_cast<Block*>(MeshBlockAlloc(sizeof(Block))));
            if (!blocks[b])
                return false;
        }
        return true;
    }
    // Blocks allocated so far (the high-water mark of the table).
    long allocated() const { return static_cast<long>(blocks.size()) * kMeshBlock; }
    // Blocks of the load backup; exchanged whole with the working blocks.
    std::vector<std::unique_ptr<Block, BlockFree>> twins;
    void exchange_twins() { blocks.swap(twins); }
    // Sets records n to the end of n's block to value.
    void fill_block_rest(long n, const T& value)
    {
        if (n < 0 || n / kMeshBlock >= static_cast<long>(blocks.size()) || !blocks[n / kMeshBlock])
            return;
        for (long m = n; m < (n / kMeshBlock + 1) * kMeshBlock; ++m)
            at(m) = value;
    }
};

// One property's table with its last position and high-water position.
template <class T>
struct PropertyTable {
    BlockTable<T> table;
    long last = -1;
    long high = -1;
};

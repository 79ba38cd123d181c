// Records of the view's model stores: points, lines (straight and arc lines
// share one store and one numbering) and surfaces, and the pick entry that
// names a record by its position. The layouts are fixed because the backup
// twin and the journal copy records whole.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kStoreBlockSize = 1000;    // records per block
inline constexpr int kStoreBlocks = 100;        // block-used flags per store
inline constexpr int kStoreMaxRecords = 9999;   // bound of every store
inline constexpr int kSurfaceMaxLines = 250;    // boundary lines per surface

struct PointRecord {
    std::int32_t number;    // 1-based point number
    std::int32_t pad0;
    double x;               // millimetres
    double y;
    double z;               // always 0: the model is planar
    std::int32_t state;     // -1 while the model CSV writer leaves it out
    std::int32_t link;      // writer: number a left-out duplicate stands for
    std::int32_t picked;    // 1 while in the active point pick list
    std::int32_t pad1;
};
static_assert(sizeof(PointRecord) == 48);
static_assert(offsetof(PointRecord, number) == 0);
static_assert(offsetof(PointRecord, x) == 8);
static_assert(offsetof(PointRecord, y) == 16);
static_assert(offsetof(PointRecord, z) == 24);
static_assert(offsetof(PointRecord, state) == 32);
static_assert(offsetof(PointRecord, link) == 36);
static_assert(offsetof(PointRecord, picked) == 40);

inline constexpr std::int32_t kLineStraight = 1;
inline constexpr std::int32_t kLineArc = 2;

struct LineRecord {
    std::int32_t kind;          // kLineStraight or kLineArc
    std::int32_t number;        // 1-based, one numbering for both kinds
    std::int32_t start;         // point numbers
    std::int32_t end;
    std::int32_t division;      // 1 for straight lines; arc segments
    std::int32_t pad0;
    double start_angle;         // arcs: degrees, counter-clockwise to end
    double end_angle;
    double radius;
    double centre_x;
    double centre_y;
    double centre_z;            // always 0
    std::int32_t work1;         // scratch of operations (CSV writer)
    std::int32_t work2;
    std::int32_t work3;
    std::int32_t picked;        // 1 while in the active line pick list
    std::int32_t work_mark;     // automatic surface creation
    std::int32_t pad1;
};
static_assert(sizeof(LineRecord) == 96);
static_assert(offsetof(LineRecord, kind) == 0);
static_assert(offsetof(LineRecord, number) == 4);
static_assert(offsetof(LineRecord, start) == 8);
static_assert(offsetof(LineRecord, end) == 12);
static_assert(offsetof(LineRecord, division) == 16);
static_assert(offsetof(LineRecord, start_angle) == 24);
static_assert(offsetof(LineRecord, end_angle) == 32);
static_assert(offsetof(LineRecord, radius) == 40);
static_assert(offsetof(LineRecord, centre_x) == 48);
static_assert(offsetof(LineRecord, centre_y) == 56);
static_assert(offsetof(LineRecord, centre_z) == 64);
static_assert(offsetof(LineRecord, work1) == 72);
static_assert(offsetof(LineRecord, work3) == 80);
static_assert(offsetof(LineRecord, picked) == 84);
static_assert(offsetof(LineRecord, work_mark) == 88);

struct SurfaceRecord {
    std::int32_t number;                        // 1-based
    std::int32_t boundary_count;                // 1 to 250
    std::int32_t vertices[kSurfaceMaxLines];    // point at each line's start
    std::int32_t lines[kSurfaceMaxLines];       // boundary lines, loop order
    std::int16_t arc_flags[kSurfaceMaxLines];   // 1 where line k is an arc
    std::int32_t density;                       // mesh density ratio
    std::int32_t work;                          // CSV writer: dropped vertices
    std::int32_t picked;                        // 1 while in the pick list
};
static_assert(sizeof(SurfaceRecord) == 2520);
static_assert(offsetof(SurfaceRecord, boundary_count) == 4);
static_assert(offsetof(SurfaceRecord, vertices) == 8);
static_assert(offsetof(SurfaceRecord, lines) == 1008);
static_assert(offsetof(SurfaceRecord, arc_flags) == 2008);
static_assert(offsetof(SurfaceRecord, density) == 2508);
static_assert(offsetof(SurfaceRecord, work) == 2512);
static_assert(offsetof(SurfaceRecord, picked) == 2516);

// A record by position; {-1, -1} names none. Entries go stale when a
// deletion compacts a store, so edits take numbers, never entries.
struct PickEntry {
    std::int32_t block;
    std::int32_t index;
};
static_assert(sizeof(PickEntry) == 8);
inline constexpr PickEntry kNoPick{-1, -1};

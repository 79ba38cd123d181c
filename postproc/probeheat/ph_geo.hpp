// probeheat's tables: the geometry (nodes in metres, elements), the node
// temperatures of the current step, and the reading of its three inputs.
// Coordinates and temperatures are 32-bit.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "domain_text.hpp"

class FreeList;

inline constexpr int ph_node_limit = 30000;
inline constexpr int ph_elem_limit = 60000;
inline constexpr int ph_step_limit = 1000;

struct PhElem {
    std::int32_t number = 0, type = 0, region = 0;
    std::array<std::int32_t, 4> nodes{};
};

struct PhGeo {
    std::vector<float> x, y, z;         // per node index, metres, z = 0
    std::vector<int> map;               // node number -> node index (-1: none)
    std::vector<int> number;            // per node index, its number
    std::vector<PhElem> elems;          // file order
    float gmin = 0.0f, gmax = 0.0f;     // coordinate range, 0 included
    std::vector<float> temp;            // current step, per node index
    int node(int number) const { return map[static_cast<std::size_t>(number)]; }
};

// The reader's message for the last failed read, logged; stops (PbStop).
[[noreturn]] void ph_list_fail(const FreeList& fl, FILE* log);
// v as a 32-bit real; a value beyond its range logs the file and line of
// the last value read, then the value as field in the one form, and stops.
float ph_to_float(double v, const char* name, const FreeList& fl, const t_field_name& field,
                  FILE* log);
// Skips k header records; the end of the file is an input error.
void ph_skip(FreeList& fl, int k, FILE* log);

// The geometry file in the mesh-text layout (millimetres to metres): each
// record on its line, each block ended by its line -1.
void rdgeo(FILE* fp, const char* name, PhGeo& g, FILE* log);
// The step count of the post file.
int rdpos(FILE* fp, const char* name, FILE* log);
// The temperatures of step s (1-based) of nstep, by node order: each
// record's id must be the node's at its place, its nstep temperatures on
// the line after it, and -1 must end them.
void rdpost(FILE* fp, const char* name, int s, int nstep, PhGeo& g, FILE* log);
// The next point of the control file (its number, x and y on its line;
// z = 0); false at the point number 0 that ends the list, which the file
// must hold.
bool ph_rd_point(FreeList& fl, const char* name, int& id, std::array<float, 3>& p, FILE* log);

// Three interpolation rows: position (x, y, z) and value three times.
using PhRows = std::array<std::array<float, 6>, 3>;
// Locates p (the first element holding it, on its edges within rounding
// too; quadrilaterals split on their 2-4 diagonal) and fills the rows;
// -273 rows and false when p lies in no element. Logs them.
bool search(const std::array<float, 3>& p, const PhGeo& g, PhRows& rows, FILE* log);
// The linear fit through the rows at p; their mean when it is singular.
float matrix(const std::array<float, 3>& p, const PhRows& rows, FILE* log);

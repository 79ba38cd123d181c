// delmesh's input: reading, limits and renumbering in loop order.
#pragma once

#include "dm_mesh.hpp"

#include <cstdio>
#include <string>
#include <vector>

enum class DmRead { ok, failed };

// A loop node that no point places (it lies at (0, 0)), as the input
// numbers it, with the first loop (from 1) that uses it.
struct DmUnplaced {
    int node;
    int loop;
};

// Reads the input from `in` (named `name` in messages) into d: title,
// loops renumbered in the order they meet their nodes, coordinates (the
// last point of a number wins), size factors. `failed`: `message` says why, in the one form of a refused
// field (domain_text.hpp: the field, its text as it stood, why, the file
// and the line), or naming two boundary points at one place (as read, or in
// the mesh text's seven digits) or closer than the meshing tells apart.
// unplaced: output, the loop nodes without a point, each once, in the order
// the loops meet them. notes: output, the "  Note. " lines of legal values
// that are likely slips, in the same form.
DmRead dm_input(DmMesh& d, FILE* in, const std::string& name, std::string& message,
                std::vector<DmUnplaced>& unplaced, std::vector<std::string>& notes);

// delmesh's input: reading, limits and renumbering in loop order.
#pragma once

#include "dm_mesh.hpp"

#include <cstdio>
#include <string>

enum class DmRead { ok, failed };

// Reads the input from `in` (named `name` in messages) into d: title,
// loops renumbered in the order they meet their nodes, coordinates (the
// last point of a number wins), size factors. `failed`: `message` says why,
// with the file and line ("in.txt, line 7: end of file").
DmRead dm_input(DmMesh& d, FILE* in, const std::string& name, std::string& message);

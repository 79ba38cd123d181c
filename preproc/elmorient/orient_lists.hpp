// The element and node lists of elmorient, read through the 32-bit build of
// the free-format reader.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

constexpr int orient_max_felm = 1000000;   // elements
constexpr int orient_max_nog = 1000000;    // node numbers 1..1000000

struct orient_felm {
    int noe = 0;
    int nop = 0;                 // read, not used
    std::array<int, 8> nodes{};
};

// x, y, z by node number (entry 0 unused), grown to the largest number read.
using orient_coords = std::vector<std::array<float, 3>>;

// "t-felm-data.txt": head lines (number, type, property) each followed by a
// node line, up to a number 0 or the end of the file (an element whose node
// line is missing ends the list). More than orient_max_felm elements or a
// node number outside 0..orient_max_nog prints its error and ends the run.
std::vector<orient_felm> orient_rd_felm(FILE* fp);

// "t-node-data.txt": lines number, -, x, y, z up to a number 0 or the end of
// the file; a number outside 1..orient_max_nog ends the run.
orient_coords orient_rd_nodes(FILE* fp);

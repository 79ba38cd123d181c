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
    int count = 3;               // nodes of its type: 3 for 203, 4 otherwise
    long node_line = 0;          // its node line in "t-felm-data.txt"
    std::array<int, 8> nodes{};
};

// x, y, z by node number (entry 0 unused), grown to the largest number read.
struct orient_coords {
    std::vector<std::array<float, 3>> xyz;
    std::vector<bool> given;     // the node file holds the number
};

// "t-felm-data.txt": head lines (number, type, property) each followed by a
// node line (3 node numbers for type 203, 4 otherwise), up to a line whose
// first number is 0 or the end of the file. A head line without its three
// numbers, a node line cut short or missing, a field that is no number or
// no whole number within the 32-bit range, text past column 80, more than
// orient_max_felm elements or a node number outside 0..orient_max_nog ends
// the run with its error line.
std::vector<orient_felm> orient_rd_felm(FILE* fp);

// "t-node-data.txt": lines number, -, x, y, z up to a number 0 or the end of
// the file; a line without number, system and x and y, a field that is no
// number or beyond its type's range (the number and system 32-bit ints, the
// coordinates 32-bit reals), text past column 80 or a number outside
// 1..orient_max_nog ends the run.
orient_coords orient_rd_nodes(FILE* fp);

// Every node an element names (3 or 4 by its type) is in the node file:
// a missing one would orient the element by the origin in its place.
// The first one missing ends the run with the element and node named.
void orient_check_nodes(const std::vector<orient_felm>& list, const orient_coords& xyz);

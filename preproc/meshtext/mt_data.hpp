// delmesh's writer of the mesh text and the value text.
#pragma once

#include <array>
#include <cstdio>
#include <span>
#include <string>

// Writes the whole mesh text to `mesh`, then the whole value text to `val`,
// after logging " ===start data routine" on `log`. Nodes and elements are
// written as numbered 1, 2, ... in array order; every element is a triangle
// (type 203) of the three nodes of its row in `elm`, in region `region`.
// The value text holds x, y, 0, 0 per node and zeros per element.
//   nloop:  number of boundary loops of the input (count line fields 3, 7)
//   elm:    element-to-node table, size nelem
//   region: region number per element, size nelem
//   x, y:   node coordinates, size nnode each
void data(FILE* log, FILE* mesh, FILE* val, int nloop, int nnode, int nelem,
          std::span<const std::array<int, 3>> elm, std::span<const int> region,
          std::span<const double> x, std::span<const double> y, const std::string& title);

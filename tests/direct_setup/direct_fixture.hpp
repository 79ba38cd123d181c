// Shared set-up of the direct solver's set-up tests: matrices in row
// storage, graphs in adjacency form, a log captured per test and the count
// of live heap blocks.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "work_folder.hpp"

namespace direct_test {

// Row storage with the row starts of its off-diagonals.
struct ns22 {
    int nd = 0;
    std::vector<double> ad, alu;
    std::vector<int> lnd, lnt, iptr;
};

// One stored off-diagonal: column (1-based) and value.
using entry = std::pair<int, double>;

// Rows given as their diagonal and their off-diagonals in stored order.
ns22 from_rows(const std::vector<double>& diag, const std::vector<std::vector<entry>>& rows);
// A dense matrix (row-major, order n); zeros off the diagonal are not stored.
ns22 from_dense(const std::vector<double>& dense, int n);

// Symmetric adjacency lists (1-based) of an undirected graph.
struct graph {
    int n = 0;
    std::vector<int> ia, ja;
};
graph from_edges(int n, const std::vector<std::pair<int, int>>& edges);
graph grid_graph(int nx, int ny);
graph path_graph(int n);
graph star_graph(int n);
graph complete_graph(int n);
// n points in the unit square joined when closer than radius (seeded).
graph random_geometric(int n, double radius, unsigned seed);
// The union of a and b without edges between them, the vertices shuffled
// (seeded) so that no component lies in consecutive numbers.
graph disjoint_union(const graph& a, const graph& b, unsigned seed);

// The five-point Laplacian of an nx by ny grid with every boundary node
// held by an identity row, in row storage.
ns22 grid_laplacian(int nx, int ny);

// The log of the shell, written to a file of a fresh work folder.
class log_capture {
public:
    log_capture();
    ~log_capture();
    std::vector<std::string> lines();

private:
    selka_test::WorkFolder folder_;
};

// Heap blocks allocated and not yet freed in the whole test program.
std::ptrdiff_t live_blocks();

} // namespace direct_test

// The mesh of the probe tools: "Model.msh" read in two passes, the tables
// of elements around each node (jnb, nei) and of element neighbours (jac),
// point location and interpolation of nodal values.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

inline constexpr int pb_nei_limit = 50;

struct PbNode {
    int32_t number = 0;  // 0: no node
    double x = 0.0, y = 0.0, z = 0.0;  // metres
};

struct PbElem {
    int32_t number = 0;  // 0: no element
    int32_t type = 0;    // 203 triangle, 204 quadrilateral
    int32_t region = 0;
    std::array<int32_t, 4> nodes{};
};

struct PbMesh {
    int nnode = 0, nelem = 0, maxreg = 0;
    std::string path;         // the mesh file
    std::string count_line;   // its line 4 (E, N, ...) as read: the bound of the tables
    std::vector<PbNode> nodes;   // by node number - 1
    std::vector<PbElem> elems;   // by element number - 1
    std::vector<int> jnb;        // per node
    std::vector<int> nei;        // per node, pb_nei_limit places
    std::vector<std::array<int, 4>> jac;  // per element, by edge slot
};

inline int pb_node_count(const PbElem& e) { return e.type == 204 ? 4 : 3; }
// Whether the mesh has a node (an element) of number n, 1 <= n <= N (E).
inline bool pb_has_node(const PbMesh& m, int n)
{
    return m.nodes[static_cast<std::size_t>(n - 1)].number != 0;
}
inline bool pb_has_elem(const PbMesh& m, int n)
{
    return m.elems[static_cast<std::size_t>(n - 1)].number != 0;
}

// The count pass: N, E (the largest numbers, within the count line's) and
// the largest region.
void pb_count_msh(FILE* fp, PbMesh& m, FILE* log);
// Sizes the records and tables by the counts (pb_mesh_alloc_fail on
// failure).
void pb_alloc_mesh(PbMesh& m, FILE* log);
// A table sized by the mesh's counts could not be had: logs
// "      Error. Can't allocate (<table>)." and the count line with its file
// and line, and stops (PbStop).
[[noreturn]] void pb_mesh_alloc_fail(const PbMesh& m, const char* table, FILE* log);
// Fills the node and element records (sized by pb_alloc_mesh).
void rd_msh(FILE* fp, PbMesh& m, FILE* log);
// Fills jnb, nei and jac.
void pb_build_tables(PbMesh& m, FILE* log);
// Both passes over the named mesh file and the tables; errors name the file
// as "Model.msh" does.
void pb_load_mesh(const char* path, PbMesh& m, FILE* log);

// Twice the signed area of a, b, P.
double pb_edge_test(const PbNode& a, const PbNode& b, double px, double py);
// True when P lies inside or on the element.
bool pb_inside(const PbMesh& m, const PbElem& e, double px, double py);
// The first element with a number (0 when none).
int pb_first_elem(const PbMesh& m);
// Updates cur (an element number) to the element holding P: by the walk
// from cur when walk is set (the search where the walk meets the outline),
// else the first in element order; on its edges within rounding counts.
// False, cur kept, when P lies in no element.
bool pb_locate(const PbMesh& m, double px, double py, bool walk, int& cur, FILE* log);
// The first element in element order that holds P, on its edges within
// rounding too, and that accept admits; 0 when there is none.
int pb_search_where(const PbMesh& m, double px, double py,
                    const std::function<bool(const PbElem&)>& accept, FILE* log);
// For point no of the point file `file`, which lies in no element: a Note
// (log and standard error) when P / 1000 lies in one, as a point typed in
// millimetres does (the point file is in metres); true when noted.
bool pb_note_point_unit(const PbMesh& m, const char* file, int no, double px, double py,
                        FILE* log);

// Interpolates ncol value columns at P in element noe: column c of node g is
// vals[(g - 1) * stride + first + c].
void pb_interpolate(const PbMesh& m, int noe, double px, double py, std::span<const double> vals,
                    std::size_t stride, std::size_t first, int ncol, double* out, FILE* log);

// Per-type access to the integrated elements: the triangles 203 and 206, the
// quadrilaterals 204 and 208 and the boundary lines 102 and 103.
//
// Integrating callers choose the type once and then need the node count, the
// rule and, per Gauss point, shape values, local derivatives and the global
// derivatives of the two-dimensional map. Any other type code gives 0.
#pragma once

// Largest point count of an integration rule below (2 x 2 quadrilateral).
inline constexpr int t_elem_max_gauss = 4;

// Node count of the type: 3, 6, 4, 8, 2 or 3; 0 for any other code.
int t_elem_nodes(int itype);

// Shape values at (xi, eta); eta is ignored for lines.
// shape: output, 20 values, cleared first (also for an unknown code).
// Returns the node count, 0 for an unknown code.
int t_elem_shape(int itype, double xi, double eta, double shape[20]);

// Local derivatives at (xi, eta); eta is ignored for lines.
// dshape: output, 20 x 3, cleared first (also for an unknown code).
// Returns the node count, 0 for an unknown code.
int t_elem_dshape(int itype, double xi, double eta, double dshape[20][3]);

// Rule used to integrate the type: 3-point triangle, 2 x 2 quadrilateral,
// 2-point line. gauss: output, rows (weight, xi, eta), eta 0 for lines; at
// most t_elem_max_gauss rows, untouched for an unknown code.
// Returns the point count, 0 for an unknown code.
int t_elem_gauss(int itype, double gauss[t_elem_max_gauss][3]);

// Global derivatives of a two-dimensional element at one point: the
// Jacobian, its third row and column replaced by (0, 0, 1), the inverse with
// the signed-determinant test, then the global derivatives.
// gdshape: output, 20 x 3, written only on success. det: output, always
// written (the point's integration weight is the Gauss weight times det).
// coord: input, n rows (x, y, z). dshape: input, 20 x 3. n: node count.
// threshold: smallest accepted determinant (the zero tolerance eps_zero).
// Returns 0 on success, 1 when the Jacobian is illegal.
int t_calc_gdshape_2d(double gdshape[20][3], double* det,
                      const double coord[][3], const double dshape[20][3],
                      int n, double threshold);

// Why a two-dimensional element fails the Jacobian test, from the sign of
// its determinant at the Gauss points of its type and at its centre.
enum class t_jacobian_fault {
    clockwise,    // below 0 at every point: the nodes run clockwise
    folded,       // below 0 at some points only: the element folds over itself
    degenerate,   // below 0 nowhere: 0, below the threshold, or not a number
    not_convex,   // a 4-node quadrilateral whose corner turns the other way
};
// coord: input, the type's node rows (x, y, z). itype: 203, 204, 206, 208.
t_jacobian_fault t_elem_jacobian_fault(int itype, const double coord[][3]);

// The corner (1 to 4) at which a 4-node quadrilateral turns against the
// others (its Jacobian there below 0: a concave element, which the Gauss
// points may not see), or 0 where none does. A straight corner (a node on
// the edge of its neighbours) and a clockwise element turn no corner against
// the others. coord: input, the 4 node rows (x, y, z).
int t_quad_reflex_corner(const double coord[][3]);

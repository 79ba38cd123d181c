// Shape values and global derivatives at the Gauss points of the
// two-dimensional elements and boundary lines that the assemblies integrate.
#pragma once

#include <cstdio>

// One Gauss point of a two-dimensional element.
struct t_gpoint {
    double N[20];
    double dx[20];   // dN/dx (dN/dr in the axisymmetric model)
    double dy[20];   // dN/dy (dN/dz)
    double det;      // Jacobian determinant
    double wdet;     // Gauss weight x det: the point's share of the element area
    double r;        // sum of N_j x_j, the radius in the axisymmetric model
};

// Node count of a finite-element type 203, 204, 206, 208 (0 for others).
int t_felm_nodes(int type);
// Node count of a boundary-line type 102, 103 (0 for others).
int t_belm_nodes(int type);

// The integration rule of a finite-element type: rows (weight, xi, eta).
// Returns the number of points (3 for triangles, 4 for quadrilaterals).
int t_felm_rule(int type, double rule[4][3]);

// Evaluates point g of the rule for an element with coordinates coord
// (n rows of x, y, z). Returns false when the Jacobian test against
// eps_zero fails.
bool t_felm_gpoint(int type, const double coord[20][3], const double g[3], double eps_zero,
                   t_gpoint& p);

// Ends the run on element noe whose Jacobian test failed: "      Error.
// Jacobian is illegal.", "             noe = <noe> " and a line with the
// reason (drawn clockwise, folded, or without area) and what to do.
[[noreturn]] void t_fail_jacobian(FILE* log, int noe, int type, const double coord[20][3]);

// One Gauss point of a boundary line (2-point rule for 102 and 103).
struct t_lpoint {
    double N[20];
    double tx, ty;   // tangent: sum of dN/dxi times x and y
    double r;        // sum of N_j x_j
    double wg;       // Gauss weight
};
// Fills the two points of a line of type 102 or 103.
void t_belm_gpoints(int type, const double coord[20][3], t_lpoint pts[2]);

// Clears an element matrix and right-hand side of the full 20-node size.
template <class V>
void t_clear_element(V Ke[20][20], V Fe[20])
{
    for (int i = 0; i < 20; ++i) {
        Fe[i] = V{};
        for (int j = 0; j < 20; ++j)
            Ke[i][j] = V{};
    }
}

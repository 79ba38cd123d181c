// Element matrix and right-hand side of the scalar-potential analysis:
// gradient form with the material tensor, capacity term over dt with the
// previous values, impressed field B0 + T H0 and a volumetric source.
#pragma once

#include "gauss_point.hpp"

struct esc_element {
    int type = 0;
    double coord[20][3] = {};
    double t[3][3] = {};      // material tensor
    double b0[3] = {};        // magnetization vector
    double h0[3] = {};        // impressed field of the element
    double h0_gp[4][3] = {};  // extra impressed field at Gauss point g (0-based)
    double q[4] = {};         // volumetric source at Gauss point g
    double cap = 0.0;         // capacity per unit volume
    double prev[20] = {};     // previous values per node
};

// Integrates the element; delta_t > eps_zero switches the time term on.
// Returns false when the Jacobian is illegal.
bool esc_felm_matrix(const esc_element& e, bool axisym, double eps_zero, double delta_t,
                     double Ke[20][20], double Fe[20], double& area);

// Convection (h, t_inf) and given flux (qx[g], qy[g]) on a boundary line.
void esc_belm_matrix(int type, const double coord[20][3], double h, double t_inf,
                     const double qx[2], const double qy[2], bool axisym, double eps_zero,
                     double Ke[20][20], double Fe[20]);

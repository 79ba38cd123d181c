// Element matrix and right-hand side of the eddy-current analyses in the
// vector potential A: curl-curl stiffness with the reluctivity tensor, a
// mass term (j omega sigma, or sigma / dt with the previous potentials), the
// source current and the source field. V is std::complex<double> for the
// harmonic analysis and double for the transient one.
#pragma once

#include "gauss_point.hpp"

template <class V>
struct t_curl_element {
    int type = 0;
    double coord[20][3] = {};
    V nu[3][3] = {};          // reluctivity tensor, global components
    V hs[2] = {};             // nu M + H0 of the element, x and y
    V hs_gp[4][2] = {};       // extra source field at Gauss point g (0-based)
    V j0z = {};               // source current density, z component
    double sigma = 0.0;       // conductivity (for the grad-phi source form)
    bool j_gradphi = false;   // axisymmetric grad-phi conductor: J = J0 sigma / (2 pi r)
    V mass = {};              // coefficient of N_i N_j (0: no mass term)
    V prev[20] = {};          // previous potentials per node (transient)
};

// Integrates the element. Ke (n x n) and Fe (n) are cleared first; area is
// the sum of weight x det. Returns false when the Jacobian is illegal.
template <class V>
bool t_curl_felm_matrix(const t_curl_element<V>& e, bool axisym, double eps_zero, double pi,
                        V Ke[20][20], V Fe[20], double& area);

// Right-hand side of a boundary line carrying a given tangential field
// H(g) = (hx[g], hy[g]) at its Gauss points. Fe is cleared first.
template <class V>
void t_curl_belm_vector(int type, const double coord[20][3], const V hx[2], const V hy[2],
                        bool axisym, V Fe[20]);

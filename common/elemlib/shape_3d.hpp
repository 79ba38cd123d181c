// Shape functions of the three-dimensional elements (values only: they are
// used for element centres, never integrated).
//
// Hexahedra: xi, eta, zeta in [-1, 1], nodes 1-4 at zeta = -1 in the
// quadrilateral order, 5-8 above them; the 20-node mid-edge nodes follow on
// edges 1-2, 2-3, 3-4, 4-1, 1-5, 2-6, 3-7, 4-8, 5-6, 6-7, 7-8, 8-5.
// Wedges: area coordinates xi, eta (third L = 1 - xi - eta) and zeta in
// [-1, 1]; nodes 1-3 at zeta = -1, 4-6 above; the 15-node mid-edge nodes on
// edges 1-2, 2-3, 3-1, 1-4, 2-5, 3-6, 4-5, 5-6, 6-4.
// Tetrahedra: volume coordinates xi, eta, zeta (fourth 1 - xi - eta - zeta);
// the 10-node mid-edge nodes on edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4.
// shape: output, 20 values, entry i for node i + 1, all cleared first.
#pragma once

void t_shape_hexa8(double xi, double eta, double zeta, double shape[20]);
void t_shape_hexa20(double xi, double eta, double zeta, double shape[20]);
void t_shape_wedge6(double xi, double eta, double zeta, double shape[20]);
void t_shape_wedge15(double xi, double eta, double zeta, double shape[20]);
void t_shape_tetra4(double xi, double eta, double zeta, double shape[20]);
void t_shape_tetra10(double xi, double eta, double zeta, double shape[20]);

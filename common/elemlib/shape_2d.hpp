// Shape functions and local derivatives of the two-dimensional elements.
//
// Quadrilaterals use xi, eta in [-1, 1] with corners (-1,-1), (1,-1), (1,1),
// (-1,1) and the 8-node mid-sides on sides 1-2, 2-3, 3-4, 4-1. Triangles use
// area coordinates xi, eta (third 1 - xi - eta); the 6-node mid-sides lie on
// sides 1-2, 2-3, 3-1.
// shape: output, 20 values, entry i for node i + 1, all cleared first.
// dshape: output, 20 rows (d/dxi, d/deta, d/dzeta), all cleared first.
#pragma once

void t_shape_quad4(double xi, double eta, double shape[20]);
void t_shape_quad8(double xi, double eta, double shape[20]);
void t_shape_tria3(double xi, double eta, double shape[20]);
void t_shape_tria6(double xi, double eta, double shape[20]);

void t_dshape_quad4(double xi, double eta, double dshape[20][3]);
void t_dshape_quad8(double xi, double eta, double dshape[20][3]);
void t_dshape_tria3(double xi, double eta, double dshape[20][3]);
void t_dshape_tria6(double xi, double eta, double dshape[20][3]);

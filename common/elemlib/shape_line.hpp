// Shape functions and local derivatives of the boundary lines.
//
// xi in [-1, 1]: node 1 at -1, node 2 at +1, the 3-node line's middle node
// (listed last, node 3) at 0.
// shape: output, 20 values, all cleared first.
// dshape: output, 20 rows; only the d/dxi column is set.
#pragma once

void t_shape_line2(double xi, double shape[20]);
void t_shape_line3(double xi, double shape[20]);

void t_dshape_line2(double xi, double dshape[20][3]);
void t_dshape_line3(double xi, double dshape[20][3]);

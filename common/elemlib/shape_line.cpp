/*
 * Evaluates the shape polynomials of two- and three-node lines and their xi derivatives, clearing
 * the buffer first.
 */
#include "elemlib/shape_line.hpp"

#include "elemlib/shape_clear.hpp"

void t_shape_line2(double xi, double shape[20])
{
    t_clear_shape(shape);
    shape[0] = (1.0 - xi) / 2.0;
    shape[1] = (1.0 + xi) / 2.0;
}

void t_shape_line3(double xi, double shape[20])
{
    t_clear_shape(shape);
    // The two end values add up to xi * xi, which the middle node completes to 1.
    shape[0] = -xi * (1.0 - xi) / 2.0;
    shape[1] = xi * (1.0 + xi) / 2.0;
    shape[2] = 1.0 - xi * xi;
}

void t_dshape_line2(double, double dshape[20][3])
{
    t_clear_dshape(dshape);
    dshape[0][0] = -0.5;
    dshape[1][0] = 0.5;
}

void t_dshape_line3(double xi, double dshape[20][3])
{
    t_clear_dshape(dshape);
    dshape[0][0] = xi - 0.5;
    dshape[1][0] = xi + 0.5;
    dshape[2][0] = -2.0 * xi;
}

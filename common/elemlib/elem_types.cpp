#include "elemlib/elem_types.hpp"

#include <cmath>

#include "elemlib/gauss_rules.hpp"
#include "elemlib/jacobian.hpp"
#include "elemlib/shape_2d.hpp"
#include "elemlib/shape_clear.hpp"
#include "elemlib/shape_line.hpp"

namespace {

// What the library holds for one integrated type; lines take (xi) only.
struct elem_kind {
    int itype;
    int nodes;
    void (*shape)(double, double, double[20]);
    void (*dshape)(double, double, double[20][3]);
    void (*shape_line)(double, double[20]);
    void (*dshape_line)(double, double[20][3]);
};

constexpr elem_kind elem_kinds[] = {
    {203, 3, t_shape_tria3, t_dshape_tria3, nullptr, nullptr},
    {206, 6, t_shape_tria6, t_dshape_tria6, nullptr, nullptr},
    {204, 4, t_shape_quad4, t_dshape_quad4, nullptr, nullptr},
    {208, 8, t_shape_quad8, t_dshape_quad8, nullptr, nullptr},
    {102, 2, nullptr, nullptr, t_shape_line2, t_dshape_line2},
    {103, 3, nullptr, nullptr, t_shape_line3, t_dshape_line3},
};

const elem_kind* find_kind(int itype)
{
    for (const elem_kind& k : elem_kinds)
        if (k.itype == itype)
            return &k;
    return nullptr;
}

}  // namespace

int t_elem_nodes(int itype)
{
    const elem_kind* k = find_kind(itype);
    return k ? k->nodes : 0;
}

int t_elem_shape(int itype, double xi, double eta, double shape[20])
{
    const elem_kind* k = find_kind(itype);
    if (!k) {
        t_clear_shape(shape);
        return 0;
    }
    if (k->shape)
        k->shape(xi, eta, shape);
    else
        k->shape_line(xi, shape);
    return k->nodes;
}

int t_elem_dshape(int itype, double xi, double eta, double dshape[20][3])
{
    const elem_kind* k = find_kind(itype);
    if (!k) {
        t_clear_dshape(dshape);
        return 0;
    }
    if (k->dshape)
        k->dshape(xi, eta, dshape);
    else
        k->dshape_line(xi, dshape);
    return k->nodes;
}

int t_elem_gauss(int itype, double gauss[t_elem_max_gauss][3])
{
    switch (itype) {
    case 203:
    case 206:
        t_gauss_tria(gauss, 3);
        return 3;
    case 204:
    case 208:
        t_gauss_quad(gauss, 4);
        return 4;
    case 102:
    case 103: {
        double line[2][2];
        t_gauss_line(line, 2);
        for (int g = 0; g < 2; ++g) {
            gauss[g][0] = line[g][0];
            gauss[g][1] = line[g][1];
            gauss[g][2] = 0.0;
        }
        return 2;
    }
    default:
        return 0;
    }
}

int t_calc_gdshape_2d(double gdshape[20][3], double* det,
                      const double coord[][3], const double dshape[20][3],
                      int n, double threshold)
{
    double jac[3][3];
    double inv[3][3];
    t_calc_jacobian(jac, coord, dshape, n);
    // The planar map leaves z alone.
    jac[0][2] = 0.0;
    jac[1][2] = 0.0;
    jac[2][0] = 0.0;
    jac[2][1] = 0.0;
    jac[2][2] = 1.0;
    if (t_inv_jacobian(jac, inv, det, threshold) != 0)
        return 1;
    t_calc_gdshape(gdshape, dshape, inv, n);
    return 0;
}

t_jacobian_fault t_elem_jacobian_fault(int itype, const double coord[][3])
{
    double pts[t_elem_max_gauss + 1][3];
    int np = t_elem_gauss(itype, pts);
    const bool quad = itype == 204 || itype == 208;
    pts[np][1] = quad ? 0.0 : 1.0 / 3.0;
    pts[np][2] = quad ? 0.0 : 1.0 / 3.0;
    ++np;
    int negative = 0;
    for (int g = 0; g < np; ++g) {
        double dshape[20][3];
        double jac[3][3];
        const int n = t_elem_dshape(itype, pts[g][1], pts[g][2], dshape);
        t_calc_jacobian(jac, coord, dshape, n);
        if (jac[0][0] * jac[1][1] - jac[0][1] * jac[1][0] < 0.0)
            ++negative;
    }
    if (negative == np)
        return t_jacobian_fault::clockwise;
    if (negative > 0)
        return t_jacobian_fault::folded;
    if (itype == 204 && t_quad_reflex_corner(coord) != 0)
        return t_jacobian_fault::not_convex;
    return t_jacobian_fault::degenerate;
}

int t_quad_reflex_corner(const double coord[][3])
{
    // Edge k runs from corner k to corner k + 1. The solvers test every
    // quadrilateral at each Gauss point: the edges' lengths, which only
    // tell a straight corner's rounding from a turn, are taken for a
    // corner that turns against the element's sense alone.
    double ex[4], ey[4];
    double area2 = 0.0;   // twice the signed area: the element's own sense
    for (int k = 0; k < 4; ++k) {
        const double* b = coord[k];
        const double* c = coord[(k + 1) % 4];
        ex[k] = c[0] - b[0];
        ey[k] = c[1] - b[1];
        area2 += b[0] * c[1] - c[0] * b[1];
    }
    for (int k = 0; k < 4; ++k) {
        const int in = (k + 3) % 4;   // the edge that arrives at corner k
        const double cross = ex[in] * ey[k] - ey[in] * ex[k];
        if (!(area2 > 0.0 ? cross < 0.0 : cross > 0.0))
            continue;
        // Relative to the edges' lengths, so that rounding at a straight
        // corner is no turn.
        const double len_in = std::sqrt(ex[in] * ex[in] + ey[in] * ey[in]);
        const double len_k = std::sqrt(ex[k] * ex[k] + ey[k] * ey[k]);
        if (std::fabs(cross) > 1e-10 * len_in * len_k)
            return k + 1;
    }
    return 0;
}

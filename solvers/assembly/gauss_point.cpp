/*
 * Supplies the numerical integration data for the two-dimensional elements and boundary lines. A
 * caller takes the points from t_felm_rule and hands each row to t_felm_gpoint, which fills a
 * t_gpoint or returns false on an illegal Jacobian; t_fail_jacobian then diagnoses the same
 * coordinates again and ends the run with a reason. Lines go through t_belm_gpoints, which fills
 * both points at once. Nothing is kept between calls.
 */
#include "gauss_point.hpp"

#include "elemlib/elem_types.hpp"
#include "log_lines.hpp"

int t_felm_nodes(int type)
{
    switch (type) {
    case 203:
    case 204:
    case 206:
    case 208:
        return t_elem_nodes(type);
    default:
        return 0;
    }
}

int t_belm_nodes(int type)
{
    return type == 102 || type == 103 ? t_elem_nodes(type) : 0;
}

int t_felm_rule(int type, double rule[4][3])
{
    // An unsupported type gives 0 points and leaves rule unwritten, so a loop over the points adds
    // nothing.
    return t_felm_nodes(type) > 0 ? t_elem_gauss(type, rule) : 0;
}

bool t_felm_gpoint(int type, const double coord[20][3], const double g[3], double eps_zero,
                   t_gpoint& p)
{
    // A concave quadrilateral may pass at every Gauss point and still map
    // a part of itself twice.
    if (type == 204 && t_quad_reflex_corner(coord) != 0)
        return false;
    double dshape[20][3];
    double gd[20][3];
    const int n = t_elem_shape(type, g[1], g[2], p.N);
    t_elem_dshape(type, g[1], g[2], dshape);
    if (t_calc_gdshape_2d(gd, &p.det, coord, dshape, n, eps_zero) != 0)
        return false;
    p.wdet = g[0] * p.det;
    p.r = 0.0;
    for (int j = 0; j < 20; ++j) {
        p.dx[j] = gd[j][0];
        p.dy[j] = gd[j][1];
        if (j < n)
            p.r += p.N[j] * coord[j][0];
    }
    return true;
}

void t_fail_jacobian(FILE* log, int noe, int type, const double coord[20][3])
{
    const char* reason = nullptr;
    // The fault is worked out afresh from the coordinates, since t_felm_gpoint reports no more
    // than false.
    switch (t_elem_jacobian_fault(type, coord)) {
    case t_jacobian_fault::clockwise:
        reason = "is drawn clockwise (its nodes in clockwise order): elmorient orients the "
                 "elements of t-felm-data.txt";
        break;
    case t_jacobian_fault::folded:
        reason = "folds over itself (its Jacobian changes sign): its nodes are out of order";
        break;
    case t_jacobian_fault::not_convex:
        reason = "is not convex: a corner turns against the others, where its Jacobian is "
                 "below 0 (a node misplaced or out of order)";
        break;
    case t_jacobian_fault::degenerate:
        reason = "has no area (its Jacobian is 0 or below the zero tolerance): its nodes "
                 "coincide or lie on a line";
        break;
    }
    // "cause: " reads on after "noe = N" where the lines are joined into one.
    t_fail(log, "      Error. Jacobian is illegal.\n"
                "             noe = %d \n"
                "             cause: element %d %s.\n", noe, noe, reason);
}

void t_belm_gpoints(int type, const double coord[20][3], t_lpoint pts[2])
{
    double rule[4][3];
    t_elem_gauss(type, rule);
    const int n = t_belm_nodes(type);
    for (int g = 0; g < 2; ++g) {
        t_lpoint& p = pts[g];
        double dshape[20][3];
        t_elem_shape(type, rule[g][1], 0.0, p.N);
        t_elem_dshape(type, rule[g][1], 0.0, dshape);
        p.wg = rule[g][0];
        // The tangent is left unnormalised: its length is the line's length per unit of xi, so a
        // caller that multiplies by it and by wg needs no separate Jacobian.
        p.tx = p.ty = p.r = 0.0;
        for (int j = 0; j < n; ++j) {
            p.tx += dshape[j][0] * coord[j][0];
            p.ty += dshape[j][0] * coord[j][1];
            p.r += p.N[j] * coord[j][0];
        }
    }
}

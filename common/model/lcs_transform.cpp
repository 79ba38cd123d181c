#include "model/lcs_transform.hpp"

#include <cmath>

namespace {

struct angle {
    double cos;
    double sin;
};

// Angle of position p about the axis of a cylindrical system, measured from
// the first local axis in the plane of the first two.
angle angle_at(std::span<const double, 3> p, double tol, const t_lcs& lcs)
{
    double d[3] = {p[0] - lcs.origin[0], p[1] - lcs.origin[1], p[2] - lcs.origin[2]};
    double pu = d[0] * lcs.a[0] + d[1] * lcs.a[3] + d[2] * lcs.a[6];
    double pv = d[0] * lcs.a[1] + d[1] * lcs.a[4] + d[2] * lcs.a[7];
    double r2 = pu * pu + pv * pv;
    if (r2 > tol) {
        double r = std::sqrt(r2);
        return {pu / r, pv / r};
    }
    return {1.0, 0.0};
}

// out = A l (the axis matrix applied to local components).
void apply_axes(const t_lcs& lcs, const double* l, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = lcs.a[3 * i + 0] * l[0] + lcs.a[3 * i + 1] * l[1] + lcs.a[3 * i + 2] * l[2];
}

} // namespace

void t_trans_lcs_point(std::span<double, 3> p, double s, const t_lcs& lcs)
{
    if (lcs.lno < 1)
        return;
    double l[3] = {p[0], p[1], p[2]};
    if (lcs.isw == 1) {
        l[0] = p[0] * std::cos(s * p[1]);
        l[1] = p[0] * std::sin(s * p[1]);
    }
    for (int i = 0; i < 3; ++i)
        p[i] = lcs.origin[i] + lcs.a[3 * i + 0] * l[0] + lcs.a[3 * i + 1] * l[1] +
               lcs.a[3 * i + 2] * l[2];
}

void t_trans_lcs_vector(std::span<double, 3> q, std::span<const double, 3> p,
                        double tol, const t_lcs& lcs)
{
    if (lcs.lno < 1)
        return;
    double l[3] = {q[0], q[1], q[2]};
    if (lcs.isw == 1) {
        angle t = angle_at(p, tol, lcs);
        l[0] = q[0] * t.cos - q[1] * t.sin;
        l[1] = q[0] * t.sin + q[1] * t.cos;
    }
    double g[3];
    apply_axes(lcs, l, g);
    for (int i = 0; i < 3; ++i)
        q[i] = g[i];
}

void t_get_lcs_matrix(std::span<double, 9> r, std::span<const double, 3> p, double tol,
                      const t_lcs& lcs)
{
    if (lcs.lno < 1) {
        for (int k = 0; k < 9; ++k)
            r[k] = (k % 4 == 0) ? 1.0 : 0.0;
        return;
    }
    if (lcs.isw != 1) {
        for (int k = 0; k < 9; ++k)
            r[k] = lcs.a[k];
        return;
    }
    // R = A T with T the rotation by the angle at p about the third axis, so
    // that R's columns are the radial, tangential and axial directions.
    angle t = angle_at(p, tol, lcs);
    const double rot[9] = {t.cos, -t.sin, 0.0, t.sin, t.cos, 0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = lcs.a[3 * i + 0] * rot[j] + lcs.a[3 * i + 1] * rot[3 + j] +
                           lcs.a[3 * i + 2] * rot[6 + j];
}

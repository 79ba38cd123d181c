/*
 * Integrates the scalar-potential equations over one element or one boundary line. Both functions
 * clear Ke and Fe themselves and add up Gauss point contributions, so the result belongs to that
 * element alone and the caller adds it to the global system.
 */
#include "scalar_element.hpp"

#include <cmath>

bool esc_felm_matrix(const esc_element& e, bool axisym, double eps_zero, double delta_t,
                     double Ke[20][20], double Fe[20], double& area)
{
    const int n = t_felm_nodes(e.type);
    t_clear_element(Ke, Fe);
    area = 0.0;
    // A step not above eps_zero means a steady problem; this test also guards the division by
    // delta_t below.
    const bool timed = delta_t > eps_zero;

    double rule[4][3];
    const int ng = t_felm_rule(e.type, rule);
    for (int g = 0; g < ng; ++g) {
        t_gpoint p;
        // On failure Ke, Fe and area hold just the points summed so far and must not be used.
        if (!t_felm_gpoint(e.type, e.coord, rule[g], eps_zero, p))
            return false;
        double w = p.wdet;
        // The area is summed before the radius enters w, so it stays the plane area in the
        // axisymmetric model too.
        area += w;
        if (axisym)
            w *= p.r;

        double h0[3];
        for (int k = 0; k < 3; ++k)
            h0[k] = e.h0[k] + e.h0_gp[g][k];
        double v[3];
        for (int a = 0; a < 3; ++a)
            v[a] = e.b0[a] + e.t[a][0] * h0[0] + e.t[a][1] * h0[1] + e.t[a][2] * h0[2];

        // Interpolating prev first and then weighting by N[a] gives the same as the capacity
        // matrix times prev, without a second node loop.
        double prev_at_point = 0.0;
        for (int j = 0; j < n; ++j)
            prev_at_point += p.N[j] * e.prev[j];
        const double ct = timed ? e.cap / delta_t : 0.0;

        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                Ke[a][b] += w * (p.dx[a] * (e.t[0][0] * p.dx[b] + e.t[0][1] * p.dy[b]) +
                                 p.dy[a] * (e.t[1][0] * p.dx[b] + e.t[1][1] * p.dy[b]));
                if (timed)
                    Ke[a][b] += ct * w * p.N[a] * p.N[b];
            }
            Fe[a] += w * (p.dx[a] * v[0] + p.dy[a] * v[1]);
            Fe[a] += e.q[g] * p.N[a] * w;
            if (timed)
                Fe[a] += ct * w * p.N[a] * prev_at_point;
        }
    }
    return true;
}

void esc_belm_matrix(int type, const double coord[20][3], double h, double t_inf,
                     const double qx[2], const double qy[2], bool axisym, double eps_zero,
                     double Ke[20][20], double Fe[20])
{
    t_clear_element(Ke, Fe);
    const int n = t_belm_nodes(type);
    t_lpoint pts[2];
    t_belm_gpoints(type, coord, pts);
    for (int g = 0; g < 2; ++g) {
        const t_lpoint& p = pts[g];
        // Normal scaled by the tangent's length.
        double nx = -p.ty, ny = p.tx;
        if (axisym) {
            nx *= p.r;
            ny *= p.r;
        }
        const double l2 = nx * nx + ny * ny;
        const double len = l2 > eps_zero ? std::sqrt(l2) : 0.0;
        const double s = len * h * p.wg;
        const double flux = (nx * qx[g] + ny * qy[g]) * p.wg;
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b)
                Ke[a][b] += s * p.N[a] * p.N[b];
            Fe[a] += s * t_inf * p.N[a];
            Fe[a] -= flux * p.N[a];
        }
    }
}

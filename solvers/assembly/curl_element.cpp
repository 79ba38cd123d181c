/*
 * Integrates one element, or one boundary line with a given field, by summing Gauss-point
 * contributions into small local arrays for the caller to add to the global system. Shape
 * functions, derivatives and weights come from the t_felm and t_belm helpers, so the code here
 * holds just the weak form. Both functions keep no state, and both weight axisymmetric integrands
 * by r, leaving out the 2 pi of a full turn.
 */
#include "curl_element.hpp"

#include <complex>

template <class V>
bool t_curl_felm_matrix(const t_curl_element<V>& e, bool axisym, double eps_zero, double pi,
                        V Ke[20][20], V Fe[20], double& area)
{
    const int n = t_felm_nodes(e.type);
    t_clear_element(Ke, Fe);
    area = 0.0;

    double rule[4][3];
    const int ng = t_felm_rule(e.type, rule);
    for (int g = 0; g < ng; ++g) {
        t_gpoint p;
        if (!t_felm_gpoint(e.type, e.coord, rule[g], eps_zero, p))
            return false;
        double w = p.wdet;
        // Summed before w takes the factor r, so area stays the plain cross-section area in
        // axisymmetric runs too.
        area += w;
        if (axisym) {
            // A_phi r is the flux function: the curl picks up N / r.
            w *= p.r;
            for (int j = 0; j < n; ++j)
                p.dx[j] += p.N[j] / p.r;
        }

        const V hsx = e.hs[0] + e.hs_gp[g][0];
        const V hsy = e.hs[1] + e.hs_gp[g][1];
        const V j = e.j_gradphi ? e.j0z * (e.sigma / (2.0 * pi * p.r)) : e.j0z;
        // In the plane B = (dA/dy, -dA/dx); in the r-z section both components change sign. The
        // stiffness is a product of two of them and keeps its form, but the source field enters
        // once and must flip.
        const double hs_sign = axisym ? -1.0 : 1.0;

        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                Ke[a][b] += w * (e.nu[0][0] * (p.dy[a] * p.dy[b]) +
                                 e.nu[1][1] * (p.dx[a] * p.dx[b]) -
                                 e.nu[1][0] * (p.dx[a] * p.dy[b]) -
                                 e.nu[0][1] * (p.dy[a] * p.dx[b]));
                // The same m goes to both sides, which gives m (A - A_prev); with prev all 0 it is
                // a plain mass term.
                const V m = e.mass * (p.N[a] * p.N[b] * w);
                Ke[a][b] += m;
                Fe[a] += m * e.prev[b];
            }
            Fe[a] += j * (p.N[a] * w);
            Fe[a] += hs_sign * w * (p.dy[a] * hsx - p.dx[a] * hsy);
        }
    }
    return true;
}

template <class V>
void t_curl_belm_vector(int type, const double coord[20][3], const V hx[2], const V hy[2],
                        bool axisym, V Fe[20])
{
    for (int i = 0; i < 20; ++i)
        Fe[i] = V{};
    const int n = t_belm_nodes(type);
    t_lpoint pts[2];
    t_belm_gpoints(type, coord, pts);
    for (int g = 0; g < 2; ++g) {
        const t_lpoint& p = pts[g];
        double tx = p.tx, ty = p.ty;
        if (axisym) {
            tx *= p.r;
            ty *= p.r;
        }
        const V ht = tx * hx[g] + ty * hy[g];
        // Must match hs_sign of the element integral, or boundary and volume fields would oppose
        // each other.
        const double sign = axisym ? -1.0 : 1.0;
        for (int i = 0; i < n; ++i)
            Fe[i] += sign * p.N[i] * p.wg * ht;
    }
}

template bool t_curl_felm_matrix<double>(const t_curl_element<double>&, bool, double, double,
                                         double[20][20], double[20], double&);
template bool t_curl_felm_matrix<std::complex<double>>(
    const t_curl_element<std::complex<double>>&, bool, double, double,
    std::complex<double>[20][20], std::complex<double>[20], double&);
template void t_curl_belm_vector<double>(int, const double[20][3], const double[2],
                                         const double[2], bool, double[20]);
template void t_curl_belm_vector<std::complex<double>>(int, const double[20][3],
                                                       const std::complex<double>[2],
                                                       const std::complex<double>[2], bool,
                                                       std::complex<double>[20]);

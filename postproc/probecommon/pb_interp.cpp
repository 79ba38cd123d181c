/*
 * Gives the value of nodal results at a point from the nodes of one element. A polynomial in x and
 * y with as many coefficients as the element has nodes is laid through the nodal values: one
 * matrix row per node, inverted once and then applied to each result column. When no inverse is
 * found, the mean of the nodal values is taken instead.
 */
#include <cmath>
#include <vector>

#include "pb_line.hpp"
#include "pb_mesh.hpp"

// Inverts the k x k matrix a (row-major) in place by Gaussian elimination
// with scaled partial pivoting; false when it is singular.
static bool invert(std::vector<double>& a, int k)
{
    auto at = [&](int r, int c) -> double& {
        return a[static_cast<std::size_t>(r * k + c)];
    };
    std::vector<double> inv(static_cast<std::size_t>(k * k), 0.0);
    auto iv = [&](int r, int c) -> double& {
        return inv[static_cast<std::size_t>(r * k + c)];
    };
    // The reciprocal of a row's largest entry keeps the row's size out of the pivot choice; a row
    // of zeros returns before the division.
    std::vector<double> scale(static_cast<std::size_t>(k));
    for (int r = 0; r < k; ++r) {
        iv(r, r) = 1.0;
        double big = 0.0;
        for (int c = 0; c < k; ++c)
            big = std::max(big, std::fabs(at(r, c)));
        if (big == 0.0)
            return false;
        scale[static_cast<std::size_t>(r)] = 1.0 / big;
    }
    for (int c = 0; c < k; ++c) {
        int p = c;
        // Starting below 0 lets row c win even when the candidates are all 0; the zero test after
        // the loop then reports the matrix as singular.
        double best = -1.0;
        for (int r = c; r < k; ++r) {
            double v = std::fabs(at(r, c)) * scale[static_cast<std::size_t>(r)];
            if (v > best) {
                best = v;
                p = r;
            }
        }
        if (at(p, c) == 0.0)
            return false;
        if (p != c) {
            for (int j = 0; j < k; ++j) {
                std::swap(at(p, j), at(c, j));
                std::swap(iv(p, j), iv(c, j));
            }
            std::swap(scale[static_cast<std::size_t>(p)], scale[static_cast<std::size_t>(c)]);
        }
        double piv = at(c, c);
        for (int j = 0; j < k; ++j) {
            at(c, j) /= piv;
            iv(c, j) /= piv;
        }
        for (int r = 0; r < k; ++r) {
            if (r == c)
                continue;
            double f = at(r, c);
            if (f == 0.0)
                continue;
            for (int j = 0; j < k; ++j) {
                at(r, j) -= f * at(c, j);
                iv(r, j) -= f * iv(c, j);
            }
        }
    }
    a = std::move(inv);
    return true;
}

static void basis(int k, double x, double y, double* b)
{
    b[0] = 1.0;
    b[1] = x;
    b[2] = y;
    if (k == 4)
        b[3] = x * y;
}

// noe and the node numbers count from 1. The results of node g start at vals[(g - 1) * stride],
// and the ncol wanted ones at first within them.
void pb_interpolate(const PbMesh& m, int noe, double px, double py, std::span<const double> vals,
                    std::size_t stride, std::size_t first, int ncol, double* out, FILE* log)
{
    const PbElem& e = m.elems[static_cast<std::size_t>(noe - 1)];
    int k = pb_node_count(e);
    std::vector<double> a(static_cast<std::size_t>(k * k));
    for (int i = 0; i < k; ++i) {
        const PbNode& nd = m.nodes[static_cast<std::size_t>(e.nodes[static_cast<std::size_t>(i)] - 1)];
        basis(k, nd.x, nd.y, &a[static_cast<std::size_t>(i * k)]);
    }
    auto val = [&](int i, int c) {
        std::size_t g = static_cast<std::size_t>(e.nodes[static_cast<std::size_t>(i)] - 1);
        return vals[g * stride + first + static_cast<std::size_t>(c)];
    };
    // An element of good shape can end here too: nodes at (1,0), (0,1), (-1,0) and (0,-1) all have
    // x * y = 0, which leaves the last column zero.
    if (!invert(a, k)) {
        std::fputs("det is 0.0\n", log);
        std::fputs("   Warning. 逆行列が求められないので平均をとる\n", log);
        for (int c = 0; c < ncol; ++c) {
            double s = 0.0;
            for (int i = 0; i < k; ++i)
                s += val(i, c);
            out[c] = s / k;
        }
        return;
    }
    double bp[4];
    basis(k, px, py, bp);
    for (int c = 0; c < ncol; ++c) {
        // value = basis(P) . (A^-1 v)
        double s = 0.0;
        // Coefficient j is row j of the inverse times the nodal values: nodes (0,0), (1,0), (0,1)
        // with 10, 20, 40 give 10, 10, 30, hence 22.5 at (0.5, 0.25).
        for (int j = 0; j < k; ++j) {
            double coef = 0.0;
            for (int i = 0; i < k; ++i)
                coef += a[static_cast<std::size_t>(j * k + i)] * val(i, c);
            s += bp[j] * coef;
        }
        out[c] = s;
    }
}

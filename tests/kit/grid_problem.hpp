// The 7-point Laplacian scaled to a unit diagonal on an NI x NJ x NK box,
// whose exact discrete solution is x = a + b i + c j + d k: the Dirichlet
// values of the points around the box are folded into B.
#pragma once

#include <cmath>
#include <vector>

namespace kit_test {

struct Laplace {
    int ni, nj, nk;
    std::vector<float> c[7];  // AC, AW, AE, AS, AN, AB, AT in form-1 layout
    std::vector<float> b, dinv;
    double exact(int i, int j, int k) const { return 0.5 + 0.25 * i - 0.125 * j + 0.375 * k; }
    std::size_t at(int i, int j, int k) const
    {
        return static_cast<std::size_t>(i - 1) +
               static_cast<std::size_t>(ni) * (static_cast<std::size_t>(j - 1) +
                                               static_cast<std::size_t>(nj) * (k - 1));
    }
    std::size_t bat(int i, int j, int k) const
    {
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(ni + 2) *
                   (static_cast<std::size_t>(j) + static_cast<std::size_t>(nj + 2) * k);
    }
    std::size_t cells() const { return static_cast<std::size_t>(ni) * nj * nk; }
    std::size_t bcells() const { return static_cast<std::size_t>(ni + 2) * (nj + 2) * (nk + 2); }
    // Largest |x - exact| over the box of the bordered vector.
    double error(const std::vector<float>& xb) const
    {
        double e = 0.0;
        for (int k = 1; k <= nk; ++k)
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i)
                    e = std::max(e, std::fabs(xb[bat(i, j, k)] - exact(i, j, k)));
        return e;
    }
};

// Neighbours outside the box are dropped (zero coefficient) and their
// exact values go to B; `line` couples only along i (the 1-D problem).
inline Laplace make_laplace(int ni, int nj, int nk, bool line = false)
{
    Laplace p{ni, nj, nk, {}, {}, {}};
    for (auto& v : p.c)
        v.assign(p.cells(), 0.0f);
    p.b.assign(p.cells(), 0.0f);
    p.dinv.assign(p.cells(), 1.0f);
    const float w = line ? -0.5f : -1.0f / 6.0f;
    const int di[6] = {-1, 1, 0, 0, 0, 0}, dj[6] = {0, 0, -1, 1, 0, 0}, dk[6] = {0, 0, 0, 0, -1, 1};
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t q = p.at(i, j, k);
                p.c[0][q] = 1.0f;
                double fold = 0.0;
                for (int n = 0; n < 6; ++n) {
                    if (line && n >= 2)
                        continue;
                    const int a = i + di[n], b = j + dj[n], c = k + dk[n];
                    if (a >= 1 && a <= ni && b >= 1 && b <= nj && c >= 1 && c <= nk)
                        p.c[n + 1][q] = w;
                    else
                        fold -= w * p.exact(a, b, c);
                }
                p.b[q] = static_cast<float>(fold);
            }
    // A line problem keeps exactly the i-sum: x(i) = (x(i-1) + x(i+1)) / 2,
    // met by a + b i + c j + d k for every j and k.
    return p;
}

} // namespace kit_test

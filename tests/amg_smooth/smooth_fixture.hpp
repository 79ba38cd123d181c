// Shared pieces of the smoother and residual-cutting tests: SPD systems in
// row storage, true residuals, a dense Cholesky factor with a controlled
// perturbation, and a test double of the direct solver built on it.
#pragma once

#include <cfenv>
#include <cmath>
#include <random>
#include <vector>

#include "../amg_setup/amg_setup_fixture.hpp"
#include "../solverlib/amg_sparse.hpp"
#include "amg_sor.hpp"

namespace smooth_test {

using amg_test::dense;
using amg_test::rows;

// |b - A x| / |b| in long double.
inline double true_residual(const dense& a, const std::vector<double>& x,
                            const std::vector<double>& b)
{
    long double r2 = 0, b2 = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        long double s = b[i];
        for (std::size_t j = 0; j < a.size(); ++j)
            s -= static_cast<long double>(a[i][j]) * x[j];
        r2 += s * s;
        b2 += static_cast<long double>(b[i]) * b[i];
    }
    return static_cast<double>(std::sqrt(r2 / b2));
}

inline std::vector<double> random_vector(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = u(rng);
    return v;
}

// Lower Cholesky factor of a, each off-diagonal entry then scaled by
// (1 + delta u), u uniform in [-1, 1]: M = L L^T is an inexact factorisation.
struct cholesky {
    int n = 0;
    std::vector<double> l;  // row-major n x n
    cholesky() = default;
    cholesky(const dense& a, double delta, unsigned seed) : n(static_cast<int>(a.size()))
    {
        l.assign(static_cast<std::size_t>(n) * n, 0.0);
        for (int j = 0; j < n; ++j) {
            double d = a[j][j];
            for (int k = 0; k < j; ++k)
                d -= at(j, k) * at(j, k);
            at(j, j) = std::sqrt(d);
            for (int i = j + 1; i < n; ++i) {
                double s = a[i][j];
                for (int k = 0; k < j; ++k)
                    s -= at(i, k) * at(j, k);
                at(i, j) = s / at(j, j);
            }
        }
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                at(i, j) *= 1.0 + delta * u(rng);
    }
    double& at(int i, int j) { return l[static_cast<std::size_t>(i) * n + j]; }
    // z = (L L^T)^-1 b
    void solve(const double* b, double* z)
    {
        for (int i = 0; i < n; ++i) {
            double s = b[i];
            for (int k = 0; k < i; ++k)
                s -= at(i, k) * z[k];
            z[i] = s / at(i, i);
        }
        for (int i = n - 1; i >= 0; --i) {
            double s = z[i];
            for (int k = i + 1; k < n; ++k)
                s -= at(k, i) * z[k];
            z[i] = s / at(i, i);
        }
    }
};

// The test double of the direct solver: the set-up factorises `matrix` (the
// dense form of what it is given) with the perturbation, or answers with
// `setup_status`; a solve applies the factor, or `fixed` when that is set.
struct direct_double {
    dense matrix;
    double delta = 0.0;
    int setup_status = 0;
    std::vector<double> fixed;
    int jobs[4] = {0, 0, 0, 0};
    bool held = false;
    cholesky factor;
};

inline direct_double& double_state()
{
    static direct_double d;
    return d;
}

inline void direct_double_entry(const double*, const double*, const int*, const int*,
                                const double* B, double* X, int ND, double, int, int* info,
                                int job)
{
    direct_double& d = double_state();
    info[0] = 0;
    ++d.jobs[job == 2 || job == 3 ? job : 1];
    if (job == 2) {
        if (!d.fixed.empty())
            std::copy(d.fixed.begin(), d.fixed.end(), X);
        else
            d.factor.solve(B, X);
    } else if (job == 3) {
        d.held = false;
    } else {
        info[0] = d.setup_status;
        info[2] = ND;
        if (d.setup_status == 0 || d.setup_status == 200) {
            d.factor = cholesky(d.matrix, d.delta, 11);
            d.held = true;
        }
    }
}

// Puts the double in place of the direct solver while it lives.
class use_double {
public:
    explicit use_double(const dense& a, double delta = 0.0)
    {
        double_state() = direct_double{};
        double_state().matrix = a;
        double_state().delta = delta;
        sor_use_direct(direct_double_entry);
    }
    ~use_double() { sor_use_direct(nullptr); }
    direct_double& operator*() { return double_state(); }
    direct_double* operator->() { return &double_state(); }
};

// Invalid operations, divisions by zero and overflows trap while it lives,
// as under an entry's armed trap.
class armed_trap {
public:
    armed_trap()
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    ~armed_trap()
    {
        fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
};

} // namespace smooth_test

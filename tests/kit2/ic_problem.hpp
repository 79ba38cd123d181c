// Symmetric test matrices in the row-pointer layout of the incomplete
// factors, the factor calls, and a test-only preconditioned CG loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "kit_ic.hpp"

namespace kit2 {

// Builds symmetric matrices, hands them to the incomplete factor routines and applies the results
// as solvers. The generators collect off-diagonal pairs in a map, and make_sym flattens it into
// rows with the diagonal kept apart in ad. A factor overload then sizes a Factor, runs one member
// on the matrix and returns pivots, entries and the shift used. Factor::solve applies that result,
// either directly or as the precond argument of pcg. Columns and row pointers are 1-based
// throughout while the vectors are 0-based, hence the repeated "- 1".
struct Sym {
    int nd = 0;
    std::vector<double> ad, alu;
    std::vector<int> lnt, ipa{1};
};

// Off-diagonal entries (i, j) -> value, 1-based, both triangles given.
inline Sym make_sym(int nd, const std::vector<double>& diag,
                    const std::map<std::pair<int, int>, double>& off)
{
    Sym s;
    s.nd = nd;
    s.ad = diag;
    // The map is sorted by (i, j), so each row receives its columns in ascending order. Rescanning
    // the whole map per row is acceptable only at test sizes.
    for (int i = 1; i <= nd; ++i) {
        for (const auto& [ij, v] : off)
            if (ij.first == i) {
                s.lnt.push_back(ij.second);
                s.alu.push_back(v);
            }
        // Written for empty rows too, so ipa ends with nd + 1 pointers. A tridiagonal matrix with
        // n = 3 gives 1, 2, 4, 5.
        s.ipa.push_back(static_cast<int>(s.lnt.size()) + 1);
    }
    return s;
}

inline void add_pair(std::map<std::pair<int, int>, double>& off, int i, int j, double v)
{
    // Assignment, not accumulation: a repeated pair replaces both mirrored values, so symmetry
    // holds.
    off[{i, j}] = v;
    off[{j, i}] = v;
}

inline Sym tridiagonal(int n, double diag, double side)
{
    std::map<std::pair<int, int>, double> off;
    for (int i = 1; i < n; ++i)
        add_pair(off, i, i + 1, side);
    return make_sym(n, std::vector<double>(n, diag), off);
}

// The five-point Laplacian of an m x m grid.
inline Sym poisson(int m)
{
    std::map<std::pair<int, int>, double> off;
    auto id = [m](int i, int j) { return i + m * (j - 1); };
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) {
            // Only the neighbours at i + 1 and j + 1 are added here; add_pair supplies the
            // opposite directions.
            if (i < m)
                add_pair(off, id(i, j), id(i + 1, j), -1.0);
            if (j < m)
                add_pair(off, id(i, j), id(i, j + 1), -1.0);
        }
    return make_sym(m * m, std::vector<double>(static_cast<std::size_t>(m * m), 4.0), off);
}

// A sparse symmetric matrix with a dominant diagonal (so positive definite).
inline Sym random_spd(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> col(1, n);
    std::uniform_real_distribution<double> val(-1.0, 1.0);
    std::map<std::pair<int, int>, double> off;
    for (int i = 1; i <= n; ++i)
        for (int k = 0; k < 2; ++k) {
            const int j = col(gen);
            if (j != i)
                add_pair(off, i, j, val(gen));
        }
    std::vector<double> diag(static_cast<std::size_t>(n), 0.5);
    // Must follow the completed map, because a pair drawn twice keeps only its last value. Each
    // diagonal then exceeds the sum of its row's magnitudes by 0.5.
    for (const auto& [ij, v] : off)
        diag[ij.first - 1] += std::fabs(v);
    return make_sym(n, diag, off);
}

inline std::vector<double> times(const Sym& a, const std::vector<double>& x, double gamma = 1.0)
{
    std::vector<double> y(static_cast<std::size_t>(a.nd));
    for (int i = 0; i < a.nd; ++i) {
        // gamma multiplies the diagonal alone, which gives the product with the shifted matrix
        // that a factor with ganma = gamma - 1 stands for.
        y[i] = gamma * a.ad[i] * x[i];
        for (int p = a.ipa[i] - 1; p < a.ipa[i + 1] - 1; ++p)
            y[i] += a.alu[p] * x[a.lnt[p] - 1];
    }
    return y;
}

inline double norm(const std::vector<double>& v)
{
    double s = 0.0;
    for (double x : v)
        s += x * x;
    return std::sqrt(s);
}

struct Factor {
    std::vector<double> d, u;
    std::vector<int> lntu, ipu;
    // Carries the requested shift into the call and the shift actually used back out.
    double ganma = 0.0;
    bool scaled = false;

    // The flag must match how u was stored: midv4 expects entries already divided by the pivot,
    // midv the undivided ones.
    std::vector<double> solve(const std::vector<double>& r) const
    {
        std::vector<double> x(r.size());
        const int nd = static_cast<int>(d.size());
        (scaled ? midv4 : midv)(d.data(), u.data(), x.data(), r.data(), ipu.data(),
                                lntu.data(), &nd);
        return x;
    }
    // Takes a 1-based row: pointers 1, 3, 4, 4 give 2, 1 and 0 entries.
    int entries(int row) const { return ipu[row] - ipu[row - 1]; }
};

using Member = void (*)(double*, double*, const double*, const double*, double*, const int*,
                        int*, const int*, int*, const int*, const int*);
using FillMember = void (*)(double*, double*, const double*, const double*, double*,
                            const int*, int*, const int*, int*, const int*, const int*,
                            const int*);

// Room for any factor the members can make of a.
inline std::size_t full_room(const Sym& a)
{
    const std::size_t n = static_cast<std::size_t>(a.nd);
    // Takes the larger of twice the input entries and a full strict upper triangle. The extra 1
    // keeps the arrays non-empty for a diagonal matrix, and the test on n stops the unsigned n - 1
    // from wrapping.
    return std::max<std::size_t>(2 * a.alu.size(), n * (n > 0 ? n - 1 : 0) / 2) + 1;
}

// A factor with its outputs sized to room (full_room when 0), before the call.
inline Factor empty_factor(const Sym& a, double g, bool scaled, std::size_t room)
{
    Factor f;
    f.scaled = scaled;
    room = room > 0 ? room : full_room(a);
    f.d.assign(static_cast<std::size_t>(a.nd), 0.0);
    f.u.assign(room, 0.0);
    f.lntu.assign(room, 0);
    f.ipu.assign(static_cast<std::size_t>(a.nd) + 1, 0);
    f.ganma = g;
    return f;
}

inline Factor factor(Member m, const Sym& a, double g, bool scaled, std::size_t room = 0)
{
    Factor f = empty_factor(a, g, scaled, room);
    const int ns = static_cast<int>(a.alu.size());
    m(f.d.data(), f.u.data(), a.ad.data(), a.alu.data(), &f.ganma, a.lnt.data(), f.lntu.data(),
      a.ipa.data(), f.ipu.data(), &a.nd, &ns);
    return f;
}

// The unnamed flag only keeps the call shape of the other overload; these factors are always
// marked scaled.
inline Factor factor(FillMember m, const Sym& a, double g, bool = true, std::size_t room = 0)
{
    Factor f = empty_factor(a, g, true, room);
    // mu is the allocated length, so the limit told to the member agrees with the real arrays.
    const int ns = static_cast<int>(a.alu.size()), mu = static_cast<int>(f.u.size());
    m(f.d.data(), f.u.data(), a.ad.data(), a.alu.data(), &f.ganma, a.lnt.data(), f.lntu.data(),
      a.ipa.data(), f.ipu.data(), &a.nd, &ns, &mu);
    return f;
}

// Preconditioned CG to ||r|| <= tol ||b||; returns the steps taken.
inline int pcg(const Sym& a, const std::vector<double>& b, std::vector<double>& x,
               const std::function<std::vector<double>(const std::vector<double>&)>& precond,
               double tol = 1e-8, int max_steps = 2000)
{
    const std::size_t n = b.size();
    x.assign(n, 0.0);
    // x starts at zero, so b is already the first residual and no product is needed.
    std::vector<double> r = b, z = precond(r), p = z;
    double rz = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        rz += r[i] * z[i];
    const double stop = tol * norm(b);
    for (int step = 1; step <= max_steps; ++step) {
        const std::vector<double> q = times(a, p);
        double pq = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            pq += p[i] * q[i];
        const double alpha = rz / pq;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * q[i];
        }
        // Tests the residual updated by recurrence, not a fresh b - Ax, and does so before
        // spending another precond call.
        if (norm(r) <= stop)
            return step;
        z = precond(r);
        double rz_new = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            rz_new += r[i] * z[i];
        // Needs the old rz, which is why rz is replaced only after this loop.
        for (std::size_t i = 0; i < n; ++i)
            p[i] = z[i] + rz_new / rz * p[i];
        rz = rz_new;
    }
    // One more than the limit, to tell failure from convergence on the very last step.
    return max_steps + 1;
}

} // namespace kit2

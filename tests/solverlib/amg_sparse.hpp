// Row storage fixtures for the multigrid tests: conversion from and to
// dense form, the dense Galerkin reference and model matrices.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace amg_test {

// A matrix in row storage: diagonal apart, off-diagonals row after row with
// 1-based columns, IA the 1-based row starts.
template <class V = double>
struct rows {
    int n = 0;
    std::vector<V> ad, alu;
    std::vector<int> lnd, lnt, ia;
    int ns() const { return static_cast<int>(alu.size()); }
};

using dense = std::vector<std::vector<double>>;

// Off-diagonals in reverse column order when reverse is set, so that no
// routine may rely on sorted rows; exact zeros are left out.
template <class V = double>
rows<V> from_dense(const dense& a, bool reverse = false)
{
    rows<V> m;
    m.n = static_cast<int>(a.size());
    m.ia.push_back(1);
    for (int i = 0; i < m.n; ++i) {
        m.ad.push_back(static_cast<V>(a[i][i]));
        int count = 0;
        for (int t = 0; t < m.n; ++t) {
            int j = reverse ? m.n - 1 - t : t;
            if (j == i || a[i][j] == 0.0)
                continue;
            m.alu.push_back(static_cast<V>(a[i][j]));
            m.lnt.push_back(j + 1);
            ++count;
        }
        m.lnd.push_back(count);
        m.ia.push_back(m.ia.back() + count);
    }
    return m;
}

// The stored entries as a map (row, column) -> value, 1-based; the
// diagonal under (i, i).
template <class A, class L>
std::map<std::pair<int, int>, double> entries(int n, const A* ad, const A* alu, const L* lnd,
                                              const L* lnt)
{
    std::map<std::pair<int, int>, double> e;
    int p = 0;
    for (int i = 1; i <= n; ++i) {
        e[{i, i}] = ad[i - 1];
        for (int k = 0; k < lnd[i - 1]; ++k, ++p)
            e[{i, lnt[p]}] += alu[p];
    }
    return e;
}

inline dense zeros(int n, int m)
{
    return dense(n, std::vector<double>(m, 0.0));
}

inline dense multiply(const dense& a, const dense& b)
{
    dense c = zeros(static_cast<int>(a.size()), static_cast<int>(b[0].size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < b.size(); ++k)
            if (a[i][k] != 0.0)
                for (std::size_t j = 0; j < b[0].size(); ++j)
                    c[i][j] += a[i][k] * b[k][j];
    return c;
}

inline dense transpose(const dense& a)
{
    dense t = zeros(static_cast<int>(a[0].size()), static_cast<int>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a[0].size(); ++j)
            t[j][i] = a[i][j];
    return t;
}

// Pattern of a product: true where some path a(i,k) b(k,j) exists (so that
// cancelled sums still count).
inline std::vector<std::vector<bool>> pattern_product(const dense& a, const dense& b)
{
    std::vector<std::vector<bool>> c(a.size(), std::vector<bool>(b[0].size(), false));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < b.size(); ++k)
            if (a[i][k] != 0.0)
                for (std::size_t j = 0; j < b[0].size(); ++j)
                    if (b[k][j] != 0.0)
                        c[i][j] = true;
    return c;
}

// Neumann Laplacian on an nx x ny grid of points: the 5-point stencil
// (-1 to the four neighbours) or the 9-point one (-1 to all eight); every
// row sums to zero.
inline dense laplacian(int nx, int ny, bool nine_point)
{
    int n = nx * ny;
    dense a = zeros(n, n);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            int i = y * nx + x;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!nine_point && dx != 0 && dy != 0))
                        continue;
                    int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= nx || v >= ny)
                        continue;
                    a[i][v * nx + u] = -1.0;
                    a[i][i] += 1.0;
                }
        }
    return a;
}

// Symmetric M-matrix: random negative couplings on a random sparse pattern,
// diagonal the row's magnitude sum plus shift.
inline dense random_m_matrix(int n, double fill, double shift, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    dense a = zeros(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (u(rng) < fill || j == i + 1) {
                double v = -(0.1 + u(rng));
                a[i][j] = a[j][i] = v;
            }
    for (int i = 0; i < n; ++i) {
        double s = shift;
        for (int j = 0; j < n; ++j)
            if (j != i)
                s -= a[i][j];
        a[i][i] = s;
    }
    return a;
}

// Symmetric positive definite with couplings of both signs.
inline dense random_spd(int n, double fill, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_real_distribution<double> p(0.0, 1.0);
    dense a = zeros(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (p(rng) < fill)
                a[i][j] = a[j][i] = u(rng);
    for (int i = 0; i < n; ++i) {
        double s = 0.5;
        for (int j = 0; j < n; ++j)
            if (j != i)
                s += std::fabs(a[i][j]);
        a[i][i] = s;
    }
    return a;
}

}  // namespace amg_test

// Test matrices of the kit's forms with a long-double dense reference.
#pragma once

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

namespace kit_test {

using cplx = std::complex<double>;
using lcplx = std::complex<long double>;

// A random sparse matrix held densely; rows listed in `empty` have no
// off-diagonal entries (and no entries at all in the ns form when their
// diagonal is zero).
struct Sparse {
    int nd = 0;
    std::vector<lcplx> dense;  // row after row
    lcplx at(int i, int j) const { return dense[static_cast<std::size_t>(i) * nd + j]; }

    // ns22 layout
    std::vector<lcplx> ad, alu;
    std::vector<int> lnd22, lnt22;
    // ns layout, diagonal among the entries in a shuffled order
    std::vector<lcplx> a;
    std::vector<int> lnd, lnt;
};

inline Sparse make_sparse(int nd, unsigned seed, bool complex_values)
{
    std::mt19937 rng(seed);
    // Values are floats so that every precision sees the same numbers.
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Sparse m;
    m.nd = nd;
    m.dense.assign(static_cast<std::size_t>(nd) * nd, 0.0L);
    auto value = [&] {
        return lcplx(u(rng), complex_values ? u(rng) : 0.0f);
    };
    for (int i = 0; i < nd; ++i) {
        const bool empty = i % 5 == 2;  // every fifth row: diagonal only, or nothing
        lcplx d = (i % 10 == 7) ? lcplx(0.0L) : value() + lcplx(4.0L);
        d = lcplx(static_cast<float>(d.real()), static_cast<float>(d.imag()));
        m.dense[static_cast<std::size_t>(i) * nd + i] = d;
        m.ad.push_back(d);
        std::vector<int> cols;
        if (!empty)
            for (int j = 0; j < nd; ++j)
                if (j != i && (rng() % 4 == 0 || j == i + 1 || j + 1 == i))
                    cols.push_back(j);
        std::shuffle(cols.begin(), cols.end(), rng);
        m.lnd22.push_back(static_cast<int>(cols.size()));
        std::vector<std::pair<int, lcplx>> row;
        if (d != lcplx(0.0L))
            row.emplace_back(i, d);
        for (int j : cols) {
            lcplx v = value();
            m.dense[static_cast<std::size_t>(i) * nd + j] = v;
            m.alu.push_back(v);
            m.lnt22.push_back(j + 1);
            row.emplace_back(j, v);
        }
        std::shuffle(row.begin(), row.end(), rng);
        m.lnd.push_back(static_cast<int>(row.size()));
        for (auto& [j, v] : row) {
            m.a.push_back(v);
            m.lnt.push_back(j + 1);
        }
    }
    return m;
}

inline std::vector<lcplx> random_vector(int n, unsigned seed, bool complex_values)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<lcplx> v(static_cast<std::size_t>(n));
    for (auto& x : v)
        x = lcplx(u(rng), complex_values ? u(rng) : 0.0f);
    return v;
}

inline lcplx row_times(const Sparse& m, int i, const std::vector<lcplx>& x)
{
    lcplx s = 0.0L;
    for (int j = 0; j < m.nd; ++j)
        s += m.at(i, j) * x[static_cast<std::size_t>(j)];
    return s;
}

// Conversions of the reference values to a kit precision.
template <class T>
T to(lcplx v)
{
    if constexpr (std::is_same_v<T, cplx>)
        return cplx(static_cast<double>(v.real()), static_cast<double>(v.imag()));
    else
        return static_cast<T>(v.real());
}

template <class T>
std::vector<T> to_vec(const std::vector<lcplx>& v)
{
    std::vector<T> out;
    for (auto x : v)
        out.push_back(to<T>(x));
    return out;
}

template <class T>
lcplx from(T v)
{
    if constexpr (std::is_same_v<T, cplx>)
        return lcplx(v.real(), v.imag());
    else
        return lcplx(static_cast<long double>(v), 0.0L);
}

} // namespace kit_test

// Seven-point grid fixtures with a long-double reference product.
#pragma once

#include <random>
#include <vector>

namespace kit_test {

struct Grid {
    int mdi, mdj, mdk, ni, nj, nk;
    std::vector<float> c[7];  // AC, AW, AE, AS, AN, AB, AT
    std::vector<float> x;     // form-1 layout
    std::vector<float> xb;    // bordered layout, the border as given
    std::size_t at(int i, int j, int k) const
    {
        return static_cast<std::size_t>(i - 1) +
               static_cast<std::size_t>(mdi) * (static_cast<std::size_t>(j - 1) +
                                                static_cast<std::size_t>(mdj) * (k - 1));
    }
    std::size_t bat(int i, int j, int k) const
    {
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(mdi + 2) *
                   (static_cast<std::size_t>(j) + static_cast<std::size_t>(mdj + 2) * k);
    }
    std::size_t cells() const { return static_cast<std::size_t>(mdi) * mdj * mdk; }
    // x at (i, j, k) as the bordered layout holds it (border included).
    long double xv(int i, int j, int k) const { return xb[bat(i, j, k)]; }
};

// Values are floats so that every precision sees the same numbers; the
// border of xb is zero unless `border` is set.
inline Grid make_grid(int mdi, int mdj, int mdk, int ni, int nj, int nk, unsigned seed,
                      bool border)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Grid g{mdi, mdj, mdk, ni, nj, nk, {}, {}, {}};
    for (auto& c : g.c) {
        c.resize(g.cells());
        for (auto& v : c)
            v = u(rng);
    }
    for (auto& v : g.c[0])
        v += 7.0f;
    g.x.resize(g.cells());
    for (auto& v : g.x)
        v = u(rng);
    g.xb.assign(static_cast<std::size_t>(mdi + 2) * (mdj + 2) * (mdk + 2), 0.0f);
    for (int k = 0; k <= mdk + 1; ++k)
        for (int j = 0; j <= mdj + 1; ++j)
            for (int i = 0; i <= mdi + 1; ++i) {
                const bool inside = i >= 1 && i <= mdi && j >= 1 && j <= mdj && k >= 1 && k <= mdk;
                if (inside)
                    g.xb[g.bat(i, j, k)] = g.x[g.at(i, j, k)];
                else if (border)
                    g.xb[g.bat(i, j, k)] = u(rng);
            }
    // Form 1 sees nothing beyond the active box: points of the array past it
    // are read only by form 2.
    return g;
}

// Row (i, j, k) of A x; form 1 drops the neighbours outside the active box,
// form 2 reads them from the bordered array.
inline long double grid_row(const Grid& g, int i, int j, int k, bool form2)
{
    const std::size_t p = g.at(i, j, k);
    auto nb = [&](int a, int b, int c) -> long double {
        const bool in = a >= 1 && a <= g.ni && b >= 1 && b <= g.nj && c >= 1 && c <= g.nk;
        if (!form2 && !in)
            return 0.0L;
        return g.xv(a, b, c);
    };
    return g.c[0][p] * g.xv(i, j, k) + g.c[1][p] * nb(i - 1, j, k) +
           g.c[2][p] * nb(i + 1, j, k) + g.c[3][p] * nb(i, j - 1, k) +
           g.c[4][p] * nb(i, j + 1, k) + g.c[5][p] * nb(i, j, k - 1) +
           g.c[6][p] * nb(i, j, k + 1);
}

} // namespace kit_test

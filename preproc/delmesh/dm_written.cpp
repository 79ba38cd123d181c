// The mesh as its text holds it: coordinates of seven digits. Nodes near
// one another far from the origin can round to one place, and the sliver of
// three points of a finely divided arc to one line; a triangle written with
// no area (or turned over), or two nodes written at one place, breaks every
// solver downstream, so the run stops before the mesh is written.
#include "dm_mesh.hpp"
#include "dm_places.hpp"

#include "mt_fields.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The powers of ten a double holds exactly.
constexpr double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double times_pow10(double v, int k)
{
    return k >= 0 ? v * pow10[k] : v / pow10[-k];
}

double written_slow(double v)
{
    return std::strtod(mt_real_field(v).c_str(), nullptr);
}

} // namespace

// The seven digits d.dddddd of |v| with exponent e are the integer D =
// |v| 10^(6 - e) rounded, 10^6 <= D < 10^7, and the text reads back as D
// 10^(e - 6). Both products are one rounding of exact operands while the
// powers stay within 10^22, so the first is D within a billionth and the
// second is the double strtod gives; a product that lies that near a half
// (where the rounding of the digits could go either way) takes the text.
double dm_written(double v)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-15 && a < 1e28))
        return a == 0 ? v : written_slow(v);
    // floor(log10 a) is e or e + 1, from the binary exponent.
    const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF) - 1023;
    int e = (e2 * 1233) >> 12;
    double p = times_pow10(a, 6 - e);
    if (p >= 1e7)
        p = times_pow10(a, 6 - ++e);
    if (!(p >= 1e6 && p < 1e7))
        return written_slow(v);
    const double whole = static_cast<double>(static_cast<std::int64_t>(p));
    const double frac = p - whole;
    if (std::fabs(frac - 0.5) < 1e-7)
        return written_slow(v);
    double digits = frac > 0.5 ? whole + 1 : whole;
    if (digits == 1e7) {
        digits = 1e6;
        ++e;
    }
    const double w = times_pow10(digits, e - 6);
    return v < 0 ? -w : w;
}

void dm_check_written(const DmMesh& d)
{
    std::vector<double> x(static_cast<std::size_t>(d.nnode) + 1), y(x.size());
    for (int i = 1; i <= d.nnode; ++i) {
        x[i] = dm_written(d.x[i]);
        y[i] = dm_written(d.y[i]);
    }
    for (int e = 1; e <= d.nelem; ++e) {
        const auto [a, b, c] = d.v[e];
        const double turn = (x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]);
        if (turn > 0)
            continue;
        char second[96], cause[400];
        std::snprintf(second, sizeof second,
                      " ***element %d has no area in the seven digits of the mesh text***", e);
        if (dm_turn(d, a, b, c) > 0)
            std::snprintf(cause, sizeof cause,
                          " ***its nodes %d, %d, %d are written (%.7g, %.7g), (%.7g, %.7g), "
                          "(%.7g, %.7g), on one line in seven digits: move the model nearer the "
                          "origin, or space its boundary points wider***",
                          a, b, c, x[a], y[a], x[b], y[b], x[c], y[c]);
        else
            std::snprintf(cause, sizeof cause,
                          " ***its nodes %d, %d, %d at (%.7g, %.7g), (%.7g, %.7g), (%.7g, %.7g) "
                          "lie on one line: an edge of a loop runs through another point of the "
                          "model***",
                          a, b, c, x[a], y[a], x[b], y[b], x[c], y[c]);
        dm_stop(" ***error in subroutine data***", second, cause);
    }
    // Two nodes at one place join no element of one to the other: the
    // regions there are not joined, whatever else the mesh holds.
    DmCellTable at(static_cast<std::size_t>(d.nnode));
    for (int n = 1; n <= d.nnode; ++n) {
        const std::uint64_t kx = dm_place_key(x[n]), ky = dm_place_key(y[n]);
        const int m = at.find(kx, ky, [&](int k) { return x[k] == x[n] && y[k] == y[n]; });
        if (m < 0) {
            at.add(kx, ky, n);
            continue;
        }
        char second[96], cause[300];
        std::snprintf(second, sizeof second,
                      " ***nodes %d and %d lie at one place in the seven digits of the mesh text***",
                      m, n);
        std::snprintf(cause, sizeof cause,
                      " ***both are written (%.7g, %.7g): no element joins them, so the regions "
                      "that meet there would not be joined***",
                      x[n], y[n]);
        dm_stop(" ***error in subroutine data***", second, cause);
    }
}

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "bh_table_segment.hpp"
#include "log_lines.hpp"

namespace {

constexpr const char* get_error = "      Error. in bh_get_anisocoef.\n";

// Position of href in the interval of the n ascending values v used for
// it: 0 at the interval's start, 1 at its end, clamped to 0..1 outside the
// grid. i: output, the interval's upper index. what names the interval in
// the message ("hx2 < hx1").
double grid_position(int n, const double* v, double href, double eps, const char* what,
                     int noic, int& i, FILE* log)
{
    i = bh_interval(n, href, [v](int k) { return v[k]; });
    double d = v[i] - v[i - 1];
    if (!(d >= eps))
        t_fail(log, "%s             %s, noic = %d \n", get_error, what, noic);
    return (std::min(std::max(href, v[i - 1]), v[i]) - v[i - 1]) / d;
}

} // namespace

// Coefficients cx, cy of set noic at the reference field (hrefx, hrefy):
// bilinear in the grid cell holding the reference, the edge values outside
// the grid.
//   noic: input, set number 1..maxprp of the store
//   cx, cy: output
//   a: input, loaded by bh_rd_anisocoef
// A coefficient that is not a number (a reference or grid value that is
// not one) stops the run.
void bh_get_anisocoef(int noic, double hrefx, double hrefy, double* cx, double* cy,
                      const bh_aniso_store& a, double eps, FILE* log)
{
    *cx = 1.0;
    *cy = 1.0;
    if (noic < 1)
        t_fail(log, "%s             noic <= 0 \n", get_error);
    if (noic > a.maxprp)
        t_fail(log, "%s             noic > maxprp, noic = %d \n", get_error, noic);
    std::size_t set = static_cast<std::size_t>(noic - 1);
    std::size_t room = static_cast<std::size_t>(a.maxtdat);
    int nx = a.nxacoef[set];
    int ny = a.nyacoef[set];
    if (nx < 2)
        t_fail(log, "%s             nx < 2 \n", get_error);

    int i = 0;
    int j = 0;
    double t = grid_position(nx, a.hxacoef.data() + set * room, hrefx, eps, "hx2 < hx1", noic,
                             i, log);
    if (ny < 2)
        t_fail(log, "%s             ny < 2 \n", get_error);
    double u = grid_position(ny, a.hyacoef.data() + set * room, hrefy, eps, "hy2 < hy1", noic,
                             j, log);

    auto blend = [&](const std::vector<double>& grid) {
        const double* g = grid.data() + set * room * room;
        auto at = [&](int ix, int iy) { return g[ix * room + iy]; };
        return (1 - t) * (1 - u) * at(i - 1, j - 1) + t * (1 - u) * at(i, j - 1) +
               (1 - t) * u * at(i - 1, j) + t * u * at(i, j);
    };
    *cx = blend(a.cxacoef);
    *cy = blend(a.cyacoef);
    if (std::isnan(*cx) || std::isnan(*cy)) {
        std::fprintf(log, "%s", get_error);
        std::fprintf(log, "             coefficient is not a number, noic = %d \n", noic);
        std::fprintf(log, "             hrefx = %le \n", hrefx);
        t_fail(log, "             hrefy = %le \n", hrefy);
    }
}

#include <cstdint>

#include "bh_tables.hpp"
#include "checked_size.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* aniso_file = "bh-anisocoef-data.tmp";

// nx or ny of set noic, within 1..maxtdat (the room of one grid line).
std::int32_t rd_division(FILE* fp, const char* name, int maxtdat, int noic, FILE* log)
{
    std::int32_t n = 0;
    if (!t_read_i32(fp, n))
        t_fail(log, "      Error. in %s(r2-%s).\n", aniso_file, name);
    if (n < 1 || n > maxtdat)
        t_fail(log,
               "      Error. in %s(r2-%s).\n"
               "             no. of division(%s) over the limit.\n"
               "             coefficient no.(noic) === %d \n",
               aniso_file, name, name, noic);
    return n;
}

} // namespace

// Sizes the grids of maxprp sets: hxacoef, hyacoef with maxtdat values,
// cxacoef, cyacoef with maxtdat x maxtdat values, nxacoef, nyacoef; all
// zero. A product beyond 64 bits fails like memory running out.
void bh_alloc_anisocoef(bh_aniso_store& a, int maxprp, int maxtdat, FILE* log)
{
    a.maxprp = maxprp;
    a.maxtdat = maxtdat;
    std::int64_t line = -1;
    std::int64_t grid = -1;
    if (!t_size_mul(maxprp, maxtdat, line) || !t_size_mul(line, maxtdat, grid))
        grid = -1;
    t_alloc_or_fail(a.hxacoef, line, "hxacoef", log);
    t_alloc_or_fail(a.hyacoef, line, "hyacoef", log);
    t_alloc_or_fail(a.cxacoef, grid, "cxacoef", log);
    t_alloc_or_fail(a.cyacoef, grid, "cyacoef", log);
    t_alloc_or_fail(a.nxacoef, maxprp, "nxacoef", log);
    t_alloc_or_fail(a.nyacoef, maxprp, "nyacoef", log);
}

// Loads the sets of "bh-anisocoef-data.tmp" (noic, nx, ny, hx, hy, then the
// (cx, cy) pairs with hx running fastest) up to the closing noic 0, at most
// maxprp numbers read. A set read again replaces the earlier grid. The hx
// and hy values are taken as they are; bh_get_anisocoef checks the
// intervals it uses.
//   a: input/output, sized by bh_alloc_anisocoef
void bh_rd_anisocoef(bh_aniso_store& a, FILE* fp, FILE* log)
{
    std::fprintf(log, "        === in func. bh_rd_anisocoef ===\n");
    const std::size_t room = static_cast<std::size_t>(a.maxtdat);
    for (int n = 0; n < a.maxprp; ++n) {
        std::int32_t noic = 0;
        if (!t_read_i32(fp, noic))
            t_fail_struct_io(log, aniso_file, "r1");
        if (noic < 0 || noic > a.maxprp)
            t_fail(log,
                   "      Error. in %s(r1).\n"
                   "             coefficient no.(noic) over the limit.\n",
                   aniso_file);
        if (noic == 0)
            return;

        std::int32_t nx = rd_division(fp, "nx", a.maxtdat, noic, log);
        std::int32_t ny = rd_division(fp, "ny", a.maxtdat, noic, log);
        std::size_t set = static_cast<std::size_t>(noic - 1);
        double* hx = a.hxacoef.data() + set * room;
        double* hy = a.hyacoef.data() + set * room;
        if (!t_read_array(fp, hx, static_cast<std::size_t>(nx)))
            t_fail_struct_io(log, aniso_file, "r3-hx");
        if (!t_read_array(fp, hy, static_cast<std::size_t>(ny)))
            t_fail_struct_io(log, aniso_file, "r3-hy");
        t_check_finite_values(hx, static_cast<std::size_t>(nx), aniso_file, "r3-hx", log);
        t_check_finite_values(hy, static_cast<std::size_t>(ny), aniso_file, "r3-hy", log);
        double* cx = a.cxacoef.data() + set * room * room;
        double* cy = a.cyacoef.data() + set * room * room;
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix) {
                double pair[2];
                if (!t_read_array(fp, pair, 2))
                    t_fail_struct_io(log, aniso_file, "r4-cx,cy");
                t_check_finite_values(pair, 2, aniso_file, "r4-cx,cy", log);
                cx[ix * room + iy] = pair[0];
                cy[ix * room + iy] = pair[1];
            }
        a.nxacoef[set] = nx;
        a.nyacoef[set] = ny;
    }
    t_fail_no_end_data(log, aniso_file, "noic", "maxprp");
}

// B-H tables and anisotropy-coefficient grids of the nonlinear materials:
// the conversion of "bh-table-data.txt", the loading of its struct file,
// the per-element hysteresis tables and the lookups the material update
// makes at an element's field intensity.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

// One table point: H in A/m, B in T, mu in H/m (24 bytes, as in the files).
struct bh_point {
    double h = 0.0;
    double b = 0.0;
    double mu = 0.0;
};
static_assert(sizeof(bh_point) == 24);

// The tables of "bh-table-data.tmp" in memory, indexed by table number - 1.
// Point lists hold maxtdat points per table: table k's points start at
// k * maxtdat. The caller sizes the vectors (bh_alloc_table_points first, then the
// switches and counts).
struct bh_table_store {
    int maxprp = 0;
    int maxtdat = 0;
    std::vector<bh_point> table, tabley, tablez;
    std::vector<std::int32_t> iswrtab, isoitab, lnoitab, noictab, iswhtab;
    std::vector<std::int32_t> notable, notabley, notablez;
};

// The hysteresis tables of the element in hand (x, y, z), maxtdat points each.
struct bh_tableh {
    std::int32_t notd[3] = {0, 0, 0};
    std::vector<bh_point> pts[3];
};

// Anisotropy-coefficient grids, indexed by set number - 1: hx, hy with
// maxtdat values per set, cx, cy with maxtdat x maxtdat values per set
// indexed [ix][iy] (set k's grid starts at k * maxtdat * maxtdat, entry
// ix * maxtdat + iy).
struct bh_aniso_store {
    int maxprp = 0;
    int maxtdat = 0;
    std::vector<double> hxacoef, hyacoef, cxacoef, cyacoef;
    std::vector<std::int32_t> nxacoef, nyacoef;
};

// A table header line (4 or 8 values; the closing one, table number 0,
// too) as read: with 4 values isoi, lnoi, noic and iswh are 0. The
// hysteresis tables of the time-stepping driver share the form.
struct bh_table_head {
    int notbl = 0;
    int type = 0;
    int iswr = 0;
    int unit = 0;
    int isoi = 0;
    int lnoi = 0;
    int noic = 0;
    int iswh = 0;
};
bh_table_head bh_rd_table_head(FILE* txt, int maxprp, FILE* log);

// Unit switch 1: oersted in A/m with the suite's pi (1000 / (4 x
// 3.1415926)), gauss in T.
inline constexpr double bh_oersted = 79.57747290339302;
inline constexpr double bh_gauss = 0.0001;

// An unsigned table (iswr 0) gives |B| from |H|, so its first point is
// H = 0, B = 0 (as typed, in the table's units); any other ends the run,
// naming the table, its block and the line p holds.
struct t_param_line;
void bh_check_first_point(const bh_table_head& h, int dir, double hh, double bb,
                          const t_param_line& p, FILE* log);

// A point block's error: its first line, the reason (may be empty), the
// table and direction numbers and, when data is 1 or more, the point number.
[[noreturn]] void bh_fail_table_block(FILE* log, const char* first, const char* what, int notbl,
                                      int dir, int data = 0);

// "bh-table-data.txt" (txt) to "bh-table-data.tmp" (tmp): unit conversion,
// ordering checks, type-2 slope column. Uses maxprp, maxtdat, eps_zero.
void bh_rd_table_data(cntl c, FILE* txt, FILE* tmp, FILE* log);

// Slope column of one point block: slopes[0..notd-1] (output) from pts
// (input, notd points); eps is the zero tolerance.
void hs_set_dbdh_hys(int notd, const bh_point* pts, double* slopes, double eps, FILE* log);

// Lookup of table notbl (for messages) at H = hh on one direction's points
// (notd points): bb, amu and b0 with B = amu H + b0 through (hh, bb).
void bh_table_refer(int notbl, double hh, double* bb, double* amu, double* b0,
                    int notd, const bh_point* pts, double eps, FILE* log);

// Reads the record of element noe from "bh-tableh-data.tmp" (fp) into th;
// isoi is the switch of the element's table (1: three directions).
void bh_rd_tableh_data(int noe, int isoi, bh_tableh& th, int maxtdat, FILE* fp, FILE* log);

// Lookup of the element's hysteresis table of direction id (0..2) at H = hh.
void bh_tableh_refer(int id, double hh, double* bb, double* amu, double* b0,
                     const bh_tableh& th, double eps, FILE* log);

// Sizes the table store for maxprp tables of maxtdat points, in the order
// and with the names of the "Can't allocate" messages (table, tabley,
// tablez, then the switch arrays iswrtab .. iswhtab, then notable ..
// notablez). The caller allocates its own arrays in between as it needs.
void bh_alloc_table_points(bh_table_store& s, int maxprp, int maxtdat, FILE* log);
void bh_alloc_table_switches(bh_table_store& s, FILE* log);
void bh_alloc_table_counts(bh_table_store& s, FILE* log);

// Loads "bh-table-data.tmp" (fp) into s; iswflac / iswflth say whether the
// anisotropy and hysteresis inputs are present.
void bh_ld_table_data(bh_table_store& s, int iswflac, int iswflth, FILE* fp, FILE* log);

// Sizes the grids (hxacoef, hyacoef, cxacoef, cyacoef, nxacoef, nyacoef in
// that order) and loads "bh-anisocoef-data.tmp" (fp).
void bh_alloc_anisocoef(bh_aniso_store& a, int maxprp, int maxtdat, FILE* log);
void bh_rd_anisocoef(bh_aniso_store& a, FILE* fp, FILE* log);

// Bilinear coefficients cx, cy of set noic at the reference field
// (hrefx, hrefy), clamped to the grid.
void bh_get_anisocoef(int noic, double hrefx, double hrefy, double* cx, double* cy,
                      const bh_aniso_store& a, double eps, FILE* log);

// Sizes th for maxtdat points per direction ("Can't allocate (tableh)").
void bh_alloc_tableh(bh_tableh& th, int maxtdat, FILE* log);

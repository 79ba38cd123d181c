// Anisotropy-coefficient grids: loading "bh-anisocoef-data.tmp" and the
// bilinear coefficients at a reference field.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bh_table_fixture.hpp"

using namespace bh_test;

namespace {

const std::string aniso_file = "bh-anisocoef-data.tmp";
const std::string opening = "        === in func. bh_rd_anisocoef ===\n";
const std::string e = "      Error. in bh-anisocoef-data.tmp";
const std::string get_error = "      Error. in bh_get_anisocoef.\n";

struct Set {
    int noic;
    std::vector<double> hx, hy;
    // c[iy][ix] = {cx, cy}, in the file's order (hx running fastest).
    std::vector<std::vector<std::pair<double, double>>> c;
};

std::string set_bytes(const Set& s)
{
    Bytes b;
    b.i32(s.noic).i32(static_cast<int>(s.hx.size())).i32(static_cast<int>(s.hy.size()));
    for (double v : s.hx)
        b.f64(v);
    for (double v : s.hy)
        b.f64(v);
    for (const auto& row : s.c)
        for (auto [cx, cy] : row)
            b.f64(cx).f64(cy);
    return b.s;
}

// 3 hx x 2 hy values; cy = 0.1 (ix + 1) + 0.01 (iy + 1), affine in the grid
// indexes, so a blend shows where each pair landed.
const Set grid = {2,
                  {0, 10, 30},
                  {0, 100},
                  {{{1.0, 0.11}, {0.8, 0.21}, {0.5, 0.31}},
                   {{0.9, 0.12}, {0.6, 0.22}, {0.2, 0.32}}}};

struct Ref {
    double hx, hy;
};

// Loads `bytes` (maxprp 3, maxtdat 4), then logs "cx cy" for each
// reference looked up in set noic.
Outcome load_and_get(const std::string& bytes, int noic, const std::vector<Ref>& refs,
                     double eps = 1e-60)
{
    WorkFolder wf;
    wf.write(aniso_file, bytes);
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        bh_aniso_store a;
        bh_alloc_anisocoef(a, 3, 4, log);
        FILE* fp = std::fopen(aniso_file.c_str(), "rb");
        bh_rd_anisocoef(a, fp, log);
        std::fclose(fp);
        for (const Ref& r : refs) {
            double cx = 0, cy = 0;
            bh_get_anisocoef(noic, r.hx, r.hy, &cx, &cy, a, eps, log);
            std::fprintf(log, "%.15g %.15g\n", cx, cy);
        }
    });
}

const std::string end = Bytes().i32(0).s;

} // namespace

// Values by hand. (20, 25): cell hx 10..30 (t 0.5), hy 0..100 (u 0.25):
// cx = 0.375 (0.8 + 0.5) + 0.125 (0.6 + 0.2) = 0.5875, cy = 0.25 + 0.0125.
TEST(BhAnisocoef, BilinearBlendAndClamping)
{
    Set first = grid;   // replaced by the second reading of set 2
    first.c[0][0] = {7, 7};
    Outcome o = load_and_get(set_bytes(first) + set_bytes(grid) + end, 2,
                             {{20, 25}, {-5, -10}, {100, 500}, {10, 100}, {5, 100}, {30, 0}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, opening +
                         "0.5875 0.2625\n"   // inside
                         "1 0.11\n"          // below both: the corner (0, 0)
                         "0.2 0.32\n"        // above both: the corner (2, 1)
                         "0.6 0.22\n"        // at a grid point
                         "0.75 0.17\n"       // halfway along hx on the last hy
                         "0.5 0.31\n");      // the last hx on the first hy
}

TEST(BhAnisocoef, ReadErrors)
{
    const std::string s2 = set_bytes(grid);
    const std::string head = Bytes().i32(2).s;
    const std::string coef2 = "             coefficient no.(noic) === 2 \n";
    struct Case {
        const char* what;
        std::string bytes;
        std::string log;
    };
    const Case cases[] = {
        {"empty", "", e + "(r1).\n"},
        {"set beyond maxprp", Bytes().i32(4).s,
         e + "(r1).\n             coefficient no.(noic) over the limit.\n"},
        {"negative set", Bytes().i32(-1).s,
         e + "(r1).\n             coefficient no.(noic) over the limit.\n"},
        {"no nx", head, e + "(r2-nx).\n"},
        {"nx 0", Bytes().i32(2).i32(0).s,
         e + "(r2-nx).\n             no. of division(nx) over the limit.\n" + coef2},
        {"nx above maxtdat", Bytes().i32(2).i32(5).s,
         e + "(r2-nx).\n             no. of division(nx) over the limit.\n" + coef2},
        {"no ny", Bytes().i32(2).i32(3).s, e + "(r2-ny).\n"},
        {"ny above maxtdat", Bytes().i32(2).i32(3).i32(5).s,
         e + "(r2-ny).\n             no. of division(ny) over the limit.\n" + coef2},
        {"hx cut", s2.substr(0, 12 + 16), e + "(r3-hx).\n"},
        {"hy cut", s2.substr(0, 12 + 24 + 8), e + "(r3-hy).\n"},
        {"pairs cut", s2.substr(0, s2.size() - 8), e + "(r4-cx,cy).\n"},
        {"no closing number", s2 + s2 + s2,
         model_test::no_end_data("bh-anisocoef-data.tmp", "noic", "maxprp")},
    };
    for (const Case& k : cases) {
        Outcome o = load_and_get(k.bytes, 2, {});
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, opening + k.log) << k.what;
    }
}

TEST(BhAnisocoef, LookupErrors)
{
    const double not_a_number = std::numeric_limits<double>::quiet_NaN();
    Set one_hx = {1, {5}, {0, 1}, {{{1, 1}}, {{1, 1}}}};
    Set equal_hx = {2, {0, 10, 10}, {0, 100}, grid.c};
    Set one_hy = {3, {0, 10}, {7}, {{{1, 1}, {1, 1}}}};
    Set equal_hy = {3, {0, 10}, {3, 3}, {{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}}};
    Set bad_coef = {2, grid.hx, grid.hy, grid.c};
    bad_coef.c[1][2].first = not_a_number;
    struct Case {
        const char* what;
        std::string bytes;
        int noic;
        Ref ref;
        std::string log;
    };
    const Case cases[] = {
        {"set 0", end, 0, {1, 1}, get_error + "             noic <= 0 \n"},
        {"set beyond the store", end, 4, {1, 1},
         get_error + "             noic > maxprp, noic = 4 \n"},
        {"set never read", end, 3, {1, 1}, get_error + "             nx < 2 \n"},
        {"nx 1 loads, stops at the lookup", set_bytes(one_hx) + end, 1, {1, 1},
         get_error + "             nx < 2 \n"},
        {"equal hx in the interval used", set_bytes(equal_hx) + end, 2, {20, 1},
         get_error + "             hx2 < hx1, noic = 2 \n"},
        {"ny 1", set_bytes(one_hy) + end, 3, {1, 1}, get_error + "             ny < 2 \n"},
        {"equal hy", set_bytes(equal_hy) + end, 3, {1, 1},
         get_error + "             hy2 < hy1, noic = 3 \n"},
        // Clamping cannot turn a reference that is not a number into a
        // grid value; the coefficient would carry it into the tensors.
        {"reference not a number", set_bytes(grid) + end, 2, {not_a_number, 1},
         get_error + "             coefficient is not a number, noic = 2 \n"
                     "             hrefx = nan \n             hrefy = 1.000000e+00 \n"},
        // A grid value that is not a number stops where it is read.
        {"grid value not a number", set_bytes(bad_coef) + end, 2, {40, 200},
         "      Error. in bh-anisocoef-data.tmp(r4-cx,cy).\n"
         "             a value is not a finite number.\n"},
    };
    for (const Case& k : cases) {
        Outcome o = load_and_get(k.bytes, k.noic, {k.ref});
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, opening + k.log) << k.what;
    }
    // Equal hx outside the interval used are no fault.
    Outcome ok = load_and_get(set_bytes(equal_hx) + end, 2, {{5, 0}});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.log, opening + "0.9 0.16\n");
}

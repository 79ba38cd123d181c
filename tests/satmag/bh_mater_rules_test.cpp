// The element law B = mu H + M from a table: isotropic along the field or a
// fixed direction, orthotropic on local axes with signs and anisotropy
// blending, the harmonic secant, and the convergence measure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bh_convergence.hpp"
#include "bh_mater_rules.hpp"

namespace {

constexpr double mu0 = 1.25663704e-6;
constexpr int maxtdat = 8;

// A store with one table whose x, y and z lists are given.
bh_table_store one_table(int iswr, int isoi, const std::vector<bh_point>& x,
                         const std::vector<bh_point>& y = {}, const std::vector<bh_point>& z = {})
{
    bh_table_store s;
    s.maxprp = 1;
    s.maxtdat = maxtdat;
    s.table.resize(maxtdat);
    s.tabley.resize(maxtdat);
    s.tablez.resize(maxtdat);
    std::copy(x.begin(), x.end(), s.table.begin());
    std::copy(y.begin(), y.end(), s.tabley.begin());
    std::copy(z.begin(), z.end(), s.tablez.begin());
    s.notable = {static_cast<std::int32_t>(x.size())};
    s.notabley = {static_cast<std::int32_t>(y.size())};
    s.notablez = {static_cast<std::int32_t>(z.size())};
    s.iswrtab = {iswr};
    s.isoitab = {isoi};
    s.lnoitab = {0};
    s.noictab = {0};
    s.iswhtab = {0};
    return s;
}

bh_elem_state state(int iter, double hx, double hy, double hz = 0.0)
{
    bh_elem_state e;
    e.iter = iter;
    e.noe = 7;
    e.notbl = 1;
    e.h[0] = hx;
    e.h[1] = hy;
    e.h[2] = hz;
    return e;
}

// mu H + M.
std::vector<double> law_b(const bh_elem_law& l, const double* h)
{
    std::vector<double> b(3);
    for (int i = 0; i < 3; ++i)
        b[i] = l.mu[i][0] * h[0] + l.mu[i][1] * h[1] + l.mu[i][2] * h[2] + l.m[i];
    return b;
}

const std::vector<bh_point> curve = {
    {0.0, 0.0, 0.005}, {100.0, 0.5, 0.005}, {400.0, 1.1, 0.001}, {1000.0, 1.4, 0.0004}};
const t_lcs global{};
const double no_dir[3] = {0.0, 0.0, 0.0};

} // namespace

TEST(BhMaterRules, IsotropicAlongTheField)
{
    bh_table_store s = one_table(0, 0, curve);
    bh_tableh th;
    // Initial material: mu(0) I and no offset.
    bh_elem_law l0 = bh_isotropic_law(state(-1, 0, 0), s, th, no_dir, global, {}, nullptr);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(l0.mu[i][j], i == j ? 0.005 : 0.0);
    EXPECT_EQ(l0.m[0], 0.0);

    // |H| = 250 on the segment 100..400: B = 0.5 + 150 * 0.6 / 300 = 0.8,
    // along H; the slope is interpolated, the offset makes up the rest.
    bh_elem_state e = state(0, 150.0, -200.0);
    bh_elem_law l = bh_isotropic_law(e, s, th, no_dir, global, {}, nullptr);
    const std::vector<double> b = law_b(l, e.h);
    EXPECT_NEAR(b[0], 0.8 * 0.6, 1e-14);
    EXPECT_NEAR(b[1], -0.8 * 0.8, 1e-14);
    EXPECT_NEAR(l.mu[0][0], 0.003, 1e-15);
    EXPECT_EQ(l.mu[0][1], 0.0);
    EXPECT_NEAR(l.m[0], (0.8 - 0.003 * 250.0) * 0.6, 1e-14);
}

TEST(BhMaterRules, SignedTableAlongAFixedDirection)
{
    // B(0) = 0.2: the initial material keeps it as offset along u, free
    // space across u.
    bh_table_store s =
        one_table(1, 0, {{-100.0, -0.5, 0.004}, {0.0, 0.2, 0.006}, {100.0, 0.9, 0.008}});
    bh_tableh th;
    const double u[3] = {0.6, 0.8, 0.0};
    bh_elem_law l = bh_isotropic_law(state(-1, 0, 0), s, th, u, global, {}, nullptr);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(l.mu[i][j], (i == j ? mu0 : 0.0) + (0.006 - mu0) * u[i] * u[j], 1e-18);
        EXPECT_NEAR(l.m[i], 0.2 * u[i], 1e-15);
    }
    // Later the signed component along u is looked up: -50 gives -0.15.
    bh_elem_state e = state(0, -30.0, -40.0);
    const std::vector<double> b = law_b(bh_isotropic_law(e, s, th, u, global, {}, nullptr), e.h);
    EXPECT_NEAR(b[0], -0.15 * 0.6, 1e-14);
    EXPECT_NEAR(b[1], -0.15 * 0.8, 1e-14);
}

TEST(BhMaterRules, HarmonicSecantHasNoOffset)
{
    bh_table_store s = one_table(0, 0, curve);
    bh_tableh th;
    bh_elem_state e = state(2, 0.0, 250.0);
    e.harmonic = 1;
    bh_elem_law l = bh_isotropic_law(e, s, th, no_dir, global, {}, nullptr);
    EXPECT_NEAR(l.mu[1][1], 0.8 / 250.0, 1e-16);
    EXPECT_NEAR(l.mu[0][0], 0.8 / 250.0, 1e-16);
    EXPECT_EQ(l.m[1], 0.0);
}

TEST(BhMaterRules, OrthotropicUsesMagnitudesAndSigns)
{
    const std::vector<bh_point> lin = {{0.0, 0.0, 0.002}, {1000.0, 2.0, 0.002}};
    bh_table_store s = one_table(0, 1, curve, lin, lin);
    bh_tableh th;
    bh_aniso_store a;
    bh_elem_state e = state(0, -250.0, 100.0);
    bh_elem_law l = bh_orthotropic_law(e, s, th, a, global, {}, nullptr);
    const std::vector<double> b = law_b(l, e.h);
    EXPECT_NEAR(b[0], -0.8, 1e-14);   // the x table at |Hx|, the sign of Hx
    EXPECT_NEAR(b[1], 0.2, 1e-14);
    EXPECT_EQ(b[2], 0.0);
    EXPECT_NEAR(l.mu[0][0], 0.003, 1e-15);
    EXPECT_NEAR(l.m[0], -(0.8 - 0.003 * 250.0), 1e-14);
    EXPECT_NEAR(l.mu[2][2], 0.002, 1e-15);   // z looked up at 0
}

TEST(BhMaterRules, RotatedLocalAxes)
{
    // Local x along the global diagonal: H along it sees only the x table.
    const std::vector<bh_point> lin = {{0.0, 0.0, 0.002}, {1000.0, 2.0, 0.002}};
    bh_table_store s = one_table(0, 1, curve, lin, lin);
    s.lnoitab = {1};
    bh_tableh th;
    bh_aniso_store a;
    t_lcs lcs{};
    lcs.lno = 1;
    const double c = std::sqrt(0.5);
    const double axes[9] = {c, -c, 0, c, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        lcs.a[i] = axes[i];
    bh_elem_state e = state(0, 250.0 * c, 250.0 * c);
    const std::vector<double> b = law_b(bh_orthotropic_law(e, s, th, a, lcs, {}, nullptr), e.h);
    EXPECT_NEAR(b[0], 0.8 * c, 1e-12);
    EXPECT_NEAR(b[1], 0.8 * c, 1e-12);
}

TEST(BhMaterRules, AnisotropyBlendsTowardFreeSpaceAtTheRecordedReference)
{
    const std::vector<bh_point> lin = {{0.0, 0.0, 0.002}, {1000.0, 2.0, 0.002}};
    bh_table_store s = one_table(0, 1, curve, lin, lin);
    s.noictab = {1};
    bh_tableh th;
    // One set over hx, hy in {0, 1000}: cx = 1 - hx/1000, cy = 0.
    bh_aniso_store a;
    a.maxprp = 1;
    a.maxtdat = 2;
    a.nxacoef = {2};
    a.nyacoef = {2};
    a.hxacoef = {0.0, 1000.0};
    a.hyacoef = {0.0, 1000.0};
    a.cxacoef = {1.0, 1.0, 0.0, 0.0};   // [ix][iy]
    a.cyacoef = {0.0, 0.0, 0.0, 0.0};

    FILE* org = std::tmpfile();
    FILE* tmp = std::tmpfile();
    const std::int32_t noe = 7;
    const double ref[2] = {500.0, -20.0};
    std::fwrite(&noe, 4, 1, org);
    std::fwrite(ref, 8, 2, org);
    std::rewind(org);
    bh_side_files f;
    f.href_org = org;
    f.href_tmp = tmp;

    // The current field (250, 100) is below the recorded x reference.
    bh_elem_state e = state(0, 250.0, 100.0);
    bh_elem_law l = bh_orthotropic_law(e, s, th, a, global, f, nullptr);
    EXPECT_NEAR(l.mu[0][0], 0.5 * mu0 + 0.5 * 0.003, 1e-15);
    EXPECT_NEAR(l.m[0], 0.5 * (0.8 - 0.003 * 250.0), 1e-14);
    EXPECT_NEAR(l.mu[1][1], mu0, 1e-18);
    EXPECT_EQ(l.m[1], 0.0);
    EXPECT_NEAR(l.mu[2][2], 0.002, 1e-15);   // z is never blended

    std::rewind(tmp);
    std::int32_t n = 0;
    double back[2] = {0, 0};
    ASSERT_EQ(std::fread(&n, 4, 1, tmp), 1u);
    ASSERT_EQ(std::fread(back, 8, 2, tmp), 2u);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(back[0], 500.0);
    EXPECT_EQ(back[1], 100.0);   // the larger magnitude wins
    std::fclose(org);
    std::fclose(tmp);
}

namespace {

// The law B = 0.001 H of the measure tests.
const double mu[3][3] = {{0.001, 0, 0}, {0, 0.001, 0}, {0, 0, 0.001}};
const double m[3] = {0, 0, 0};

} // namespace

TEST(BhConvergence, LargestElementAndAverage)
{
    bh_convergence cv;
    const double h[3] = {100.0, 0.0, 0.0};
    const double exact[3] = {0.1, 0.0, 0.0};
    const double off[3] = {0.12, 0.0, 0.0};
    bh_conv_add(cv, 1, exact, h, mu, m, 1e-60);
    bh_conv_add(cv, 2, off, h, mu, m, 1e-60);
    bh_conv_add(cv, 3, off, h, mu, m, 1e-60);   // a tie: the first keeps it
    EXPECT_NEAR(bh_conv_measure(cv, 0, 1e-60), 0.02 / 0.12, 1e-14);
    EXPECT_NEAR(bh_conv_measure(cv, 1, 1e-60), 0.04 / 0.34, 1e-14);
    EXPECT_EQ(cv.max_noe, 2);

    bh_convergence zero;
    const double none[3] = {0, 0, 0};
    bh_conv_add(zero, 4, none, none, mu, m, 1e-60);
    EXPECT_EQ(bh_conv_measure(zero, 0, 1e-60), 0.0);
    EXPECT_EQ(bh_conv_measure(zero, 1, 1e-60), 0.0);
    EXPECT_EQ(zero.max_noe, 0);
}

TEST(BhConvergence, LinesOfEachDimension)
{
    bh_convergence cv;
    const double h[3] = {100.0, 200.0, 300.0};
    const double b[3] = {0.2, 0.1, 0.5};
    bh_conv_add(cv, 6, b, h, mu, m, 1e-60);   // dB = (0.1, -0.1, 0.2)
    const std::string head = "      === convergence iter no. === 3 \n";
    struct Case {
        int isw_dim;
        const char* lines;
    };
    const Case cases[] = {
        {0, "          dbx, dby === 1.000000e-01 -1.000000e-01 \n"
            "          bbx, bby === 2.000000e-01 1.000000e-01 \n"},
        {1, "          dbr, dbz === 1.000000e-01 -1.000000e-01 \n"
            "          bbr, bbz === 2.000000e-01 1.000000e-01 \n"},
        {2, "          dbx, dby, dbz === 1.000000e-01 -1.000000e-01 2.000000e-01 \n"
            "          bbx, bby, bbz === 2.000000e-01 1.000000e-01 5.000000e-01 \n"},
    };
    // |dB| / |B| = sqrt(0.06 / 0.3); one element, so the average is the same.
    char eps[64];
    std::snprintf(eps, sizeof eps, "%le", std::sqrt(0.06 / 0.3));
    for (const Case& t : cases) {
        SCOPED_TRACE(t.isw_dim);
        FILE* fp = std::tmpfile();
        ASSERT_NE(fp, nullptr);
        bh_conv_log(cv, 2, t.isw_dim, 1e-60, fp);
        std::string text(static_cast<std::size_t>(std::ftell(fp)), '\0');
        std::rewind(fp);
        ASSERT_EQ(std::fread(text.data(), 1, text.size(), fp), text.size());
        std::fclose(fp);
        EXPECT_EQ(text, head + "          eps max       === " + eps + " \n" +
                            "          eps average   === " + eps + " \n" +
                            "          elem no.      === 6  \n" + t.lines);
    }
}

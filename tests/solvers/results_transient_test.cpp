// Results of the transient analysis: the electric field from the change of
// the potential over the step, in real arithmetic.
#include <gtest/gtest.h>

#include <functional>

#include "assembly_records.hpp"
#include "calc_resl.hpp"
#include "resl_records.hpp"
#include "results_fixture.hpp"

using namespace resl_test;

namespace {

constexpr double nu0 = 795774.7290339301;

// A = 1 + x + 0.5 y on the rectangle (0,0)-(2,0)-(2,4)-(0,4): node 1 fixed,
// node 4 dependent (fai0 1, acoef 2), node 5 unused. Nodal A: 1, 3, 5, 3;
// B = (0.5, -1); the centre value is 3 and the area 8.
std::vector<at_node> rect_nodes()
{
    return {node_rec<at_node>(1, 0, 0, -1, 1.0), node_rec<at_node>(2, 2, 0, 1, 0.0),
            node_rec<at_node>(3, 2, 4, 2, 0.0), node_rec<at_node>(4, 0, 4, 3, 1.0, 2.0),
            node_rec<at_node>(5, 9, 9, 0, 7.0)};
}

// Previous step 0, 1, 1, 2 at nodes 1..4: sum N (A - Ap) = 2 at the centre.
std::string npresl_file()
{
    std::vector<t_npresl> r;
    const double ap[4] = {0.0, 1.0, 1.0, 2.0};
    for (int k = 0; k < 4; ++k)
        r.push_back({k + 1, 0, ap[k]});
    return list_file(r);
}

// Element 7: the rectangle, nu = diag(2, 4, nu0), nu.M = (0.5, -1, 0),
// sigma 2. Element 8: the triangle 1-2-4, nu = diag(1, 1, nu0), sigma 0.
at_felm rect_elem(int nop = 2)
{
    at_felm f = felm_rec<at_felm>(7, 204, nop, {1, 2, 3, 4});
    f.nu[0][0] = 2.0;
    f.nu[1][1] = 4.0;
    f.nu[2][2] = nu0;
    f.numag[0] = 0.5;
    f.numag[1] = -1.0;
    f.sigma = 2.0;
    return f;
}

at_felm tria_elem()
{
    at_felm f = felm_rec<at_felm>(8, 203, 3, {1, 2, 4});
    f.nu[0][0] = f.nu[1][1] = 1.0;
    f.nu[2][2] = nu0;
    return f;
}

void write_model(const WorkFolder& w, const std::vector<at_felm>& elems)
{
    w.write("at-node-struct.tmp", list_file(rect_nodes()));
    w.write("t-femr-solution.tmp", solution_file(std::vector<double>{3.0, 5.0, 1.0}));
    w.write("at-felm-struct.tmp", list_file(elems));
    w.write("at-npresl-struct.tmp", npresl_file());
}

cntl step_cntl(int iswtrans = 1, double delta_t = 0.5)
{
    cntl c = small_cntl();
    c.iswtrans = iswtrans;
    c.delta_t = delta_t;
    return c;
}

Outcome run_node(const WorkFolder& w, const cntl& c)
{
    return run_node_step(w, eat_calc_node_resl, c, transient_files);
}

Outcome run_felm(const WorkFolder& w, const cntl& c, int nvolte = 0)
{
    return run_eddy_step(w, eat_calc_felm_resl, c, transient_files,
                         c.iswtrans == 1 ? "at-npresl-struct.tmp" : "", nvolte);
}

at_eresl eresl_of(int noe, int type, int nop, const double b[2], const double h[2], double jz,
                  double ez)
{
    return eddy_eresl<at_eresl>(noe, type, nop, b, h, jz, ez);
}

std::string i32(std::int32_t v)
{
    return raw(v);
}

// Property 1 is grad-phi group 1 with circuit unknown 1 (value v).
void write_grad_circuit(const WorkFolder& w, double v)
{
    w.write("t-volt-data1.tmp", i32(3) + i32(1) + i32(-1) + i32(1) + i32(0));
    w.write("t-volt-data2.tmp",
            i32(3) + i32(1) + i32(0) + i32(0) + i32(0) + i32(1) + i32(1) + i32(0) + i32(0));
    w.write("t-voltr-solution.tmp", i32(1) + raw(v));
}

} // namespace

TEST(TransientResults, NodeTableHasFourColumnsAndExactRecords)
{
    WorkFolder w;
    write_model(w, {rect_elem()});
    Outcome o = run_node(w, step_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. eat_calc_node_resl ===\n      ndim = 3 \n");

    const char* line = "  %10d %15.5e %15.5e %15.5e \n";
    const std::string text =
        "\n  SELKA-SUITE  <transolv> May.2006\n\n"
        "   results of the two-dimensional transient eddy-current analysis\n\n\n"
        "    === nodal results ===\n\n"
        "      nog, x, y, Az ... \n" +
        fmt(line, 1, 0.0, 0.0, 1.0) + fmt(line, 2, 2.0, 0.0, 3.0) + fmt(line, 3, 2.0, 4.0, 5.0) +
        fmt(line, 4, 0.0, 4.0, 3.0);
    EXPECT_EQ(w.read("at-node-resl.txt"), text);

    std::string recs;
    const double a[4] = {1.0, 3.0, 5.0, 3.0};
    for (int k = 0; k < 4; ++k)
        recs += i32(k + 1) + i32(0) + raw(a[k]);
    EXPECT_EQ(w.read("at-nresl-struct.tmp"), recs + std::string(16, '\0'));

    cntl c = step_cntl();
    c.isw_dim = 1;
    ASSERT_EQ(run_node(w, c).status, 0);
    EXPECT_TRUE(has(w.read("at-node-resl.txt"), "      nog, r, z, Atheta ... \n"));
}

// Rectangle, delta_t 0.5: Ez = -2 / 0.5 = -4, Jz = sigma Ez = -8;
// H = nu.B - nu.M = (2 * 0.5 - 0.5, 4 * -1 + 1) = (0.5, -3).
TEST(TransientResults, ElementTableAndRecordsAreExact)
{
    WorkFolder w;
    write_model(w, {rect_elem(), tria_elem()});
    Outcome o = run_felm(w, step_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. eat_calc_felm_resl ===\n      ndim = 3 \n");

    const char* l1 = "  %10d %5d %15.5e %15.5e %15.5e \n";
    const char* l2 = "                   %15.5e %15.5e %15.5e \n";
    const std::string text =
        "\n  SELKA-SUITE  <transolv> May.2006\n\n"
        "   results of the two-dimensional transient eddy-current analysis\n\n\n"
        "    === element results ===\n\n"
        "      noe, nop, bx, by, jz / hx, hy, ez / \n" +
        fmt(l1, 7, 2, 0.5, -1.0, -8.0) + fmt(l2, 0.5, -3.0, -4.0) +
        fmt(l1, 8, 3, 0.5, -1.0, 0.0) + fmt(l2, 0.5, -1.0, 0.0);
    EXPECT_EQ(w.read("at-felm-resl.txt"), text);

    const double b[2] = {0.5, -1.0};
    const double h[2] = {0.5, -3.0};
    EXPECT_EQ(w.read("at-eresl-struct.tmp"), raw(eresl_of(7, 204, 2, b, h, -8.0, -4.0)) +
                                                 raw(eresl_of(8, 203, 3, b, b, 0.0, 0.0)) +
                                                 std::string(112, '\0'));

    cntl c = step_cntl();
    c.isw_dim = 1;
    ASSERT_EQ(run_felm(w, c).status, 0);
    EXPECT_TRUE(has(w.read("at-felm-resl.txt"),
                    "      noe, nop, br, bz, jtheta / hr, hz, etheta / \n"));
}

TEST(TransientResults, ElectricFieldFollowsTheStep)
{
    struct Case {
        const char* name;
        int iswtrans;
        double delta_t, eps_zero;
        bool unchanged;   // previous values equal to the present ones
        double ez;
    };
    const Case cases[] = {
        {"previous step read", 1, 0.5, 1e-60, false, -4.0},
        {"no previous step", 0, 0.5, 1e-60, false, -6.0},
        {"potential unchanged", 1, 0.5, 1e-60, true, 0.0},
        {"step equal to eps_zero", 1, 1e-3, 1e-3, false, 0.0},
        {"no step without a previous one", 0, 0.0, 1e-60, false, 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        write_model(w, {rect_elem()});
        if (k.unchanged) {
            std::vector<t_npresl> r;
            const double a[4] = {1.0, 3.0, 5.0, 3.0};
            for (int n = 0; n < 4; ++n)
                r.push_back({n + 1, 0, a[n]});
            w.write("at-npresl-struct.tmp", list_file(r));
        }
        cntl c = step_cntl(k.iswtrans, k.delta_t);
        c.eps_zero = k.eps_zero;
        Outcome o = run_felm(w, c);
        ASSERT_EQ(o.status, 0) << o.log;
        const at_eresl r = rec_at<at_eresl>(w.read("at-eresl-struct.tmp"), 0);
        EXPECT_NEAR(r.e[2], k.ez, 1e-12);
        EXPECT_NEAR(r.j[2], 2.0 * k.ez, 1e-12);
        EXPECT_EQ(r.e[0], 0.0);
        EXPECT_EQ(r.j[1], 0.0);
    }
}

// Rectangle in grad-phi group 1 with V = 1: Ez = -4 - 1 = -5, Jz = -10;
// totals Jz * 8 = -80 and -sigma V 8 = -16.
TEST(TransientResults, GradPhiGroupReportsRealTotals)
{
    WorkFolder w;
    write_model(w, {rect_elem(1)});
    write_grad_circuit(w, 1.0);
    cntl c = step_cntl();
    c.maxvlt = 3;
    Outcome o = run_felm(w, c, 1);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(has(o.log, "        Now, reading t-voltr-solution.tmp(fsolr) ===\n"));
    const at_eresl r = rec_at<at_eresl>(w.read("at-eresl-struct.tmp"), 0);
    EXPECT_EQ(r.e[2], -5.0);
    EXPECT_EQ(r.j[2], -10.0);
    const std::string check = "\n\n    === check print total current for grad-fai condition ===\n\n"
                              "        ngrad, total_curr, total_gfai ...\n" +
                              fmt("        %10d %15.5e %15.5e \n", 1, -80.0, -16.0);
    const std::string text = w.read("at-felm-resl.txt");
    ASSERT_GE(text.size(), check.size());
    EXPECT_EQ(text.substr(text.size() - check.size()), check);
}

TEST(TransientResults, AxisymmetricGradPhiVoltageIsDividedByR)
{
    // A constant, unchanged potential on r 1..3, z 0..2: only the grad-phi
    // term drives the current, Ez = -V / r = -3 / 2 at the centre.
    WorkFolder w;
    std::vector<at_node> nodes;
    const double rz[4][2] = {{1, 0}, {3, 0}, {3, 2}, {1, 2}};
    for (int k = 0; k < 4; ++k)
        nodes.push_back(node_rec<at_node>(k + 1, rz[k][0], rz[k][1], -1, 0.25));
    w.write("at-node-struct.tmp", list_file(nodes));
    w.write("t-femr-solution.tmp", solution_file(std::vector<double>{0.0}));
    at_felm f = felm_rec<at_felm>(1, 204, 1, {1, 2, 3, 4});
    f.nu[0][0] = f.nu[1][1] = f.nu[2][2] = 1.0;
    f.sigma = 4.0;
    w.write("at-felm-struct.tmp", list_file(std::vector<at_felm>{f}));
    write_grad_circuit(w, 3.0);
    cntl c = step_cntl(0, 0.0);
    c.isw_dim = 1;
    c.maxvlt = 3;
    ASSERT_EQ(run_felm(w, c, 1).status, 0);
    const at_eresl r = rec_at<at_eresl>(w.read("at-eresl-struct.tmp"), 0);
    EXPECT_NEAR(r.b[0], 0.0, 1e-12);
    EXPECT_NEAR(r.b[1], 0.25 / 2.0, 1e-12);
    EXPECT_NEAR(r.e[2], -1.5, 1e-12);
    EXPECT_NEAR(r.j[2], -6.0, 1e-12);
    // Area 4 at the centre, no 2 pi r: totals -6 * 4 and -4 * 1.5 * 4.
    EXPECT_TRUE(has(w.read("at-felm-resl.txt"), fmt("        %10d %15.5e %15.5e \n", 1, -24.0, -24.0)));
}

TEST(TransientResults, ErrorsEndTheRunWithTheirLines)
{
    struct Case {
        const char* name;
        std::function<void(const WorkFolder&, cntl&)> setup;
        std::string tail;
    };
    const Case cases[] = {
        {"ndim 0", [](const WorkFolder& w, cntl&) { w.write("t-femr-solution.tmp", i32(0)); },
         "      ndim = 0 \n      Error. unknown no. over the limit, or, 0.\n"
         "             ndim = 0\n"},
        {"step below eps_zero", [](const WorkFolder&, cntl& c) { c.delta_t = 0.0; },
         "      Error. time step(cntl.delta_t) is zero.\n"},
        {"previous node over the limit",
         [](const WorkFolder& w, cntl&) {
             w.write("at-npresl-struct.tmp", list_file(std::vector<t_npresl>{{21, 0, 1.0}}));
         },
         "      Error. node no. over the limit.\n"
         "             in at-npresl-struct.tmp, record 1: nog = 21, outside 0 .. maxnog = 20.\n"},
        {"previous values short",
         [](const WorkFolder& w, cntl&) { w.write("at-npresl-struct.tmp", i32(1)); },
         "      Error. in at-npresl-struct.tmp(r).\n"},
        {"previous values without their end",
         [](const WorkFolder& w, cntl& c) {
             c.maxnog = 5;
             std::string s;
             for (int k = 1; k <= 5; ++k)
                 s += raw(t_npresl{k, 0, 0.0});
             w.write("at-npresl-struct.tmp", s);
             std::vector<at_node> nodes = rect_nodes();
             nodes.pop_back();
             w.write("at-node-struct.tmp", list_file(nodes));
         },
         "      Error. in at-npresl-struct.tmp(r).\n"
         "             There is no end-data(nog=0),\n"
         "             or, maxnog is too small.\n"},
        {"propsg of another element",
         [](const WorkFolder& w, cntl& c) {
             c.iswpropsg = 1;
             at_felm f = rect_elem();
             f.iswpropsg = 1;
             w.write("at-felm-struct.tmp", list_file(std::vector<at_felm>{f}));
             t_propsg r{};
             r.noe = 6;
             w.write("at-propsg-struct.tmp", raw(r));
         },
         "      Error. in at-propsg-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 7, noet = 6 \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        write_model(w, {rect_elem()});
        cntl c = step_cntl();
        k.setup(w, c);
        expect_fatal(run_felm(w, c), k.tail);
    }

    WorkFolder w;
    write_model(w, {rect_elem(1)});
    write_grad_circuit(w, 1.0);
    w.write("t-voltr-solution.tmp", i32(2) + raw(1.0));
    cntl c = step_cntl();
    c.maxvlt = 3;
    expect_fatal(run_felm(w, c, 1), "      Error. in t-voltr-solution.tmp(r:fsolr).\n");

    write_model(w, {rect_elem()});
    w.write("t-femr-solution.tmp", i32(-2));
    expect_fatal(run_node(w, step_cntl()), "      ndim = -2 \n      Error. ndim <= 0.\n");
}

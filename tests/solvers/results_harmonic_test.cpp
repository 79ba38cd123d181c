// Results of the time-harmonic analysis: node potentials, and B, H, E, J at
// the element centres, against hand-computed fields and exact table text.
#include <gtest/gtest.h>

#include <functional>

#include "assembly_records.hpp"
#include "calc_resl.hpp"
#include "resl_records.hpp"
#include "results_fixture.hpp"

using namespace resl_test;

namespace {

// Checks the node and element result steps of the harmonic analysis against fields worked out by
// hand. A test writes node, solution and element files into a folder, runs one step through
// run_node or run_felm, and compares the log, the table text and the binary records. Most tests
// share one linear potential on a rectangle, so its nodes, solution and elements must be changed
// together with the expected numbers. The error tests start from the same good model and spoil one
// input or limit.
constexpr double nu0 = 795774.7290339301;
// Both tables open with banner, notice and two line ends, and the exact tests compare the whole
// file, so each blank counts.
const std::string banner = "\n  SELKA-SUITE  <harmsolv> May.2006\n\n";
const std::string notice = "   results of the two-dimensional time-harmonic eddy-current analysis\n";

// The potential A = (1+1j) + (1+2j) x + (0.5-1j) y on the rectangle
// (0,0)-(2,0)-(2,4)-(0,4): node 1 fixed, nodes 2 and 3 plain unknowns, node 4
// dependent (fai0 1, acoef 2), node 5 used by no element. At the nodes A is
// (1,1), (3,5), (5,1), (3,-3); B = (dA/dy, -dA/dx) = (0.5-1j, -1-2j).
std::vector<as_node> rect_nodes()
{
    // The fourth argument, nufai, is a 1-based place in the solution; -1 takes fai0 as the value
    // and 0 marks a node without a result. The 7+7j of node 5 matches no expected value, so it
    // would show if it reached the table.
    return {node_rec<as_node>(1, 0, 0, -1, cplx(1, 1)),
            node_rec<as_node>(2, 2, 0, 1, cplx(0, 0)),
            node_rec<as_node>(3, 2, 4, 2, cplx(0, 0)),
            node_rec<as_node>(4, 0, 4, 3, cplx(1, 0), 2.0),
            node_rec<as_node>(5, 9, 9, 0, cplx(7, 7))};
}
// The third value is the unknown behind node 4, not its potential: fai0 + acoef * value = 1 + 2 *
// (1, -1.5) = (3, -3). The three values make ndim 3 in the logs.
const std::vector<cplx> rect_solution = {{3, 5}, {5, 1}, {1, -1.5}};

// Element 7: the rectangle, nu = diag(2, 4, nu0), nu.M = (0.5+0.5j, -1, 0),
// sigma 2. Element 8: the triangle 1-2-4, nu = diag(1, 1, nu0), sigma 0.
as_felm rect_elem(double sigma = 2.0)
{
    as_felm f = felm_rec<as_felm>(7, 204, 2, {1, 2, 3, 4});
    f.nu[0][0] = 2.0;
    f.nu[1][1] = 4.0;
    // This entry does not affect the expected numbers: B lies in the plane, so the third component
    // of H stays 0.
    f.nu[2][2] = nu0;
    f.numag[0] = cplx(0.5, 0.5);
    f.numag[1] = cplx(-1.0, 0.0);
    f.sigma = sigma;
    return f;
}

as_felm tria_elem(int noe = 8, int nop = 3)
{
    // The corners (0,0), (2,0), (0,4) run counter-clockwise, as the element step demands. Sigma
    // and nu.M stay 0 from the value-initialised record, so H equals B here.
    as_felm f = felm_rec<as_felm>(noe, 203, nop, {1, 2, 4});
    f.nu[0][0] = f.nu[1][1] = 1.0;
    f.nu[2][2] = nu0;
    return f;
}

// Writes a complete, valid model. Tests that need a bad or different file overwrite it after this
// call, so the order of the two matters.
void write_model(const WorkFolder& w, const std::vector<as_felm>& elems)
{
    w.write("as-node-struct.tmp", list_file(rect_nodes()));
    w.write("t-femc-solution.tmp", solution_file(rect_solution));
    w.write("as-felm-struct.tmp", list_file(elems));
}

cntl harm_cntl(double omega = 3.0)
{
    // The small limits leave room for the model, and eps_zero is 1e-60; the tests lower a limit or
    // set a switch on the returned copy.
    cntl c = small_cntl();
    c.omega = omega;
    return c;
}

Outcome run_node(const WorkFolder& w, const cntl& c)
{
    return run_node_step(w, eas_calc_node_resl, c, harmonic_files);
}

Outcome run_felm(const WorkFolder& w, const cntl& c, int nvolte = 0)
{
    // An empty name becomes a null stream, so the propep file is opened only when its switch is 1.
    // The propsg file follows its own switch inside run_eddy_step, and nvolte above 0 opens the
    // three circuit files.
    return run_eddy_step(w, eas_calc_felm_resl, c, harmonic_files,
                         c.iswpropep == 1 ? "as-propep-struct.tmp" : "", nvolte);
}

std::string elem_lines(int noe, int nop, const cplx r1[3], const cplx r2[3])
{
    // r1 holds Bx, By and Jz, r2 holds Hx, Hy and Ez. Each line prints the three real parts and
    // then the three imaginary parts; the second line has blanks where the first has the element
    // and property numbers.
    return fmt("  %10d %5d %15.5e %15.5e %15.5e   ", noe, nop, r1[0].real(), r1[1].real(),
               r1[2].real()) +
           fmt("%15.5e %15.5e %15.5e \n", r1[0].imag(), r1[1].imag(), r1[2].imag()) +
           "                   " +
           fmt("%15.5e %15.5e %15.5e   ", r2[0].real(), r2[1].real(), r2[2].real()) +
           fmt("%15.5e %15.5e %15.5e \n", r2[0].imag(), r2[1].imag(), r2[2].imag());
}

as_eresl eresl_of(int noe, int type, int nop, const cplx b[2], const cplx h[2], cplx jz,
                  cplx ez)
{
    return eddy_eresl<as_eresl>(noe, type, nop, b, h, jz, ez);
}

// The centre record of the only element of the last run.
as_eresl first_eresl(const WorkFolder& w)
{
    return rec_at<as_eresl>(w.read("as-eresl-struct.tmp"), 0);
}

} // namespace

TEST(HarmonicResults, NodeTableAndRecordsAreExact)
{
    WorkFolder w;
    write_model(w, {rect_elem()});
    // The same model file serves both steps; the node step does not open the element list.
    Outcome o = run_node(w, harm_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. eas_calc_node_resl ===\n      ndim = 3 \n");

    // Node 5 (nufai 0) has no line and no record; the fixed node 1 is listed
    // with its fixed value.
    const char* line = "  %10d %15.5e %15.5e %15.5e %15.5e \n";
    const std::string text = banner + notice + "\n\n" + "    === nodal results ===\n\n" +
                             "      nog, x, y, Az(real,imag) ... \n" +
                             fmt(line, 1, 0.0, 0.0, 1.0, 1.0) + fmt(line, 2, 2.0, 0.0, 3.0, 5.0) +
                             fmt(line, 3, 2.0, 4.0, 5.0, 1.0) + fmt(line, 4, 0.0, 4.0, 3.0, -3.0);
    EXPECT_EQ(w.read("as-node-resl.txt"), text);

    std::string recs;
    const std::pair<int, cplx> values[] = {{1, {1, 1}}, {2, {3, 5}}, {3, {5, 1}}, {4, {3, -3}}};
    // Each record is 24 bytes: the node number, a zero that brings the first double to offset 8,
    // then the real and imaginary parts.
    for (auto [nog, a] : values)
        recs += raw(std::int32_t{nog}) + raw(std::int32_t{0}) + raw(a.real()) + raw(a.imag());
    // The end record, with node number 0.
    recs += std::string(24, '\0');
    EXPECT_EQ(w.read("as-nresl-struct.tmp"), recs);
}

TEST(HarmonicResults, AxisymmetricNodeHeaderNamesRAndZ)
{
    WorkFolder w;
    write_model(w, {rect_elem()});
    cntl c = harm_cntl();
    c.isw_dim = 1;
    // The header is all that differs in what is checked here; the numbers are covered by the
    // planar test above.
    ASSERT_EQ(run_node(w, c).status, 0);
    EXPECT_TRUE(has(w.read("as-node-resl.txt"),
                    "    === nodal results ===\n\n      nog, r, z, Atheta(real,imag) ... \n"));
}

// Rectangle: the centre value is (3, 1) and the area 8. With omega 3 and
// sigma 2: Ez = -j omega (3+1j) = (3, -9), Jz = (6, -18); H = nu.B - nu.M.
TEST(HarmonicResults, ElementTableAndRecordsAreExact)
{
    WorkFolder w;
    write_model(w, {rect_elem(), tria_elem()});
    Outcome o = run_felm(w, harm_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. eas_calc_felm_resl ===\n      ndim = 3 \n");

    const cplx b[2] = {{0.5, -1}, {-1, -2}};
    // Bx gives 2 * (0.5-1j) - (0.5+0.5j) = 0.5-2.5j, and By gives 4 * (-1-2j) + 1 = -3-8j.
    const cplx h7[2] = {{0.5, -2.5}, {-3, -8}};
    const cplx r1_7[3] = {b[0], b[1], {6, -18}};
    const cplx r2_7[3] = {h7[0], h7[1], {3, -9}};
    // With sigma 0 the expected Ez is 0 as well as Jz, although the potential at the centre is not
    // 0.
    const cplx r1_8[3] = {b[0], b[1], {0, 0}};
    const cplx r2_8[3] = {b[0], b[1], {0, 0}};
    const std::string text =
        banner + notice + "\n\n" + "    === element results ===\n\n" +
        "      noe, nop, bx, by, jez(real)  bx, by, jez(imag)/ \n" +
        "                hx, hy, ez(real)   hx, hy, ez(imag) / \n" +
        elem_lines(7, 2, r1_7, r2_7) + elem_lines(8, 3, r1_8, r2_8);
    EXPECT_EQ(w.read("as-felm-resl.txt"), text);

    // Whole records are compared, so every field that eresl_of leaves at 0 must also be 0 in the
    // file. The length of the closing zero block is a literal and has to follow any change in the
    // record size.
    const std::string recs = raw(eresl_of(7, 204, 2, b, h7, {6, -18}, {3, -9})) +
                             raw(eresl_of(8, 203, 3, b, b, {0, 0}, {0, 0})) +
                             std::string(256, '\0');
    EXPECT_EQ(w.read("as-eresl-struct.tmp"), recs);
}

TEST(HarmonicResults, PlanarTriangleWithALinearPotential)
{
    // A = x at (0,0), (1,0), (0,1): B = (0, -1, 0), H = nu0 B.
    WorkFolder w;
    w.write("as-node-struct.tmp",
            list_file(std::vector<as_node>{node_rec<as_node>(1, 0, 0, 1, cplx(0, 0)),
                                           node_rec<as_node>(2, 1, 0, 2, cplx(0, 0)),
                                           node_rec<as_node>(3, 0, 1, -1, cplx(0, 0))}));
    // Nodes 1 and 2 take these two values and node 3 is fixed at 0, which gives A = x at the three
    // corners.
    w.write("t-femc-solution.tmp", solution_file(std::vector<cplx>{0.0, 1.0}));
    as_felm f = felm_rec<as_felm>(1, 203, 1, {1, 2, 3});
    f.nu[0][0] = f.nu[1][1] = f.nu[2][2] = nu0;
    w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
    ASSERT_EQ(run_felm(w, harm_cntl()).status, 0);

    const as_eresl r = first_eresl(w);
    const double tol = 1e-9;
    EXPECT_NEAR(std::abs(r.b[0]), 0.0, tol);
    EXPECT_NEAR(std::abs(r.b[1] - cplx(-1.0)), 0.0, tol);
    EXPECT_EQ(r.b[2], cplx(0.0));
    // The tolerance of H is scaled by nu0, because an error in B is multiplied by it.
    EXPECT_NEAR(std::abs(r.h[0]), 0.0, tol * nu0);
    EXPECT_NEAR(std::abs(r.h[1] - cplx(-nu0)), 0.0, tol * nu0);
    EXPECT_NEAR(std::abs(r.h[2]), 0.0, tol * nu0);
    // sigma 0: no eddy current even at omega 3.
    EXPECT_EQ(r.e[2], cplx(0.0));
    EXPECT_EQ(r.j[2], cplx(0.0));
}

TEST(HarmonicResults, AxisymmetricConstantPotentialGivesBzOfAOverR)
{
    // Rectangle r 1..3, z 0..2, A = A0 everywhere: Br = 0, Bz = A0 / 2.
    const cplx a0(4.0, -2.0);
    WorkFolder w;
    std::vector<as_node> nodes;
    // Corners in counter-clockwise order. The centre lies at r = 2, so Bz = (4-2j) / 2 = 2-1j.
    const double rz[4][2] = {{1, 0}, {3, 0}, {3, 2}, {1, 2}};
    for (int k = 0; k < 4; ++k)
        nodes.push_back(node_rec<as_node>(k + 1, rz[k][0], rz[k][1], -1, a0));
    w.write("as-node-struct.tmp", list_file(nodes));
    // All four nodes are fixed, yet one unknown is written: a solution with ndim 0 would end the
    // run with an error.
    w.write("t-femc-solution.tmp", solution_file(std::vector<cplx>{0.0}));
    as_felm f = felm_rec<as_felm>(1, 204, 1, {1, 2, 3, 4});
    f.nu[0][0] = f.nu[1][1] = f.nu[2][2] = 1.0;
    w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
    cntl c = harm_cntl();
    c.isw_dim = 1;
    ASSERT_EQ(run_felm(w, c).status, 0);

    const as_eresl r = first_eresl(w);
    EXPECT_NEAR(std::abs(r.b[0]), 0.0, 1e-12);
    // In the axisymmetric case b[0] holds Br and b[1] holds Bz, the order the table header gives.
    EXPECT_NEAR(std::abs(r.b[1] - a0 / 2.0), 0.0, 1e-12);
    EXPECT_TRUE(has(w.read("as-felm-resl.txt"),
                    "      noe, nop, br, bz, jetheta(real)  br, bz, jetheta(imag)/ \n"
                    "                hr, hz, etheta(real)   hr, hz, etheta(imag) / \n"));
}

// Triangle 1-2-4 of the rectangle: the centre value is (7/3, 1), so with
// omega 3 a conducting element has Ez = (3, -7).
TEST(HarmonicResults, ConductivityFrequencyAndPropsgDecideTheEddyCurrent)
{
    struct Case {
        const char* name;
        double omega, sigma;
        // Three separate switches: the control record's opens the propsg file, the element's asks
        // for a record, and the record's own flag decides whether its sigma is used.
        int cntl_propsg, elem_propsg, rec_flag;
        cplx ez, jz;
    };
    const cplx e(3.0, -7.0);
    // A frequency equal to eps_zero counts as none. With flag 0 in the record the element keeps
    // its own sigma, J = 2 * (3,-7) = (6,-14); with flag 1 it takes 5, J = (15,-35). In the last
    // row the element's switch is enough for E to be computed, but without the file sigma stays 0
    // and so does J.
    const Case cases[] = {
        {"non-conducting", 3.0, 0.0, 0, 0, 0, 0.0, 0.0},
        {"no frequency", 0.0, 2.0, 0, 0, 0, 0.0, 0.0},
        {"frequency at eps_zero", 1e-60, 2.0, 0, 0, 0, 0.0, 0.0},
        {"conducting", 3.0, 2.0, 0, 0, 0, e, 2.0 * e},
        {"propsg record replaces sigma", 3.0, 0.0, 1, 1, 1, e, 5.0 * e},
        {"propsg record with flag 0", 3.0, 2.0, 1, 1, 0, e, 2.0 * e},
        {"propsg flag without the file", 3.0, 0.0, 0, 1, 1, e, 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        as_felm f = tria_elem();
        f.sigma = k.sigma;
        f.iswpropsg = k.elem_propsg;
        write_model(w, {f});
        // The file is written for every row, but opened only when cntl_propsg is 1. Its noe must
        // equal the element's number, or the run ends with an error.
        t_propsg sg{};
        sg.noe = 8;
        sg.iswitch = k.rec_flag;
        sg.sigma[2][2] = 5.0;
        w.write("as-propsg-struct.tmp", raw(sg));
        cntl c = harm_cntl(k.omega);
        c.iswpropsg = k.cntl_propsg;
        Outcome o = run_felm(w, c);
        ASSERT_EQ(o.status, 0) << o.log;
        const as_eresl r = first_eresl(w);
        EXPECT_NEAR(std::abs(r.e[2] - k.ez), 0.0, 1e-12);
        EXPECT_NEAR(std::abs(r.j[2] - k.jz), 0.0, 1e-12);
        // Only the out-of-plane components of E and J carry a value; the in-plane ones must be
        // exactly 0.
        EXPECT_EQ(r.e[0], cplx(0.0));
        EXPECT_EQ(r.j[1], cplx(0.0));
    }
}

// Circuit: property 1 is grad-phi group 1 (unknown 1, V = 1+0.5j), property 3
// group 2 without an unknown. The rectangle (area 8, sigma 2) then has
// Ez = (3,-9) - V = (2,-9.5), Jz = (4,-19); its group totals are
// Jz * 8 = (32,-152) and -sigma V 8 = (-16,-8).
TEST(HarmonicResults, GradPhiGroupsSubtractTheirVoltageAndReportTotals)
{
    WorkFolder w;
    as_felm f = rect_elem();
    // Property 1 puts the rectangle into group 1; its usual property 2 belongs to no group.
    f.nop = 1;
    write_model(w, {f, tria_elem(8, 3)});
    auto i32 = [](std::int32_t v) { return raw(v); };
    // After the leading 3 come triples that start with the property and end with the group: 1 to
    // group 1, 3 to group 2. A 0 closes the list.
    w.write("t-volt-data1.tmp",
            i32(3) + i32(1) + i32(-1) + i32(1) + i32(3) + i32(-1) + i32(2) + i32(0));
    // After five leading integers come pairs of group and unknown: group 1 has unknown 1, group 2
    // has 0 for none, and 0 0 closes the list. The second leading integer equals the nvolte passed
    // to the step.
    w.write("t-volt-data2.tmp", i32(3) + i32(1) + i32(0) + i32(0) + i32(0) + i32(1) + i32(1) +
                                    i32(2) + i32(0) + i32(0) + i32(0));
    // The count of unknowns, then the real and imaginary part of V.
    w.write("t-voltc-solution.tmp", i32(1) + raw(1.0) + raw(0.5));
    cntl c = harm_cntl();
    c.maxvlt = 3;
    Outcome o = run_felm(w, c, 1);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(has(o.log, "        Now, reading t-voltc-solution.tmp(fsolr and fsoli) ===\n"));

    const as_eresl r = first_eresl(w);
    // These small binary fractions are held exactly, so the comparison needs no tolerance.
    EXPECT_EQ(r.e[2], cplx(2.0, -9.5));
    EXPECT_EQ(r.j[2], cplx(4.0, -19.0));
    const std::string text = w.read("as-felm-resl.txt");
    const std::string check =
        "\n\n    === check print total current for grad-fai condition ===\n\n"
        "        ngrad, total_curr(real,imag), total_gfai(real,imag) ...\n" +
        fmt("        %10d %15.5e %15.5e  %15.5e %15.5e \n", 1, 32.0, -152.0, -16.0, -8.0);
    ASSERT_GE(text.size(), check.size());
    // The check must be the very end of the table, which also shows that group 2, having no
    // unknown, gets no line of its own.
    EXPECT_EQ(text.substr(text.size() - check.size()), check);
}

TEST(HarmonicResults, ErrorsEndTheRunWithTheirLines)
{
    struct Case {
        const char* name;
        bool node_step;
        // Runs after write_model, so it can replace one file or tighten one limit while everything
        // else stays valid; the error then comes from that change alone.
        std::function<void(const WorkFolder&, cntl&)> setup;
        std::string tail;
    };
    auto i32 = [](std::int32_t v) { return raw(v); };
    const Case cases[] = {
        {"node step, ndim 0", true,
         [&](const WorkFolder& w, cntl&) { w.write("t-femc-solution.tmp", i32(0)); },
         "      ndim = 0 \n      Error. ndim <= 0.\n"},
        {"element step, ndim 0", false,
         [&](const WorkFolder& w, cntl&) { w.write("t-femc-solution.tmp", i32(0)); },
         "      ndim = 0 \n      Error. unknown no. over the limit, or, 0.\n"
         "             ndim = 0\n"},
        {"element step, ndim above maxndim", false, [](const WorkFolder&, cntl& c) { c.maxndim = 2; },
         "      Error. unknown no. over the limit, or, 0.\n             ndim = 3\n"},
        {"short solution", true,
         [&](const WorkFolder& w, cntl&) { w.write("t-femc-solution.tmp", i32(3) + raw(1.0)); },
         "      Error. in t-femc-solution.tmp(r2).\n"},
        {"empty solution", false, [](const WorkFolder& w, cntl&) { w.write("t-femc-solution.tmp", ""); },
         "      Error. in t-femc-solution.tmp(r1).\n"},
        {"nufai above ndim", true,
         [](const WorkFolder& w, cntl&) {
             // Only two values give ndim 2. Nodes 2 and 3 use places 1 and 2 and pass; node 4 asks
             // for place 3 and is the one named.
             w.write("t-femc-solution.tmp", solution_file(std::vector<cplx>{1.0, 2.0}));
         },
         "      Error. node.nufai > ndim.  nog = 4 \n"},
        {"node list without its end", true, [](const WorkFolder&, cntl& c) { c.maxnog = 5; },
         "      Error. in as-node-struct.tmp(r).\n"
         "             There is no end-data(nog=0),\n"
         "             or, maxnog is too small.\n"},
        {"element type", false,
         [](const WorkFolder& w, cntl&) {
             as_felm f = tria_elem();
             f.itype = 205;
             w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
         },
         "      Error. finite element type no. is illegal.\n             noe = 8 \n"},
        {"clockwise element", false,
         [](const WorkFolder& w, cntl&) {
             // The corners 1, 4, 2 are the triangle's in reverse order, so the signed area is
             // negative.
             as_felm f = felm_rec<as_felm>(9, 203, 3, {1, 4, 2});
             w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
         },
         "      Error. Jacobian is illegal.\n             noe = 9 \n"
         "             cause: element 9 is drawn clockwise (its nodes in clockwise order): elmorient "
         "orients the elements of t-felm-data.txt.\n"},
        {"element list without its end", false,
         [](const WorkFolder& w, cntl& c) {
             // The two elements fill the limit and raw() adds no end record, unlike list_file. The
             // node case above reaches its error with an intact file: five nodes fit maxnog 5, but
             // the end record would be the sixth.
             c.maxfelm = 2;
             w.write("as-felm-struct.tmp", raw(tria_elem(1)) + raw(tria_elem(2)));
         },
         "      Error. in as-felm-struct.tmp(r).\n"
         "             There is no end-data(noe=0),\n"
         "             or, maxfelm is too small.\n"},
        {"propsg of another element", false,
         [&](const WorkFolder& w, cntl& c) {
             // Both the control switch and the element switch are needed before the record is read
             // and its number, 3, is compared with element 8.
             c.iswpropsg = 1;
             as_felm f = tria_elem();
             f.iswpropsg = 1;
             w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
             t_propsg r{};
             r.noe = 3;
             w.write("as-propsg-struct.tmp", raw(r));
         },
         "      Error. in as-propsg-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 8, noet = 3 \n"},
        {"propep of another element", false,
         [&](const WorkFolder& w, cntl& c) {
             // As for propsg, the control switch makes run_felm open the file, and the element
             // switch makes the step read it.
             c.iswpropep = 1;
             as_felm f = tria_elem();
             f.iswpropep = 1;
             w.write("as-felm-struct.tmp", list_file(std::vector<as_felm>{f}));
             t_propep r{};
             r.noe = 2;
             w.write("as-propep-struct.tmp", raw(r));
         },
         "      Error. in as-propep-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 8, noet = 2 \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        write_model(w, {rect_elem(), tria_elem()});
        cntl c = harm_cntl();
        k.setup(w, c);
        // The log has to end with the given lines and the status must be 1, so nothing may be
        // logged after the error.
        expect_fatal(k.node_step ? run_node(w, c) : run_felm(w, c), k.tail);
    }
}

TEST(HarmonicResults, CircuitErrors)
{
    // Groups 1 and 2 of properties 1 and 3 with unknowns 1 and 2 (nvolte 2).
    struct Case {
        const char* name;
        std::string solution;
        int nop;
        std::string tail;
    };
    auto i32 = [](std::int32_t v) { return raw(v); };
    // Two complex values, each stored as real then imaginary part: 1+0.5j and 2+0j.
    const std::string v2 = raw(1.0) + raw(0.5) + raw(2.0) + raw(0.0);
    const Case cases[] = {
        {"nvolt unreadable", "", 1, "      Error. in t-voltc-solution.tmp(r:nvolt).\n"},
        {"nvolt 0", i32(0), 1,
         "      Error. in t-voltc-solution.tmp(r:nvolt).\n             nvolt <= 0.\n"},
        {"values short", i32(2) + raw(1.0) + raw(0.5), 1,
         "      Error. in t-voltc-solution.tmp(r:fsolr and fsoli).\n"},
        // Fewer values than unit sources would leave a group without its value.
        {"fewer values than unit sources", i32(1) + raw(1.0) + raw(0.5), 1,
         "      Error. in t-voltc-solution.tmp(r:nvolt).\n             nvolt is different.\n"},
        {"element property outside the tables", i32(2) + v2, 6,
         "      Error. prop no. over the limit.\n             nop = 6 \n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        as_felm f = rect_elem();
        // Property 1 belongs to group 1, so those rows fail on the solution file alone; property 6
        // lies above the maxprp of 5 set by small_cntl.
        f.nop = k.nop;
        write_model(w, {f});
        w.write("t-volt-data1.tmp", i32(3) + i32(1) + i32(-1) + i32(1) + i32(3) + i32(-1) +
                                        i32(2) + i32(0));
        // Unlike the test above, the second leading integer is 2 and group 2 has unknown 2, so the
        // solution must hold two values.
        w.write("t-volt-data2.tmp", i32(3) + i32(2) + i32(0) + i32(0) + i32(0) + i32(1) +
                                        i32(1) + i32(2) + i32(2) + i32(0) + i32(0));
        w.write("t-voltc-solution.tmp", k.solution);
        cntl c = harm_cntl();
        c.maxvlt = 3;
        expect_fatal(run_felm(w, c, 2), k.tail);
    }
}

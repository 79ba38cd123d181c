// Results of the scalar-potential analysis: H = H0 - grad phi and
// B = B0 + T.H at the element centres.
#include <gtest/gtest.h>

#include <functional>

#include "assembly_records.hpp"
#include "calc_resl.hpp"
#include "resl_records.hpp"
#include "results_fixture.hpp"

using namespace resl_test;

namespace {

const std::string head = "\n  SELKA-SUITE  <potsolv> May.2005\n\n"
                         "   results of the two-dimensional scalar-potential analysis\n\n\n";

// phi = 1 + x + 0.5 y on the rectangle (0,0)-(2,0)-(2,4)-(0,4): node 1
// fixed, node 4 dependent, node 5 unused; nodal phi 1, 3, 5, 3 and
// grad phi = (1, 0.5).
std::vector<sc_node> rect_nodes()
{
    return {node_rec<sc_node>(1, 0, 0, -1, 1.0), node_rec<sc_node>(2, 2, 0, 1, 0.0),
            node_rec<sc_node>(3, 2, 4, 2, 0.0), node_rec<sc_node>(4, 0, 4, 3, 1.0, 2.0),
            node_rec<sc_node>(5, 9, 9, 0, 7.0)};
}

// Element 7: T = [[2, 0.5], [0.25, 4]], B0 = (0.5, -1), H0 = (3, 2, 7):
// H = (2, 1.5), B = (5.25, 5.5). Element 8: the triangle 1-2-4, T = I, no
// sources: H = B = (-1, -0.5).
sc_felm rect_elem()
{
    sc_felm f = felm_rec<sc_felm>(7, 204, 2, {1, 2, 3, 4});
    f.tens[0][0] = 2.0;
    f.tens[0][1] = 0.5;
    f.tens[1][0] = 0.25;
    f.tens[1][1] = 4.0;
    f.b0[0] = 0.5;
    f.b0[1] = -1.0;
    f.h0[0] = 3.0;
    f.h0[1] = 2.0;
    f.h0[2] = 7.0;
    return f;
}

sc_felm tria_elem()
{
    sc_felm f = felm_rec<sc_felm>(8, 203, 3, {1, 2, 4});
    f.tens[0][0] = f.tens[1][1] = 1.0;
    return f;
}

void write_model(const WorkFolder& w, const std::vector<sc_felm>& elems)
{
    w.write("sc-node-struct.tmp", list_file(rect_nodes()));
    w.write("t-femr-solution.tmp", solution_file(std::vector<double>{3.0, 5.0, 1.0}));
    w.write("sc-felm-struct.tmp", list_file(elems));
}

Outcome run_node(const WorkFolder& w, const cntl& c)
{
    return run_node_step(w, esc_calc_node_resl, c, scalar_files);
}

Outcome run_felm(const WorkFolder& w, const cntl& c)
{
    return selka_test::run_captured(w.path(), [&](FILE* log) {
        Streams s({"sc-node-struct.tmp", "sc-felm-struct.tmp",
                   c.iswh0vect == 1 ? "sc-h0vect-struct.tmp" : "", "t-femr-solution.tmp"},
                  {"sc-felm-resl.txt", "sc-eresl-struct.tmp"});
        esc_calc_felm_resl(c, s[0], s[1], s[2], s[3], s[4], s[5], log);
    });
}

sc_eresl eresl_of(int noe, int type, int nop, double bx, double by, double hx, double hy)
{
    sc_eresl r{};
    r.noe = noe;
    r.itype = type;
    r.nop = nop;
    r.b[0] = bx;
    r.b[1] = by;
    r.h[0] = hx;
    r.h[1] = hy;
    return r;
}

sc_h0vect h0vect_rec(int noe, int flag, double hx, double hy, double hz)
{
    sc_h0vect r{};
    r.noe = noe;
    r.iswitch = flag;
    r.h[0][0] = hx;
    r.h[1][0] = hy;
    r.h[2][0] = hz;
    // Entries 1..4 belong to the assembly's Gauss points.
    for (int k = 0; k < 3; ++k)
        for (int g = 1; g < 9; ++g)
            r.h[k][g] = 100.0;
    return r;
}

} // namespace

TEST(ScalarResults, NodeTableAndRecordsAreExact)
{
    WorkFolder w;
    write_model(w, {rect_elem()});
    Outcome o = run_node(w, small_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. esc_calc_node_resl ===\n      ndim = 3 \n");

    const char* line = "  %10d %15.5e %15.5e %15.5e \n";
    EXPECT_EQ(w.read("sc-node-resl.txt"),
              head + "    === nodal results ===\n\n      nog, x, y, fai ... \n" +
                  fmt(line, 1, 0.0, 0.0, 1.0) + fmt(line, 2, 2.0, 0.0, 3.0) +
                  fmt(line, 3, 2.0, 4.0, 5.0) + fmt(line, 4, 0.0, 4.0, 3.0));
    std::string recs;
    const double phi[4] = {1.0, 3.0, 5.0, 3.0};
    for (int k = 0; k < 4; ++k)
        recs += raw(std::int32_t{k + 1}) + raw(std::int32_t{0}) + raw(phi[k]);
    EXPECT_EQ(w.read("sc-nresl-struct.tmp"), recs + std::string(16, '\0'));

    cntl c = small_cntl();
    c.isw_dim = 1;
    ASSERT_EQ(run_node(w, c).status, 0);
    EXPECT_TRUE(has(w.read("sc-node-resl.txt"), "      nog, r, z, fai ... \n"));
}

TEST(ScalarResults, ElementTableAndRecordsAreExact)
{
    WorkFolder w;
    write_model(w, {rect_elem(), tria_elem()});
    Outcome o = run_felm(w, small_cntl());
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. esc_calc_felm_resl ===\n      ndim = 3 \n");

    const char* l1 = "  %10d %5d %15.5e %15.5e \n";
    const char* l2 = "                   %15.5e %15.5e \n";
    EXPECT_EQ(w.read("sc-felm-resl.txt"),
              head + "    === element results ===\n\n      noe, nop, bx, by / hx, hy ... \n" +
                  fmt(l1, 7, 2, 5.25, 5.5) + fmt(l2, 2.0, 1.5) + fmt(l1, 8, 3, -1.0, -0.5) +
                  fmt(l2, -1.0, -0.5));
    EXPECT_EQ(w.read("sc-eresl-struct.tmp"), raw(eresl_of(7, 204, 2, 5.25, 5.5, 2.0, 1.5)) +
                                                 raw(eresl_of(8, 203, 3, -1.0, -0.5, -1.0, -0.5)) +
                                                 std::string(64, '\0'));
}

TEST(ScalarResults, LinearPotentialOnATriangle)
{
    // phi = x at (0,0), (1,0), (0,1), T = diag(k, k, 0): H = (-1, 0), B = (-k, 0).
    const double k = 3.7;
    for (int dim : {0, 1}) {
        SCOPED_TRACE(dim);
        WorkFolder w;
        w.write("sc-node-struct.tmp",
                list_file(std::vector<sc_node>{node_rec<sc_node>(1, 1, 0, 1, 0.0),
                                               node_rec<sc_node>(2, 2, 0, 2, 0.0),
                                               node_rec<sc_node>(3, 1, 1, 3, 0.0)}));
        w.write("t-femr-solution.tmp", solution_file(std::vector<double>{1.0, 2.0, 1.0}));
        sc_felm f = felm_rec<sc_felm>(1, 203, 1, {1, 2, 3});
        f.tens[0][0] = f.tens[1][1] = k;
        w.write("sc-felm-struct.tmp", list_file(std::vector<sc_felm>{f}));
        cntl c = small_cntl();
        c.isw_dim = dim;
        ASSERT_EQ(run_felm(w, c).status, 0);
        // The axisymmetric model takes the gradient in (r, z) the same way.
        const sc_eresl r = rec_at<sc_eresl>(w.read("sc-eresl-struct.tmp"), 0);
        EXPECT_NEAR(r.h[0], -1.0, 1e-12);
        EXPECT_NEAR(r.h[1], 0.0, 1e-12);
        EXPECT_NEAR(r.b[0], -k, 1e-12);
        EXPECT_NEAR(r.b[1], 0.0, 1e-12);
        EXPECT_EQ(r.h[2], 0.0);
        EXPECT_EQ(r.b[2], 0.0);
        if (dim == 1) {
            EXPECT_TRUE(has(w.read("sc-felm-resl.txt"), "      noe, nop, br, bz / hr, hz ... \n"));
        }
    }
}

TEST(ScalarResults, H0vectRecordsAddTheirFirstEntryWhenFlagged)
{
    // Triangle element 8: H = (-1, -0.5) plus the record's field when its flag is 1.
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        WorkFolder w;
        write_model(w, {tria_elem()});
        w.write("sc-h0vect-struct.tmp", raw(h0vect_rec(8, flag, 2.0, 0.25, 9.0)));
        cntl c = small_cntl();
        c.iswh0vect = 1;
        Outcome o = run_felm(w, c);
        ASSERT_EQ(o.status, 0) << o.log;
        const sc_eresl r = rec_at<sc_eresl>(w.read("sc-eresl-struct.tmp"), 0);
        EXPECT_EQ(r.h[0], flag ? 1.0 : -1.0);
        EXPECT_EQ(r.h[1], flag ? -0.25 : -0.5);
        EXPECT_EQ(r.h[2], 0.0);
        EXPECT_EQ(r.b[0], r.h[0]);
        EXPECT_EQ(r.b[1], r.h[1]);
    }
}

TEST(ScalarResults, SolutionLargerThanMaxndimIsAccepted)
{
    WorkFolder w;
    write_model(w, {rect_elem()});
    cntl c = small_cntl();
    c.maxndim = 1;
    EXPECT_EQ(run_node(w, c).status, 0);
    EXPECT_EQ(run_felm(w, c).status, 0);
}

TEST(ScalarResults, ErrorsEndTheRunWithTheirLines)
{
    struct Case {
        const char* name;
        bool node_step;
        std::function<void(const WorkFolder&, cntl&)> setup;
        std::string tail;
    };
    auto zero_ndim = [](const WorkFolder& w, cntl&) {
        w.write("t-femr-solution.tmp", raw(std::int32_t{0}));
    };
    auto h0vect = [](std::string rec) {
        return [rec](const WorkFolder& w, cntl& c) {
            c.iswh0vect = 1;
            w.write("sc-h0vect-struct.tmp", rec);
        };
    };
    const Case cases[] = {
        {"node step, ndim 0", true, zero_ndim, "      ndim = 0 \n      Error. ndim <= 0.\n"},
        {"element step, ndim 0", false, zero_ndim, "      ndim = 0 \n      Error. ndim <= 0.\n"},
        {"nufai above ndim", false,
         [](const WorkFolder& w, cntl&) {
             w.write("t-femr-solution.tmp", solution_file(std::vector<double>{1.0}));
         },
         "      Error. node.nufai > ndim.  nog = 3 \n"},
        {"node over the limit", true,
         [](const WorkFolder& w, cntl&) {
             w.write("sc-node-struct.tmp",
                     list_file(std::vector<sc_node>{node_rec<sc_node>(21, 0, 0, -1, 0.0)}));
         },
         "      Error. node no. over the limit.\n"
         "             in sc-node-struct.tmp, record 1: nog = 21, outside 0 .. maxnog = 20.\n"},
        {"element over the limit", false, [](const WorkFolder&, cntl& c) { c.maxfelm = 6; },
         "      Error. finite element no. over the limit.\n"
         "             in sc-felm-struct.tmp, record 1: noe = 7, outside 0 .. maxfelm = 6.\n"},
        {"element node over the limit", false,
         [](const WorkFolder& w, cntl&) {
             w.write("sc-felm-struct.tmp",
                     list_file(std::vector<sc_felm>{felm_rec<sc_felm>(8, 203, 3, {1, 2, 21})}));
         },
         "      Error. node no. over the limit.\n"},
        {"h0vect short", false, h0vect(""), "      Error. in sc-h0vect-struct.tmp(r).\n"},
        {"h0vect of another element", false, h0vect(raw(h0vect_rec(9, 1, 0, 0, 0))),
         "      Error. in sc-h0vect-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        write_model(w, {rect_elem()});
        cntl c = small_cntl();
        k.setup(w, c);
        expect_fatal(k.node_step ? run_node(w, c) : run_felm(w, c), k.tail);
    }
}

TEST(ScalarResults, FailedRecordWritesEndTheRun)
{
    // An unbuffered stream on a full device fails at the first record.
    WorkFolder w;
    write_model(w, {rect_elem()});
    const cntl c = small_cntl();
    Outcome o = selka_test::run_captured(w.path(), [&](FILE* log) {
        Streams s({"sc-node-struct.tmp", "sc-felm-struct.tmp", "t-femr-solution.tmp"},
                  {"sc-felm-resl.txt", "/dev/full"});
        std::setvbuf(s[4], nullptr, _IONBF, 0);
        esc_calc_felm_resl(c, s[0], s[1], nullptr, s[2], s[3], s[4], log);
    });
    expect_fatal(o, "      Error. in sc-eresl-struct.tmp(w).\n");
    o = selka_test::run_captured(w.path(), [&](FILE* log) {
        Streams s({"sc-node-struct.tmp", "t-femr-solution.tmp"}, {"sc-node-resl.txt", "/dev/full"});
        std::setvbuf(s[3], nullptr, _IONBF, 0);
        esc_calc_node_resl(c, s[0], s[1], s[2], s[3], log);
    });
    expect_fatal(o, "      Error. in sc-nresl-struct.tmp(w).\n");
}

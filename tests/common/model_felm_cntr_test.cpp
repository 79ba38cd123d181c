// Element centres: "t-felm-cntr.tmp" from the node and element lists, and the
// centre record reader of later steps.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/felm_cntr.hpp"
#include "model/felm_cntr_record.hpp"
#include "model_fixture.hpp"

using model_test::after;
using model_test::Bytes;
using model_test::f64_at;
using model_test::i32_at;
using model_test::limits;
using model_test::no_end_data;
using model_test::run_step;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

using P3 = std::array<double, 3>;

const std::string opening = "    === in func. t_set_felm_cntr ===\n";

// Node list: node k + 1 at pts[k], then the end record.
std::string nodes_of(const std::vector<P3>& pts, bool end = true)
{
    // A node record is 32 bytes: the number, a second integer left 0 here, and three doubles (4 +
    // 4 + 24). The end record has the same length with number 0, so end = false gives a list that
    // stops cleanly at a record boundary.
    Bytes b;
    for (std::size_t k = 0; k < pts.size(); ++k)
        b.i32(static_cast<int>(k + 1)).i32(0).f64(pts[k][0]).f64(pts[k][1]).f64(pts[k][2]);
    if (end)
        b.zeros(32);
    return b.s;
}

// Packs one 92-byte element record: number, type, a third integer 1 and 20 node slots, the unused
// ones zero. Three nodes give 12 + 12 + 68 = 92. More than 20 nodes must not be passed: 20 -
// nodes.size() is unsigned and would wrap to a huge padding.
std::string felm(int noe, int type, const std::vector<int>& nodes)
{
    Bytes b;
    b.i32(noe).i32(type).i32(1);
    for (int n : nodes)
        b.i32(n);
    return b.zeros(4 * (20 - nodes.size())).s;
}

std::vector<int> first_nodes(int n)
{
    std::vector<int> v;
    for (int k = 1; k <= n; ++k)
        v.push_back(k);
    return v;
}

const std::string felm_end(92, '\0');

struct CntrRun {
    Outcome outcome;
    std::string cntr;
};

// Writes both lists to files, runs the step in a child process and reads back what reached the
// output, also after a failed run. The default type set is the one that accepts type 305 as well.
CntrRun centres(const std::string& nodes, const std::string& felms, int maxnog = 30,
            int maxfelm = 10, t_felm_type_set set = t_felm_type_set::driver)
{
    WorkFolder wf;
    wf.write("t-nodes-struct.tmp", nodes);
    wf.write("t-felms-struct.tmp", felms);
    cntl c = limits(maxnog, maxfelm, 5);
    Outcome o = run_step(wf,
                         {{"t-nodes-struct.tmp", "rb"}, {"t-felms-struct.tmp", "rb"},
                          {"t-felm-cntr.tmp", "wb"}},
                         [&](std::vector<FILE*>& f, FILE* log) {
                             t_set_felm_cntr(c, f[0], f[1], f[2], log, set);
                         });
    return {o, wf.read("t-felm-cntr.tmp")};
}

void expect_centre(const std::string& cntr, std::size_t rec, int noe, P3 want, double tol,
                   const std::string& what)
{
    // Guards the reads below against short output. ASSERT_GE returns from this helper alone, so
    // the calling test goes on after a failure here.
    ASSERT_GE(cntr.size(), 28 * (rec + 1)) << what;
    EXPECT_EQ(i32_at(cntr, 28 * rec), noe) << what;
    // Record rec starts at 28 * rec: the number in 4 bytes, then x, y and z at offsets 4, 12 and
    // 20. For rec = 1, x is read at 32. A tolerance of 0 demands the exact value.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(f64_at(cntr, 28 * rec + 4 + 8 * k), want[k], tol) << what << " " << k;
}

// Reference node positions of each type (mid-edge nodes as midpoints of the
// listed corner pairs) and the reference centre.
struct RefElement {
    int type;
    std::vector<P3> corners;
    // The order matters: the k-th pair yields node corners.size() + k. Empty for types with corner
    // nodes alone.
    std::vector<std::array<int, 2>> edges;   // 1-based corner pairs
    P3 centre;
};

std::vector<P3> ref_nodes(const RefElement& e)
{
    std::vector<P3> pts = e.corners;
    for (auto [i, j] : e.edges) {
        const P3& a = e.corners[i - 1];
        const P3& b = e.corners[j - 1];
        pts.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    return pts;
}

const std::vector<P3> quad = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
const std::vector<P3> tria = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
const std::vector<P3> tetra = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
const std::vector<P3> wedge = {{1, 0, -1}, {0, 1, -1}, {0, 0, -1},
                               {1, 0, 1},  {0, 1, 1},  {0, 0, 1}};
const std::vector<P3> hexa = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
const double third = 1.0 / 3.0;

// Type 305 has its own test below. The edge order must match the node order the step expects: 315
// takes the lower triangle, the uprights, then the upper triangle, and 320 does the same with its
// squares.
const RefElement ref_elements[] = {
    {203, tria, {}, {third, third, 0}},
    {206, tria, {{1, 2}, {2, 3}, {3, 1}}, {third, third, 0}},
    {204, quad, {}, {0, 0, 0}},
    {208, quad, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {0, 0, 0}},
    {304, tetra, {}, {0.25, 0.25, 0.25}},
    {310, tetra, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}}, {0.25, 0.25, 0.25}},
    {306, wedge, {}, {third, third, 0}},
    {315, wedge,
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 4}},
     {third, third, 0}},
    {308, hexa, {}, {0, 0, 0}},
    {320, hexa,
     {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 8},
      {8, 5}},
     {0, 0, 0}},
};

// An affine map with a full matrix: the shape functions reproduce it, so the
// centre of the mapped nodes is the image of the reference centre.
P3 affine(const P3& r)
{
    // The rows mix the three coordinates with different factors, so mixed-up axes change the
    // result. The centre (1/3, 1/3, 0) maps to x = 2/3 + 1/6 + 10 = 10.8333 and y = -0.25 + 0.5 -
    // 3 = -2.75.
    return {2.0 * r[0] + 0.5 * r[1] - 0.25 * r[2] + 10.0,
            -0.75 * r[0] + 1.5 * r[1] + 0.5 * r[2] - 3.0,
            0.25 * r[0] - 0.5 * r[1] + 3.0 * r[2] + 1.0};
}

} // namespace

TEST(FelmCntr, TriangleCentre)
{
    CntrRun r = centres(nodes_of({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}),
                    felm(5, 203, {1, 2, 3}) + felm_end);
    EXPECT_EQ(r.outcome.status, 0);
    EXPECT_EQ(r.outcome.log, opening);
    // One 28-byte centre record and a 4-byte end mark: the output closes with a bare zero number,
    // not with a full zero record as the input lists do.
    ASSERT_EQ(r.cntr.size(), 32u);
    expect_centre(r.cntr, 0, 5, {1, 1, 0}, 1e-15, "203");
    EXPECT_EQ(r.cntr.substr(28), std::string(4, '\0'));
}

TEST(FelmCntr, EveryTypeReproducesAnAffineMap)
{
    for (const RefElement& e : ref_elements) {
        std::vector<P3> pts;
        for (const P3& p : ref_nodes(e))
            pts.push_back(affine(p));
        bool plane = e.type / 100 == 2;
        // If the z of 5 leaked into a plane element, its centre would leave z = 0, which is
        // checked exactly further down.
        if (plane)
            for (P3& p : pts)
                p[2] = 5.0;   // the two-dimensional types ignore z
        int n = static_cast<int>(pts.size());
        // Catches a wrong edge table before the step runs: 320 needs 8 corners + 12 edges = 20
        // nodes.
        ASSERT_EQ(n, e.type % 100) << e.type;
        CntrRun r = centres(nodes_of(pts), felm(1, e.type, first_nodes(n)) + felm_end);
        EXPECT_EQ(r.outcome.status, 0) << e.type << r.outcome.log;
        ASSERT_EQ(r.cntr.size(), 32u) << e.type;
        P3 want = affine(e.centre);
        if (plane)
            want[2] = 0.0;
        expect_centre(r.cntr, 0, 1, want, 1e-12, std::to_string(e.type));
        if (plane) {
            EXPECT_EQ(f64_at(r.cntr, 20), 0.0);
        }
    }
}

TEST(FelmCntr, MovedMidSideNodeMovesTheCentreByFourNinths)
{
    // Corners (0,0), (3,0), (0,3) with mid-side nodes at the midpoints: the
    // centroid (1, 1). Moving node 5 by d moves the centre by 4/9 d.
    std::vector<P3> pts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {1.5, 0, 0}, {1.5, 1.5, 0}, {0, 1.5, 0}};
    CntrRun base = centres(nodes_of(pts), felm(1, 206, first_nodes(6)) + felm_end);
    expect_centre(base.cntr, 0, 1, {1, 1, 0}, 1e-15, "centroid");

    // pts[4] is node 5. At the centroid its shape function is 4 * 1/3 * 1/3 = 4/9, so d = (0.9,
    // -0.45) shifts the centre by (0.4, -0.2). A plain mean of the six nodes would shift by d / 6
    // = (0.15, -0.075) and fail.
    pts[4] = {1.5 + 0.9, 1.5 - 0.45, 0};
    CntrRun moved = centres(nodes_of(pts), felm(1, 206, first_nodes(6)) + felm_end);
    expect_centre(moved.cntr, 0, 1, {1 + 0.4, 1 - 0.2, 0}, 1e-15, "moved");
}

TEST(FelmCntr, PyramidHalfwayUpItsAxisInDriverBuildsOnly)
{
    // The base lies at z = 0 and the apex at z = 2. The mean of the five nodes would be z = 0.4,
    // so the expected z = 1 tells the two apart.
    std::string nodes = nodes_of({{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {0, 0, 2}});
    std::string felms = felm(3, 305, first_nodes(5)) + felm_end;
    CntrRun r = centres(nodes, felms);
    EXPECT_EQ(r.outcome.status, 0);
    expect_centre(r.cntr, 0, 3, {0, 0, 1}, 0, "305");

    // Same input, other type set: the step stops before the element's record is written, which
    // leaves the output empty.
    CntrRun s = centres(nodes, felms, 30, 10, t_felm_type_set::solver);
    EXPECT_EQ(s.outcome.status, 1);
    EXPECT_EQ(after(s.outcome.log, opening),
              "      Error. finite element type no. is illegal.\n             noe = 3 \n");
    EXPECT_EQ(s.cntr, "");
}

TEST(FelmCntr, ListOrderMissingNodesAndAnyDimension)
{
    // Node 4 is not in the list and counts as (0, 0, 0); a node listed twice
    // keeps its later position; the element list keeps its own order.
    Bytes nodes;
    // If this first position of node 2 were kept, x of both centres would be (100 + 4) / 4 = 26
    // instead of 1.
    nodes.i32(2).i32(0).f64(100).f64(100).f64(100);
    nodes.i32(1).i32(0).f64(4).f64(0).f64(0);
    nodes.i32(2).i32(0).f64(0).f64(4).f64(0);
    nodes.i32(3).i32(0).f64(0).f64(0).f64(4);
    nodes.zeros(32);
    std::string felms = felm(9, 204, {1, 2, 3, 4}) + felm(2, 304, {1, 2, 3, 4}) + felm_end;
    CntrRun r = centres(nodes.s, felms, 5, 10, t_felm_type_set::solver);
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.log;
    ASSERT_EQ(r.cntr.size(), 60u);
    // Node 3 has z = 4, so a mean over the four nodes would give z = 1; the plane type still
    // writes 0, while the tetrahedron below gets its 1.
    expect_centre(r.cntr, 0, 9, {1, 1, 0}, 0, "204");
    expect_centre(r.cntr, 1, 2, {1, 1, 1}, 0, "304");
}

TEST(FelmCntr, Errors)
{
    const std::string tri = felm(1, 203, {1, 2, 3});
    const std::vector<P3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::string node_over = "      Error. node no. over the limit.\n";
    auto node_rec = [](int nog) { return Bytes().i32(nog).i32(0).zeros(24).s; };
    struct Case {
        std::string what;
        std::string nodes;
        std::string felms;
        std::string tail;
        // Bytes in the output when the step ends: 28 for each element finished before the error,
        // with no end mark after a failure.
        std::size_t written;
    };
    // Run with maxnog 5 and maxfelm 3. The short lists break off inside a record, 10 bytes into a
    // node and 91 of 92 bytes into an element. In the last case node 5 is within the limit but not
    // in the list, so it counts as the origin and the run succeeds with 28 + 4 bytes.
    const Case cases[] = {
        {"node list short", nodes_of(three, false) + std::string(10, '\0'), tri,
         "      Error. in t-nodes-struct.tmp(r).\n", 0},
        {"node number above maxnog", node_rec(6), tri, node_over, 0},
        {"node number below 0", node_rec(-1), tri, node_over, 0},
        // maxnog 5: four nodes and the end record fit, five nodes do not.
        {"node list without end", nodes_of({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
         tri, no_end_data("t-nodes-struct.tmp", "nog", "maxnog"), 0},
        {"element list short", nodes_of(three), tri + std::string(91, '\0'),
         "      Error. in t-felms-struct.tmp(r).\n", 28},
        {"element number above maxfelm", nodes_of(three), felm(4, 203, {1, 2, 3}),
         "      Error. finite element no. over the limit.\n", 0},
        {"element number below 0", nodes_of(three), felm(-2, 203, {1, 2, 3}),
         "      Error. finite element no. over the limit.\n", 0},
        {"unknown type", nodes_of(three), tri + felm(2, 207, {1, 2, 3}),
         "      Error. finite element type no. is illegal.\n             noe = 2 \n", 28},
        // maxfelm 3: two elements and the end record fit, three do not.
        {"element list without end", nodes_of(three), tri + tri + tri + felm_end,
         no_end_data("t-felms-struct.tmp", "noe", "maxfelm"), 84},
        // An element list from an earlier run may name nodes beyond the
        // limit; they are checked before they index the node table.
        {"element node 0", nodes_of(three), felm(1, 203, {1, 0, 3}), node_over, 0},
        {"element node above maxnog", nodes_of(three), felm(1, 203, {1, 2, 6}), node_over, 0},
        {"element node at maxnog", nodes_of(three), felm(1, 203, {1, 2, 5}) + felm_end, "", 32},
    };
    for (const Case& k : cases) {
        CntrRun r = centres(k.nodes, k.felms, 5, 3);
        EXPECT_EQ(r.outcome.status, k.tail.empty() ? 0 : 1) << k.what;
        EXPECT_EQ(after(r.outcome.log, opening), k.tail) << k.what;
        EXPECT_EQ(r.cntr.size(), k.written) << k.what;
    }
}

TEST(FelmCntr, WriteFailures)
{
    struct Case {
        std::size_t capacity;
        const char* tag;
    };
    // The step writes number, coordinates and end mark as 4, 24 and 4 bytes, and the tag names the
    // write that failed. 4 bytes let the number through, 27 stop one short of the coordinates'
    // end, and 28 and 31 fail in the end mark.
    const Case cases[] = {{0, "w1"}, {4, "w2"}, {27, "w2"}, {28, "w3"}, {31, "w3"}};
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("t-nodes-struct.tmp", nodes_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        wf.write("t-felms-struct.tmp", felm(1, 203, {1, 2, 3}) + felm_end);
        Outcome o = run_step(wf, {{"t-nodes-struct.tmp", "rb"}, {"t-felms-struct.tmp", "rb"}},
                             [&](std::vector<FILE*>& f, FILE* log) {
                                 // Made inside the child, since run_step() opens named files only.
                                 // The stream is unbuffered, so the failure surfaces at the write
                                 // itself and not at a later flush.
                                 FILE* out = model_test::limited_writer(k.capacity);
                                 t_set_felm_cntr(limits(5, 5, 5), f[0], f[1], out, log,
                                                 t_felm_type_set::solver);
                             });
        EXPECT_EQ(o.status, 1) << k.capacity;
        EXPECT_EQ(after(o.log, opening),
                  std::string("      Error. in t-felm-cntr.tmp(") + k.tag + ").\n")
            << k.capacity;
    }
}

TEST(FelmCntr, HugeNodeLimitCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    WorkFolder wf;
    Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        // Has to run in the child: the cap holds for the whole process and would otherwise stay in
        // force for the tests that follow.
        model_test::cap_address_space();
        // Null streams do here because the allocation fails before a file is read. Even one double
        // per node would need about 8 GB, above the 4 GiB cap.
        t_set_felm_cntr(limits(999999999, 5, 5), nullptr, nullptr, nullptr, log,
                        t_felm_type_set::solver);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, opening + "      Error. Can't allocate (ggg).\n");
#endif
}

TEST(FelmCntrRecord, NextRecordOfAnElement)
{
    const std::string rec = Bytes().i32(7).f64(1.5).f64(-2).f64(0.25).s;
    struct Case {
        std::string bytes;
        int noe;
        std::string log;
    };
    // An empty file fails at the number (r1), and a number other than the wanted one is reported
    // with both values. 20 bytes hold the number and two doubles, so the read of the three
    // coordinates fails (r2).
    const Case cases[] = {
        {rec, 7, "xyz 1.5 -2 0.25\n"},
        {"", 7, "      Error. in t-felm-cntr.tmp(r1).\n"},
        {rec, 8,
         "      Error. in t-felm-cntr.tmp(r1).\n             finite element no. is different. \n"
         "             noe = 8, noet = 7 \n"},
        {rec.substr(0, 20), 7, "      Error. in t-felm-cntr.tmp(r2).\n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("t-felm-cntr.tmp", k.bytes);
        Outcome o = run_step(wf, {{"t-felm-cntr.tmp", "rb"}}, [&](std::vector<FILE*>& f, FILE* log) {
            // Left unset, because the values are printed only if the reader returns; on an error
            // it ends the step, so no xyz line follows the error text.
            double xyz[3];
            t_rd_felm_cntr_next(f[0], k.noe, xyz, log);
            std::fprintf(log, "xyz %g %g %g\n", xyz[0], xyz[1], xyz[2]);
        });
        EXPECT_EQ(o.status, k.log.rfind("xyz", 0) == 0 ? 0 : 1) << k.log;
        EXPECT_EQ(o.log, k.log);
    }
}

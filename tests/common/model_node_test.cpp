// Node reader: "t-node-data.txt" to "t-nodes-struct.tmp", coordinates in
// local systems turned into global ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/node_read.hpp"
#include "model_fixture.hpp"

using model_test::after;
using model_test::form;
using model_test::Bytes;
using model_test::echo;
using model_test::limits;
using model_test::no_end_data;
using model_test::run_step;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

// The two lines are logged at different times: the first before the local systems are loaded, the
// second after. A failed load therefore leaves the first alone.
const std::string opening =
    "    === in func. t_rd_node_data ===\n        Now, reading t-node-data.txt. \n";
// The fields are node, local system and three coordinates; node 0 ends the list.
const std::string end_line = "0 0 0 0 0\n";
const double degree = 0.017453292222222222;

// System 1: cartesian, global axes, origin (1, 2, 3); system 2: cylindrical
// about the global z axis through the origin; then the end record.
std::string two_systems()
{
    // The result is 3 x 104 = 312 bytes. LocalSystemsMustLoad cuts it at multiples of 104, so the
    // order and size of the records matter there.
    Bytes b;
    b.i32(1).i32(0).f64(1).f64(2).f64(3);
    for (double a : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        b.f64(a);
    b.i32(2).i32(1).f64(0).f64(0).f64(0);
    for (double a : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        b.f64(a);
    return b.zeros(104).s;
}

Bytes& node(Bytes& b, int nog, double x, double y, double z)
{
    // A node record is 4 + 4 + 3 x 8 = 32 bytes. The second integer is 0 also for nodes given in a
    // local system, so the system number does not pass into the output.
    return b.i32(nog).i32(0).f64(x).f64(y).f64(z);
}

Outcome convert(WorkFolder& wf, const std::string& text, int maxnog = 10, int maxprp = 10,
                const std::string& lcs = two_systems())
{
    // The systems file is written in binary form by the test itself, so the node reader runs
    // without the local system reader before it.
    wf.write("t-lcs-struct.tmp", lcs);
    wf.write("t-node-data.txt", text);
    cntl c = limits(maxnog, 10, maxprp);
    return run_step(wf,
                    {{"t-lcs-struct.tmp", "rb"}, {"t-node-data.txt", "r"},
                     {"t-nodes-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        t_rd_node_data(c, f[0], f[1], f[2], log);
                    });
}

} // namespace

// A systems file with nothing but its end record is enough, and the end line becomes a node record
// of 32 zero bytes.
TEST(NodeData, EndLineAloneGivesOneZeroRecord)
{
    WorkFolder wf;
    Outcome o = convert(wf, end_line, 10, 10, std::string(104, '\0'));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, opening);
    EXPECT_EQ(wf.read("t-nodes-struct.tmp"), std::string(32, '\0'));
}

TEST(NodeData, RecordsInInputOrderWithLocalSystems)
{
    WorkFolder wf;
    // The numbers 5, 3, 4, 9 are out of order on purpose: records keep the order of the lines.
    std::string text =
        "       5 0  1.5000000E-01 -2.0000000E+00  0.0000000E+00\n"   // modelprep's form
        "3 1 0.5 0.25 -1\n"        // cartesian: moved by (1, 2, 3)
        "4 2 1 0 4\n"              // cylindrical: radius 1, angle 0, axial 4
        "9 0 7 8 9\n"
        "0 2 1 2 3\n";             // end line: system not looked up, values not kept
    ASSERT_EQ(convert(wf, text).status, 0);
    Bytes b;
    node(b, 5, 0.15, -2.0, 0.0);
    // The origin (1, 2, 3) is added to (0.5, 0.25, -1). These values have exact binary forms, so
    // comparing bytes is possible.
    node(b, 3, 1.5, 2.25, 2.0);
    node(b, 4, 1.0, 0.0, 4.0);
    node(b, 9, 7, 8, 9);
    // The end record is all zero although its line names system 2 and the coordinates 1 2 3.
    node(b, 0, 0, 0, 0);
    EXPECT_EQ(wf.read("t-nodes-struct.tmp"), b.s);
}

TEST(NodeData, CylindricalAngleInDegrees)
{
    WorkFolder wf;
    ASSERT_EQ(convert(wf, "1 2 1 90 0\n2 2 2 90 5\n" + end_line).status, 0);
    std::string s = wf.read("t-nodes-struct.tmp");
    // Two nodes and the end record, 32 bytes each. In a record x, y and z start at bytes 8, 16 and
    // 24, so the second node's are at 40, 48 and 56.
    ASSERT_EQ(s.size(), 96u);
    // (1, 90, 0) lands at (cos, sin) of 90 times the degree factor: (0, 1, 0)
    // up to the factor's rounding.
    EXPECT_DOUBLE_EQ(model_test::f64_at(s, 8), std::cos(90 * degree));
    // The cosine comes out near 2.7e-8. The second node's radius of 2 doubles that, hence the
    // wider bound of 2e-7 at byte 40.
    EXPECT_NEAR(model_test::f64_at(s, 8), 0.0, 1e-7);
    EXPECT_NEAR(model_test::f64_at(s, 16), 1.0, 1e-14);
    EXPECT_NEAR(model_test::f64_at(s, 40), 0.0, 2e-7);
    EXPECT_NEAR(model_test::f64_at(s, 48), 2.0, 1e-14);
    EXPECT_EQ(model_test::f64_at(s, 56), 5.0);
}

TEST(NodeData, EndLineSystemNeedNotExist)
{
    // System 7 is within maxprp but undefined: the end line does not look it up.
    WorkFolder wf;
    EXPECT_EQ(convert(wf, "1 0 1 1 1\n0 7 0 0 0\n").status, 0);
    EXPECT_EQ(wf.read("t-nodes-struct.tmp").size(), 64u);
}

TEST(NodeData, Errors)
{
    struct Case {
        std::string text;
        int maxnog;
        int maxprp;
        std::string tail;
        std::size_t written;
    };
    // The sizes count the records written before the error: 64 is two nodes without an end record,
    // 32 the one node before the faulty line. System 3 in that last case is within the limit of 10
    // but undefined, so it passes the range check and fails at the lookup.
    const Case cases[] = {
        // maxnog 2: one node and the end line fit, two nodes do not.
        {"1 0 0 0 0\n2 0 0 0 0\n0 0 0 0 0\n", 2, 10, no_end_data("t-node-data.txt", "nog", "maxnog"),
         64},
        {"3 0 0 0 0\n", 2, 10,
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("3 0 0 0 0\n") +
             form("node no. nog \"3\" above 2", "t-node-data.txt", 1),
         0},
        {"1 11 0 0 0\n", 10, 10,
         "      Error. integer parameter over the limit. ip = 2 \n" + echo("1 11 0 0 0\n") +
             form("local system lno \"11\" above 10", "t-node-data.txt", 1),
         0},
        {"1 0 1e301 0 0\n", 10, 10,
         "      Error. double parameter over the limit. ip = 3 \n" + echo("1 0 1e301 0 0\n") +
             form("coordinate x (m) \"1e301\" above 1e+300", "t-node-data.txt", 1),
         0},
        {"1 0 0 0 0\n4 3 0 0 0\n", 10, 10,
         "      Error. lcs_data not defined. lno = 3 \n" + echo("4 3 0 0 0\n") +
             form("local system lno \"3\" names no system of t-lcs-struct.tmp",
                  "t-node-data.txt", 2),
         32},
        {"1 0 0 0\n", 10, 10, "      Error. no. of parameters is illegal.\n" + echo("1 0 0 0\n"), 0},
        {"1 0 0 0 0 0\n", 10, 10,
         "      Error. no. of parameters is illegal.\n" + echo("1 0 0 0 0 0\n"), 0},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = convert(wf, k.text, k.maxnog, k.maxprp);
        EXPECT_EQ(o.status, 1) << k.text;
        EXPECT_EQ(after(o.log, opening), k.tail) << k.text;
        EXPECT_EQ(wf.read("t-nodes-struct.tmp").size(), k.written) << k.text;
    }
}

TEST(NodeData, LocalSystemsMustLoad)
{
    // The systems are loaded first, also when no node uses one.
    const std::string in_func = "    === in func. t_rd_node_data ===\n";
    struct Case {
        std::string lcs;
        int maxprp;
        std::string log;
    };
    // The inputs are an empty file, two systems that use up a limit of 2 with no end record, and a
    // file starting with system 2 under a limit of 1.
    const Case cases[] = {
        {"", 10, "      Error. in t-lcs-struct.tmp(r).\n"},
        {two_systems().substr(0, 208), 2, no_end_data("t-lcs-struct.tmp", "lno", "maxprp")},
        {two_systems().substr(104), 1, "      Error. lcs-data no. over the limit.\n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = convert(wf, end_line, 10, k.maxprp, k.lcs);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.log, in_func + k.log);
    }
}

TEST(NodeData, StructWriteFailure)
{
    WorkFolder wf;
    wf.write("t-lcs-struct.tmp", std::string(104, '\0'));
    wf.write("t-node-data.txt", "1 0 0 0 0\n" + end_line);
    Outcome o = run_step(wf, {{"t-lcs-struct.tmp", "rb"}, {"t-node-data.txt", "r"}},
                         [&](std::vector<FILE*>& f, FILE* log) {
                             // 40 bytes hold the record of node 1 and 8 bytes of the end record,
                             // so the failure comes at the end record.
                             FILE* out = model_test::limited_writer(40);
                             t_rd_node_data(limits(10, 10, 10), f[0], f[1], out, log);
                         });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(after(o.log, opening), "      Error. in t-nodes-struct.tmp(w).\n");
}

TEST(NodeData, HugeSystemLimitCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    WorkFolder wf;
    wf.write("t-lcs-struct.tmp", std::string(104, '\0'));
    wf.write("t-node-data.txt", end_line);
    Outcome o = run_step(wf, {{"t-lcs-struct.tmp", "rb"}, {"t-node-data.txt", "r"},
                              {"t-nodes-struct.tmp", "wb"}},
                         [&](std::vector<FILE*>& f, FILE* log) {
                             // The cap must precede the call, as the reader allocates the table of
                             // local systems itself, with a size set by the third limit.
                             model_test::cap_address_space();
                             t_rd_node_data(limits(10, 10, 999999999), f[0], f[1], f[2], log);
                         });
    EXPECT_EQ(o.status, 1);
    // The allocation comes before the node file is read, so the line about reading it is absent.
    EXPECT_EQ(o.log, "    === in func. t_rd_node_data ===\n"
                     "      Error. Can't allocate (lcs_data).\n");
#endif
}

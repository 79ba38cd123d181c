// Element reader: "t-felm-data.txt" to "t-felms-struct.tmp", element types
// against the dimension code and the build's type set.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/felm_read.hpp"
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

// Both lines are printed before the first data line is judged, so after() can strip them in the
// error cases too.
const std::string opening =
    "    === in func. t_rd_felm_data ===\n        Now, reading t-felm-data.txt. \n";
// Has the three values of an element's first line; element number 0 ends the list.
const std::string end_line = "0 0 0\n";

// Writes the text, runs the reader in a child process and leaves the struct file in wf, where the
// caller reads it back. The limits allow node numbers up to 30 and property numbers up to 5.
Outcome convert(WorkFolder& wf, const std::string& text, int isw_dim = 0,
                t_felm_type_set set = t_felm_type_set::solver, int maxfelm = 10)
{
    wf.write("t-felm-data.txt", text);
    cntl c = limits(30, maxfelm, 5, isw_dim);
    return run_step(wf, {{"t-felm-data.txt", "r"}, {"t-felms-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        t_rd_felm_data(c, f[0], f[1], log, set);
                    });
}

// Appends one 92-byte record: three integers and 20 node slots, the unused ones zero. It returns
// the Bytes object, so a caller can chain the 92 zero bytes of the end record. More than 20 nodes
// would wrap the unsigned padding length.
Bytes& felm(Bytes& b, int noe, int type, int nop, std::initializer_list<int> nodes)
{
    b.i32(noe).i32(type).i32(nop);
    for (int n : nodes)
        b.i32(n);
    return b.zeros(4 * (20 - nodes.size()));
}

// Node lines 1, 2, ... n split as given.
std::string node_lines(std::initializer_list<int> counts)
{
    std::string s;
    // Runs on across lines, so {8, 2} gives 1 to 8 on the first line and 9 10 on the second.
    int next = 1;
    for (int count : counts) {
        for (int k = 0; k < count; ++k)
            s += std::to_string(next++) + (k + 1 < count ? " " : "\n");
    }
    return s;
}

} // namespace

TEST(FelmData, EndLineAloneGivesOneZeroRecord)
{
    WorkFolder wf;
    Outcome o = convert(wf, end_line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, opening);
    // The end line is written as a full record of zeros, 12 + 4 * 20 = 92 bytes, so that a reader
    // of the struct file meets element number 0 as its end mark.
    EXPECT_EQ(wf.read("t-felms-struct.tmp"), std::string(92, '\0'));
}

TEST(FelmData, TwoDimensionalElementsInModelprepLayout)
{
    WorkFolder wf;
    // Padded columns and single blanks must both parse. Elements keep the file's order 7, 2, 9, 3,
    // and nodes keep the order given, as in 4 3 2 1.
    std::string text = "       7 203     1\n       1       2       3\n"
                       "       2 204     4\n       4       3       2       1\n"
                       "       9 206     5\n1 2 3 4 5 6\n"
                       "       3 208     2\n" + node_lines({8}) + end_line;
    Outcome o = convert(wf, text, 1);
    ASSERT_EQ(o.status, 0) << o.log;
    Bytes b;
    felm(b, 7, 203, 1, {1, 2, 3});
    felm(b, 2, 204, 4, {4, 3, 2, 1});
    felm(b, 9, 206, 5, {1, 2, 3, 4, 5, 6});
    felm(b, 3, 208, 2, {1, 2, 3, 4, 5, 6, 7, 8}).zeros(92);
    EXPECT_EQ(wf.read("t-felms-struct.tmp"), b.s);
}

TEST(FelmData, ThreeDimensionalNodeLines)
{
    WorkFolder wf;
    // A node line holds at most 8 numbers: 10 nodes are split 8 + 2, 15 as 8 + 7 and 20 as 8 + 8 +
    // 4. Type 305 is what makes the driver set necessary here.
    std::string text = "1 310 1\n" + node_lines({8, 2}) + "2 315 1\n" + node_lines({8, 7}) +
                       "3 320 1\n" + node_lines({8, 8, 4}) + "4 305 1\n" + node_lines({5}) +
                       end_line;
    Outcome o = convert(wf, text, 2, t_felm_type_set::driver);
    ASSERT_EQ(o.status, 0) << o.log;
    Bytes b;
    felm(b, 1, 310, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    felm(b, 2, 315, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    felm(b, 3, 320, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    felm(b, 4, 305, 1, {1, 2, 3, 4, 5}).zeros(92);
    EXPECT_EQ(wf.read("t-felms-struct.tmp"), b.s);
}

TEST(FelmData, TypesAllowedByDimensionAndBuild)
{
    const auto solver = t_felm_type_set::solver;
    const auto driver = t_felm_type_set::driver;
    struct Case {
        int type;
        int isw_dim;
        t_felm_type_set set;
        bool legal;
    };
    // Codes 0 and 1 admit the plane types and code 2 the solid ones; 305 also needs the driver
    // set. 205, 0 and 102 fail under the code tried with them.
    const Case cases[] = {
        {203, 0, solver, true},  {204, 1, solver, true},  {206, 0, driver, true},
        {208, 1, driver, true},  {304, 0, solver, false}, {204, 2, solver, false},
        {203, 2, driver, false}, {304, 2, solver, true},  {306, 2, solver, true},
        {308, 2, solver, true},  {305, 2, solver, false}, {305, 2, driver, true},
        {305, 0, driver, false}, {205, 0, driver, false}, {0, 0, solver, false},
        {102, 0, solver, false},
    };
    for (const Case& k : cases) {
        int nodes = k.type % 100;
        std::string text = "4 " + std::to_string(k.type) + " 1\n";
        if (nodes >= 3 && nodes <= 8)
            text += node_lines({nodes});
        WorkFolder wf;
        Outcome o = convert(wf, text + end_line, k.isw_dim, k.set);
        std::string what = std::to_string(k.type) + " dim " + std::to_string(k.isw_dim);
        if (k.legal) {
            EXPECT_EQ(o.status, 0) << what;
            // One element and the end record: 2 * 92 = 184.
            EXPECT_EQ(wf.read("t-felms-struct.tmp").size(), 184u) << what;
        } else {
            EXPECT_EQ(o.status, 1) << what;
            const std::string type = std::to_string(k.type);
            EXPECT_EQ(after(o.log, opening),
                      "      Error. finite element type no. is illegal.\n"
                      "             noe = 4 .\n"
                      "             at line : 4 " + type + " 1\n" +
                          form("element type \"" + type +
                                   "\" is no element type of the model's dimension",
                               "t-felm-data.txt", 1))
                << what;
            EXPECT_EQ(wf.read("t-felms-struct.tmp").size(), 0u) << what;
        }
    }
}

TEST(FelmData, Errors)
{
    const std::string count_error = "      Error. no. of parameters is illegal.\n";
    struct Case {
        std::string text;
        int isw_dim;
        std::string tail;
        // Bytes written before the stop. A record goes out after its node lines have passed, so an
        // error in the first element leaves 0.
        std::size_t written;
    };
    // Run with maxnog 30, maxfelm 3 and maxprp 5. The ip of a message is the 1-based position of
    // the value in its line. Ten numbers on one line are still parsed and fail the node count,
    // while twenty exceed the limit of 10 a line and give another message. Where the end line is
    // missing, the one finished element stays in the output as 92 bytes.
    const Case cases[] = {
        // maxfelm 3: two elements and the end line fit, three do not.
        {"1 203 1\n1 2 3\n2 203 1\n1 2 3\n3 203 1\n1 2 3\n" + end_line, 0,
         no_end_data("t-felm-data.txt", "noe", "maxfelm"), 276},
        {"4 203 1\n", 0,
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("4 203 1\n") +
             form("element no. noe \"4\" above 3", "t-felm-data.txt", 1),
         0},
        {"1 203 6\n", 0,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("1 203 6\n") +
             form("property no. nop of an element \"6\" above 5", "t-felm-data.txt", 1),
         0},
        {"1 203 -1\n", 0,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("1 203 -1\n") +
             form("property no. nop of an element \"-1\" below 0", "t-felm-data.txt", 1),
         0},
        {"1 203 1\n1 0 3\n", 0,
         "      Error. integer parameter over the limit. ip = 2 \n" + echo("1 0 3\n") +
             form("node no. \"0\" below 1", "t-felm-data.txt", 2),
         0},
        {"1 203 1\n1 2 31\n", 0,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("1 2 31\n") +
             form("node no. \"31\" above 30", "t-felm-data.txt", 2),
         0},
        {"1 203\n", 0, count_error + echo("1 203\n"), 0},
        {"1 204 1\n1 2 3\n", 0, count_error + echo("1 2 3\n"), 0},
        {"1 203 1\n1 2 3 4\n", 0, count_error + echo("1 2 3 4\n"), 0},
        // A 20-node hexahedron needs lines of 8, 8 and 4.
        {"1 320 1\n" + node_lines({10, 10}), 2, count_error + echo(node_lines({10})), 0},
        {"1 320 1\n" + node_lines({8, 8, 3}), 2, count_error + echo("17 18 19\n"), 0},
        {"1 320 1\n" + node_lines({20}), 2,
         "      Error. no. of parameter a line over the limit(10). \n" + echo(node_lines({20})), 0},
        {"1 310 1\n" + node_lines({10}), 2, count_error + echo(node_lines({10})), 0},
        {"1 203 1\n1 2 3\n", 0, "      Error. EOF found in data line. \n" + echo(std::string(101, ' ')),
         92},
        // The end line's values are still checked.
        {"0 0 9\n", 0,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("0 0 9\n") +
             form("property no. nop of an element \"9\" above 5", "t-felm-data.txt", 1),
         0},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("t-felm-data.txt", k.text);
        cntl c = limits(30, 3, 5, k.isw_dim);
        Outcome o = run_step(wf, {{"t-felm-data.txt", "r"}, {"t-felms-struct.tmp", "wb"}},
                             [&](std::vector<FILE*>& f, FILE* log) {
                                 t_rd_felm_data(c, f[0], f[1], log, t_felm_type_set::driver);
                             });
        EXPECT_EQ(o.status, 1) << k.text;
        EXPECT_EQ(after(o.log, opening), k.tail) << k.text;
        EXPECT_EQ(wf.read("t-felms-struct.tmp").size(), k.written) << k.text;
    }
}

TEST(FelmData, StructWriteFailure)
{
    WorkFolder wf;
    wf.write("t-felm-data.txt", "1 203 1\n1 2 3\n" + end_line);
    Outcome o = run_step(wf, {{"t-felm-data.txt", "r"}}, [&](std::vector<FILE*>& f, FILE* log) {
        // One byte less than a record, so the first element's record cannot be written in full and
        // the reader has to report it.
        FILE* out = model_test::limited_writer(91);
        t_rd_felm_data(limits(30, 10, 5), f[0], out, log, t_felm_type_set::solver);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(after(o.log, opening), "      Error. in t-felms-struct.tmp(w).\n");
}

// The two hand-over copies of a step: the node values and the circuit
// state, with their limits and the errors of cut or overlong files.
#include <gtest/gtest.h>

#include <cstring>

#include "at_tfunc.hpp"
#include "timeloop_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::WorkFolder;
using tl_test::f64;
using tl_test::i32;

namespace {

// One 16-byte node record; the 4 bytes after the node number are copied too.
std::string node(int nog, double v)
{
    // The filler 0x5a5a is not zero, so a copy that cleared or skipped those 4 bytes would fail
    // the byte comparison with the input.
    return i32(nog) + i32(0x5a5a) + f64(v);
}

// Runs one of the two copy functions in the work folder and returns its status and log. The
// `circuit` flag picks the file pair and the function together, so the input has to be written
// under the matching name first.
Outcome copy(WorkFolder& wf, bool circuit, int maxnog)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        cntl c;
        c.maxnog = maxnog;
        FILE* in = std::fopen(circuit ? "t-voltr-solution.tmp" : "sc-nresl-struct.tmp", "rb");
        FILE* out = std::fopen(circuit ? "t-voltp-solution.tmp" : "sc-npresl-struct.tmp", "wb");
        if (circuit)
            at_set_voltp_solution(c, in, out, log);
        else
            st_set_npresl_struct(c, in, out, log);
        // The output is buffered until it is closed, so the close has to come before a test reads
        // the copy back.
        std::fclose(in);
        std::fclose(out);
    });
}

} // namespace

TEST(HandOver, NodeValuesAreCopiedUpToTheEndRecord)
{
    WorkFolder wf;
    // Node number 0 marks the end record, which belongs to the expected copy. The nodes stand as
    // 3, 1: the order of the input is kept, not sorted.
    const std::string records = node(3, 1.5) + node(1, -2.0) + node(0, 0.0);
    wf.write("sc-nresl-struct.tmp", records + "trailing bytes are not copied");
    const Outcome o = copy(wf, false, 4);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "      === in func. st_set_npresl_struct ===\n");
    EXPECT_EQ(wf.read("sc-npresl-struct.tmp"), records);
}

TEST(HandOver, NodeValueErrors)
{
    struct Case {
        const char* what;
        std::string bytes;
        int maxnog;
        std::string tail;
    };
    // The limit counts the end record too: with maxnog 3, three nodes fill it before nog = 0 is
    // seen, while the first test's two nodes and end record fit in 4. The last case keeps 10 of
    // the end record's 16 bytes.
    const Case cases[] = {
        // maxnog records and the end record: one more than the limit admits.
        {"limit reached", node(1, 1) + node(2, 2) + node(3, 3) + node(0, 0), 3,
         "      Error. in sc-nresl-struct.tmp(r).\n"
         "             There is no end-data(nog=0),\n"
         "             or, maxnog is too small.\n"},
        // The file and record after the range line: a program reads several
        // node lists.
        {"node over the limit", node(9, 1) + node(0, 0), 4,
         "      Error. node no. over the limit.\n"
         "             in sc-nresl-struct.tmp, record 1: nog = 9, outside 0 .. maxnog = 4.\n"},
        {"negative node", node(1, 1) + node(-1, 1) + node(0, 0), 4,
         "      Error. node no. over the limit.\n"
         "             in sc-nresl-struct.tmp, record 2: nog = -1, outside 0 .. maxnog = 4.\n"},
        {"cut short", node(1, 1) + node(0, 0).substr(0, 10), 4,
         "      Error. in sc-nresl-struct.tmp(r).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        wf.write("sc-nresl-struct.tmp", c.bytes);
        const Outcome o = copy(wf, false, c.maxnog);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.log.ends_with(c.tail)) << o.log;
    }
}

TEST(HandOver, CircuitStateFieldByField)
{
    {
        WorkFolder wf;
        // The layout is a count, that many doubles, a second count and its doubles: 4 + 16 + 4 + 8
        // = 32 bytes here. The text written after them must not reach the copy.
        const std::string state = i32(2) + f64(1.25) + f64(-3.0) + i32(1) + f64(0.5);
        wf.write("t-voltr-solution.tmp", state + "more");
        const Outcome o = copy(wf, true, 1);
        ASSERT_EQ(o.status, 0) << o.log;
        EXPECT_EQ(o.log, "      === in func. at_set_voltp_solution ===\n");
        EXPECT_EQ(wf.read("t-voltp-solution.tmp"), state);
    }
    {
        // Without voltage branches the copy ends after nvoltv.
        WorkFolder wf;
        wf.write("t-voltr-solution.tmp", i32(1) + f64(4.0) + i32(0));
        ASSERT_EQ(copy(wf, true, 1).status, 0);
        EXPECT_EQ(wf.read("t-voltp-solution.tmp"), i32(1) + f64(4.0) + i32(0));
    }
    struct Case {
        std::string bytes;
        const char* tag;
    };
    // The tag names the field at which reading stopped. A count of 2 followed by one double fails
    // in the values, `fsolr` or `chg_vlt`, not in the count; a count of -1 is refused under the
    // same tag as a cut one.
    const Case cases[] = {
        {i32(1).substr(0, 2), "nvolt"},
        {i32(-1), "nvolt"},
        {i32(2) + f64(1.0), "fsolr"},
        {i32(1) + f64(1.0), "nvoltv"},
        {i32(1) + f64(1.0) + i32(2) + f64(1.0), "chg_vlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        WorkFolder wf;
        wf.write("t-voltr-solution.tmp", c.bytes);
        const Outcome o = copy(wf, true, 1);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.log.ends_with(std::string("      Error. in t-voltr-solution.tmp(r:") + c.tag +
                                    ").\n"))
            << o.log;
    }
}

// Nodal fixed conditions: "n-fixc-data.txt" and "n-nclcs-data.txt" to
// "n-fixc-data.tmp".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/nfixc_read.hpp"
#include "model_fixture.hpp"

using model_test::after;
using model_test::form;
using model_test::Bytes;
using model_test::echo;
using model_test::f64_at;
using model_test::limits;
using model_test::no_end_data;
using model_test::run_step;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

const std::string opening =
    "    === in func. n_rd_fixc_data ===\n        Now, reading n-fixc-data.txt. \n";
// Logged once the first list has been read through its end line, so errors in that list come
// without it.
const std::string nclcs_reading = "        Now, reading n-nclcs-data.txt. \n";
// The seven fields are node, component, amplitude, phase in degrees, independent node, its
// component and a coefficient. Node 0 ends the list.
const std::string fixc_end = "0 0 0 0 0 0 0\n";
const std::string nclcs_end = "0 0\n";

Outcome convert(WorkFolder& wf, const std::string& fixc, const std::string& nclcs,
                int maxnog = 10)
{
    wf.write("n-fixc-data.txt", fixc);
    wf.write("n-nclcs-data.txt", nclcs);
    // The third limit, 4, is the highest local system number that the second list may name.
    cntl c = limits(maxnog, 10, 4);
    return run_step(wf,
                    {{"n-fixc-data.txt", "r"}, {"n-nclcs-data.txt", "r"}, {"n-fixc-data.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        n_rd_fixc_data(c, f[0], f[1], f[2], log);
                    });
}

} // namespace

// Each list ends with a single 4-byte zero in the output, not with a full record as in the struct
// files: 4 + 4 = 8 bytes.
TEST(NFixcData, TwoEndLinesGiveEightZeroBytes)
{
    WorkFolder wf;
    Outcome o = convert(wf, fixc_end, nclcs_end);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, opening + nclcs_reading);
    EXPECT_EQ(wf.read("n-fixc-data.tmp"), std::string(8, '\0'));
}

TEST(NFixcData, RecordsFieldByField)
{
    WorkFolder wf;
    // Phase 0 keeps the amplitude real; the end line's other values only
    // need to be within bounds.
    std::string fixc = "7 3 2.5 0 4 1 -0.5\n2 1 -1 0 0 0 3\n0 0 1 2 0 3 4\n";
    // The end line names system 3, but just its node number 0 reaches the output.
    std::string nclcs = "7 4\n2 0\n0 3\n";
    Outcome o = convert(wf, fixc, nclcs);
    ASSERT_EQ(o.status, 0) << o.log;
    Bytes b;
    // A component record takes 40 bytes: node, component, real and imaginary amplitude,
    // independent node, its component, coefficient.
    b.i32(7).i32(3).f64(2.5).f64(0).i32(4).i32(1).f64(-0.5);
    // The imaginary part is -1 x sin(0) = -0.0. Its sign bit matters because the files are
    // compared byte by byte.
    b.i32(2).i32(1).f64(-1).f64(-0.0).i32(0).i32(0).f64(3);
    b.i32(0);
    // Node records are 8 bytes, a node and its local system. They follow the first list's end mark
    // directly, and the last zero ends them.
    b.i32(7).i32(4).i32(2).i32(0).i32(0);
    EXPECT_EQ(wf.read("n-fixc-data.tmp"), b.s);
}

TEST(NFixcData, PhaseInDegrees)
{
    WorkFolder wf;
    ASSERT_EQ(convert(wf, "7 3 2 180 0 0 1\n" + fixc_end, nclcs_end).status, 0);
    std::string s = wf.read("n-fixc-data.tmp");
    // One component record and two end marks: 40 + 4 + 4 bytes. The offsets used below rely on
    // this layout.
    ASSERT_EQ(s.size(), 48u);
    // The real part, at byte 8, is 2 x cos(180 degrees) = -2; the imaginary part follows at byte
    // 16.
    EXPECT_NEAR(f64_at(s, 8), -2.0, 1e-14);
    // The degree factor 0.017453292222222222 falls short of pi / 180 by
    // 3e-10: at 180 degrees the imaginary part is about 1.1e-7.
    EXPECT_NEAR(f64_at(s, 16), 0.0, 2e-7);
    EXPECT_DOUBLE_EQ(f64_at(s, 16), 2 * std::sin(180 * t_cntl_rad));
}

TEST(NFixcData, Errors)
{
    // Repeated unchanged in the first cases, which shows that the reader takes duplicates of the
    // same node and component.
    const std::string line = "1 1 1 0 0 0 1\n";
    struct Case {
        std::string fixc;
        std::string nclcs;
        std::string tail;
        std::size_t written;
    };
    // All cases run with maxnog 2, so the first list may have 3 x 2 = 6 lines and the second 2,
    // end lines included. The sizes follow: 208 = 5 x 40 + 4 + 4, 240 = 6 x 40 without an end
    // mark, 20 = 4 + 2 x 8. An error on the first line of the second list leaves 4 bytes, the end
    // mark of the first.
    const Case cases[] = {
        // maxnog 2: five component lines and the end line fit, six do not.
        {line + line + line + line + line + fixc_end, nclcs_end, nclcs_reading, 208},
        {line + line + line + line + line + line + fixc_end, nclcs_end,
         no_end_data("n-fixc-data.txt", "nog", "maxnog"), 240},
        {"1 0 1 0 0 0 1\n", nclcs_end,
         "      Error. ic=0 for nog>0 in n-fixc-data.txt.\n" + echo("1 0 1 0 0 0 1\n") +
             form("component ic \"0\" is 0 for a node: a fixed node's component is 1 to 3",
                  "n-fixc-data.txt", 1),
         0},
        {"1 1 1 0 2 0 1\n", nclcs_end,
         "      Error. icind=0 for noind>0 in n-fixc-data.txt.\n" + echo("1 1 1 0 2 0 1\n") +
             form("component icind \"0\" is 0 for an independent node: its component is 1 to 3",
                  "n-fixc-data.txt", 1),
         0},
        // Both tests hold for the end line too.
        {"0 0 0 0 2 0 0\n", nclcs_end,
         "      Error. icind=0 for noind>0 in n-fixc-data.txt.\n" + echo("0 0 0 0 2 0 0\n") +
             form("component icind \"0\" is 0 for an independent node: its component is 1 to 3",
                  "n-fixc-data.txt", 1),
         0},
        {"3 1 1 0 0 0 1\n", nclcs_end,
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("3 1 1 0 0 0 1\n") +
             form("node no. nog \"3\" above 2", "n-fixc-data.txt", 1),
         0},
        {"1 4 1 0 0 0 1\n", nclcs_end,
         "      Error. integer parameter over the limit. ip = 2 \n" + echo("1 4 1 0 0 0 1\n") +
             form("component ic \"4\" above 3", "n-fixc-data.txt", 1),
         0},
        {"1 1 1 0 3 1 1\n", nclcs_end,
         "      Error. integer parameter over the limit. ip = 5 \n" + echo("1 1 1 0 3 1 1\n") +
             form("independent node no. noind \"3\" above 2", "n-fixc-data.txt", 1),
         0},
        {"1 1 1 0 1 4 1\n", nclcs_end,
         "      Error. integer parameter over the limit. ip = 6 \n" + echo("1 1 1 0 1 4 1\n") +
             form("component icind \"4\" above 3", "n-fixc-data.txt", 1),
         0},
        {"1 1 1 0 0 0\n", nclcs_end,
         "      Error. no. of parameters is illegal.\n" + echo("1 1 1 0 0 0\n"), 0},
        // maxnog 2: one node line and the end line fit, two do not.
        {fixc_end, "1 1\n" + nclcs_end, nclcs_reading, 16},
        {fixc_end, "1 1\n2 0\n" + nclcs_end,
         nclcs_reading + no_end_data("n-nclcs-data.txt", "nog", "maxnog"), 20},
        {fixc_end, "1 5\n",
         nclcs_reading + "      Error. integer parameter over the limit. ip = 2 \n" +
             echo("1 5\n") + form("local system lnoc \"5\" above 4", "n-nclcs-data.txt", 1),
         4},
        {fixc_end, "0 5\n",
         nclcs_reading + "      Error. integer parameter over the limit. ip = 2 \n" +
             echo("0 5\n") + form("local system lnoc \"5\" above 4", "n-nclcs-data.txt", 1),
         4},
        {fixc_end, "1\n", nclcs_reading + "      Error. no. of parameters is illegal.\n" + echo("1\n"),
         4},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = convert(wf, k.fixc, k.nclcs, 2);
        // The table also holds the two cases that just fit. They are told apart by a log that ends
        // with the second reading line and no error.
        bool ok = k.tail == nclcs_reading;
        EXPECT_EQ(o.status, ok ? 0 : 1) << k.fixc << k.nclcs;
        EXPECT_EQ(after(o.log, opening), k.tail) << k.fixc << k.nclcs;
        EXPECT_EQ(wf.read("n-fixc-data.tmp").size(), k.written) << k.fixc << k.nclcs;
    }
}

TEST(NFixcData, WriteFailureOfEachField)
{
    // One component record (40 bytes), its end (4), one node record (8), end.
    struct Case {
        // The number of bytes the writer takes before it fails, and the tag that the message must
        // then carry.
        std::size_t capacity;
        const char* tag;
    };
    // The capacities are the offsets at which fields start. The amplitude fills bytes 8 to 23, so
    // a capacity of 23 cuts it one byte short and is still reported as w-a0. The end marks at 40
    // and 52 use the same tags as the node numbers of their lists.
    const Case cases[] = {{0, "w-nog1"},  {4, "w-ic"},    {8, "w-a0"},    {23, "w-a0"},
                          {24, "w-noind"}, {28, "w-icind"}, {32, "w-acoef"}, {40, "w-nog1"},
                          {44, "w-nog2"},  {48, "w-lnoc"},  {52, "w-nog2"}};
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("n-fixc-data.txt", "1 2 1 0 0 0 1\n" + fixc_end);
        wf.write("n-nclcs-data.txt", "1 1\n" + nclcs_end);
        Outcome o = run_step(wf, {{"n-fixc-data.txt", "r"}, {"n-nclcs-data.txt", "r"}},
                             [&](std::vector<FILE*>& f, FILE* log) {
                                 // This stream takes the place of the output file, which is
                                 // therefore left out of the list above.
                                 FILE* out = model_test::limited_writer(k.capacity);
                                 n_rd_fixc_data(limits(5, 5, 5), f[0], f[1], out, log);
                             });
        EXPECT_EQ(o.status, 1) << k.capacity;
        std::string line = std::string("      Error. in n-fixc-data.tmp(") + k.tag + ").\n";
        // Just the end of the log is compared, because failures from byte 44 on come after the
        // second reading line. The size test keeps the unsigned subtraction from wrapping when the
        // log is shorter than the message.
        std::string tail = o.log.substr(o.log.size() < line.size() ? 0 : o.log.size() - line.size());
        EXPECT_EQ(tail, line) << k.capacity;
    }
}

TEST(NFixcData, LineLimitBeyondInt32)
{
    // 3 x maxnog exceeds the int32 range for the largest limit; the list
    // still ends at its end line.
    WorkFolder wf;
    // The node number equals the limit and is accepted. The line limit is 3 x 999999999 =
    // 2999999997, above the int32 maximum of 2147483647.
    wf.write("n-fixc-data.txt", "999999999 1 1 0 0 0 1\n" + fixc_end);
    wf.write("n-nclcs-data.txt", nclcs_end);
    Outcome o = run_step(wf,
                         {{"n-fixc-data.txt", "r"}, {"n-nclcs-data.txt", "r"}, {"n-fixc-data.tmp", "wb"}},
                         [&](std::vector<FILE*>& f, FILE* log) {
                             n_rd_fixc_data(limits(999999999, 5, 5), f[0], f[1], f[2], log);
                         });
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(wf.read("n-fixc-data.tmp").size(), 48u);
}

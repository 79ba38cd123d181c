// A node or element number that two records of a text carry is refused,
// naming both lines; a node of an axisymmetric model at r below 0, a node
// twice in one element, an element of property 0 or of an undefined type
// and a node of an undefined local system at its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/felm_read.hpp"
#include "model/lcs_read.hpp"
#include "model/node_read.hpp"
#include "model_fixture.hpp"

using model_test::after;
using model_test::form;
using model_test::i32_at;
using model_test::limits;
using model_test::run_step;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

// The end record of the local systems alone: no system.
const std::string no_systems = std::string(4 + 4 + 8 * 12, '\0');

Outcome nodes(WorkFolder& wf, const std::string& text, int isw_dim, int maxnog = 10)
{
    wf.write("t-lcs-struct.tmp", no_systems);
    wf.write("t-node-data.txt", text);
    const cntl c = limits(maxnog, 10, 10, isw_dim);
    return run_step(wf,
                    {{"t-lcs-struct.tmp", "rb"}, {"t-node-data.txt", "r"},
                     {"t-nodes-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        t_rd_node_data(c, f[0], f[1], f[2], log);
                    });
}

Outcome elements(WorkFolder& wf, const std::string& text, int maxfelm = 10)
{
    wf.write("t-felm-data.txt", text);
    const cntl c = limits(30, maxfelm, 5);
    return run_step(wf, {{"t-felm-data.txt", "r"}, {"t-felms-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        t_rd_felm_data(c, f[0], f[1], log, t_felm_type_set::solver);
                    });
}

Outcome systems(WorkFolder& wf, const std::string& text)
{
    wf.write("t-lcs-data.txt", text);
    const cntl c = limits(10, 10, 10);
    return run_step(wf, {{"t-lcs-data.txt", "r"}, {"t-lcs-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) { t_rd_lcs_data(c, f[0], f[1], log); });
}

} // namespace

TEST(ModelNumbers, ALocalSystemGivenTwiceIsRefused)
{
    const std::string system = " 0 0\n0 0 0\n1 0 0\n0 1 0\n";
    WorkFolder wf;
    const Outcome o = systems(wf, "2" + system + "5" + system + "2" + system + "0 0 0\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(after(o.log, "    === in func. t_rd_lcs_data ===\n        Now, reading "
                           "t-lcs-data.txt. \n"),
              "      Error. local system no. 2 is given twice: lines 1 and 9 of "
              "t-lcs-data.txt.\n");
    WorkFolder ok;
    EXPECT_EQ(systems(ok, "2" + system + "5" + system + "0 0 0\n").status, 0);
}

TEST(ModelNumbers, OneNumberTwiceOrANegativeRadiusIsRefused)
{
    const std::string node_opening =
        "    === in func. t_rd_node_data ===\n        Now, reading t-node-data.txt. \n";
    const std::string felm_opening =
        "    === in func. t_rd_felm_data ===\n        Now, reading t-felm-data.txt. \n";
    struct Row {
        const char* name;
        bool node_text;
        int isw_dim;
        std::string text;
        std::string tail;   // the log after the opening; empty: the run ends 0
    };
    const Row rows[] = {
        {"node twice", true, 0, "1 0 0 0 0\n2 0 1 0 0\n3 0 1 1 0\n2 0 0 1 0\n0 0 0 0 0\n",
         "      Error. node no. 2 is given twice: lines 2 and 4 of t-node-data.txt.\n"},
        {"nodes once", true, 0, "3 0 0 0 0\n1 0 1 0 0\n2 0 1 1 0\n0 0 0 0 0\n", ""},
        // Each element takes two lines: its head and its nodes.
        {"element twice", false, 0,
         "4 203 1\n1 2 3\n5 203 1\n2 4 3\n4 204 1\n1 2 4 3\n0 0 0\n",
         "      Error. element no. 4 is given twice: lines 1 and 5 of t-felm-data.txt.\n"},
        {"elements once", false, 0, "4 203 1\n1 2 3\n5 203 1\n2 4 3\n0 0 0\n", ""},
        {"axisymmetric node at r < 0", true, 1, "1 0 0 0 0\n2 0 -1e-3 0 0\n0 0 0 0 0\n",
         "      Error. double parameter over the limit. ip = 3 \n"
         "             at line : 2 0 -1e-3 0 0\n" +
             form("radius r of an axisymmetric model (m) \"-1e-3\" below 0", "t-node-data.txt",
                  2)},
        {"planar node at x < 0", true, 0, "1 0 0 0 0\n2 0 -1e-3 0 0\n0 0 0 0 0\n", ""},
        // A corner given twice collapses the quadrilateral into a triangle
        // that still integrates, to a wrong value.
        {"node twice in an element", false, 0, "4 203 1\n1 2 3\n5 204 1\n1 2 2 12\n0 0 0\n",
         "      Error. node no. 2 is given twice in element 5. ip = 3 \n"
         "             at line : 1 2 2 12\n" +
             form("node no. \"2\" is given twice in element 5", "t-felm-data.txt", 4)},
        {"node twice, first and last corner", false, 0, "7 203 2\n3 1 3\n0 0 0\n",
         "      Error. node no. 3 is given twice in element 7. ip = 3 \n"
         "             at line : 3 1 3\n" +
             form("node no. \"3\" is given twice in element 7", "t-felm-data.txt", 2)},
        // Property 0 names no material.
        {"element of property 0", false, 0, "4 203 1\n1 2 3\n5 204 0\n1 2 4 3\n0 0 0\n",
         "      Error. integer parameter over the limit. ip = 3 \n"
         "             at line : 5 204 0\n" +
             form("property no. nop of an element \"0\" not above 0", "t-felm-data.txt", 3)},
        {"an undefined type names its line", false, 0, "4 203 1\n1 2 3\n5 205 1\n1 2 4 3\n0 0 0\n",
         "      Error. finite element type no. is illegal.\n"
         "             noe = 5 .\n"
         "             at line : 5 205 1\n" +
             form("element type \"205\" is no element type of the model's dimension",
                  "t-felm-data.txt", 3)},
        {"a node of an undefined local system", true, 0, "1 0 0 0 0\n2 1 1 0 0\n0 0 0 0 0\n",
         "      Error. lcs_data not defined. lno = 1 \n"
         "             at line : 2 1 1 0 0\n" +
             form("local system lno \"1\" names no system of t-lcs-struct.tmp",
                  "t-node-data.txt", 2)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        const Outcome o = r.node_text ? nodes(wf, r.text, r.isw_dim) : elements(wf, r.text);
        EXPECT_EQ(o.status, r.tail.empty() ? 0 : 1) << o.log;
        if (!r.tail.empty()) {
            EXPECT_EQ(after(o.log, r.node_text ? node_opening : felm_opening), r.tail);
        }
    }
}

namespace {

// A long list: numbers[k] on the k-th record, each node on a line of its
// own, each triangle on two.
std::string node_text(const std::vector<int>& numbers, const char* start, const char* eol)
{
    std::string text = start;
    for (int nog : numbers)
        text += std::to_string(nog) + " 0 1.5 2.5 0" + eol;
    return text + "0 0 0 0 0" + eol;
}

std::string element_text(const std::vector<int>& numbers)
{
    std::string text;
    for (int noe : numbers)
        text += std::to_string(noe) + " 203 1\n1 2 3\n";
    return text + "0 0 0\n";
}

} // namespace

// Long lists that rise but near their end: the check reads the list again
// and sorts it, naming the lines a short list names (the smallest number
// given twice, its first two lines), and writes each record once.
TEST(ModelNumbers, ANumberOutOfOrderNearTheEndOfALongListIsFoundOnASecondReading)
{
    constexpr int count = 20000;
    std::vector<int> rising(count);
    for (int k = 0; k < count; ++k)
        rising[k] = k + 1;
    auto with = [&](std::vector<std::pair<int, int>> changes) {
        std::vector<int> numbers = rising;
        for (const auto& [line, number] : changes)
            numbers[line - 1] = number;
        return numbers;
    };
    const std::string last = std::to_string(count);
    const std::vector<int> swapped = with({{count - 1, count}, {count, count - 1}});
    struct Row {
        const char* name;
        bool node_text;
        std::string text;
        std::string tail;   // the log after the opening; empty: the run ends 0
    };
    const Row rows[] = {
        {"node 3 again on the last line", true, node_text(with({{count, 3}}), "", "\n"),
         "      Error. node no. 3 is given twice: lines 3 and " + last +
             " of t-node-data.txt.\n"},
        // The number named is the smallest given twice, not the first
        // found out of order.
        {"nodes 500 and 7 again", true, node_text(with({{count - 1, 500}, {count, 7}}), "", "\n"),
         "      Error. node no. 7 is given twice: lines 7 and " + last +
             " of t-node-data.txt.\n"},
        {"the last two nodes swapped", true, node_text(swapped, "", "\n"), ""},
        // The mark is skipped on the second reading too.
        {"swapped, with a byte-order mark and CR LF", true,
         node_text(swapped, "\xEF\xBB\xBF", "\r\n"), ""},
        {"element 2 again last", false, element_text(with({{count, 2}})),
         "      Error. element no. 2 is given twice: lines 3 and " + std::to_string(2 * count - 1) +
             " of t-felm-data.txt.\n"},
        {"the last two elements swapped", false, element_text(swapped), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        const Outcome o = r.node_text ? nodes(wf, r.text, 0, count + 1)
                                      : elements(wf, r.text, count + 1);
        EXPECT_EQ(o.status, r.tail.empty() ? 0 : 1) << o.log;
        if (!r.tail.empty()) {
            EXPECT_EQ(after(o.log, r.node_text ? "    === in func. t_rd_node_data ===\n        "
                                                 "Now, reading t-node-data.txt. \n"
                                               : "    === in func. t_rd_felm_data ===\n        "
                                                 "Now, reading t-felm-data.txt. \n"),
                      r.tail);
            continue;
        }
        // Each record once, in the text's order, and the end record.
        const std::size_t size = r.node_text ? 32 : 92;
        const std::string out = wf.read(r.node_text ? "t-nodes-struct.tmp" : "t-felms-struct.tmp");
        ASSERT_EQ(out.size(), (count + 1) * size);
        EXPECT_EQ(i32_at(out, (count - 2) * size), count);
        EXPECT_EQ(i32_at(out, (count - 1) * size), count - 1);
        EXPECT_EQ(i32_at(out, count * size), 0);
    }
}

// A text that cannot be read again (a pipe) keeps every number as it goes.
TEST(ModelNumbers, ANodeListFromAPipeIsCheckedAsItIsRead)
{
    WorkFolder wf;
    wf.write("t-lcs-struct.tmp", no_systems);
    wf.write("t-node-data.txt", node_text({1, 4, 2, 3, 4, 5}, "", "\n"));
    const cntl c = limits(10, 10, 10);
    const Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* lcs = std::fopen("t-lcs-struct.tmp", "rb");
        FILE* text = popen("cat t-node-data.txt", "r");
        FILE* out = std::fopen("t-nodes-struct.tmp", "wb");
        t_rd_node_data(c, lcs, text, out, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(after(o.log, "    === in func. t_rd_node_data ===\n        Now, reading "
                           "t-node-data.txt. \n"),
              "      Error. node no. 4 is given twice: lines 2 and 5 of t-node-data.txt.\n");
}

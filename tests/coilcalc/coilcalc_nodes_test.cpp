// coilcalc checks the node and element results of each analysis against
// the model ("t-nodes-struct.tmp" and the element file): results of another
// model, or a file cut or spliced, would pass for this one's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "coil_fixture.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

struct Kind {
    const char* line;   // of "fort.15"
    const char* log;
    const char* felm;
    std::size_t felm_size;
    const char* nresl;
    bool complex;
};

const Kind kinds[] = {
    {"2 1 0 0 1 0", "linstatc.log", "sc-felm-struct.tmp", sizeof(sc_felm), "sc-nresl-struct.tmp",
     false},
    {"2 1 0 2 1 0", "lineddyc.log", "as-felm-struct.tmp", sizeof(as_felm), "as-nresl-struct.tmp",
     true},
    {"2 1 2 1 1 0", "nontranc.log", "at-felm-struct.tmp", sizeof(at_felm),
     "at-nresl2-struct.tmp", false},
};

// Element 1 (204) on nodes 1 2 3 and 1 again, element 2 (203) on 2 3 1:
// node 4 of "t-nodes-struct.tmp" is used by no element.
void give_nodes(const WorkFolder& wf, const Kind& k)
{
    std::string s = wf.read(k.felm);
    const std::int32_t e1[4] = {1, 2, 3, 1}, e2[3] = {2, 3, 1};
    std::memcpy(s.data() + 12, e1, sizeof e1);
    std::memcpy(s.data() + k.felm_size + 12, e2, sizeof e2);
    wf.write(k.felm, s);
}

std::string node_results(const Kind& k, const std::vector<int>& nogs)
{
    if (!k.complex)
        return selka_test::node_value_bytes(nogs, 0.0);
    std::vector<as_nresl> r;
    for (int n : nogs)
        r.push_back({n, 0, {}});
    return selka_test::records_bytes(r);
}

} // namespace

TEST(CoilcalcNodes, NodeResultsHoldEachUsedNodeOnce)
{
    struct Row {
        const char* what;
        std::vector<int> nogs;
        const char* fault;   // the error's second line; nullptr: the run goes through
    };
    const Row rows[] = {
        {"each node once, in another order", {3, 1, 4, 2}, nullptr},
        {"without the node no element uses", {1, 2, 3}, nullptr},
        {"a node left out", {1, 2, 4}, "no record of node no. 3."},
        {"a node twice", {1, 2, 2, 3}, "two records of node no. 2."},
        {"a node the model lacks", {1, 2, 3, 5}, "node no. 5 is no node of the model."},
    };
    for (const Kind& k : kinds) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(k.log) + ": " + r.what);
            WorkFolder wf;
            coil_fix::write_all(wf, coil_fix::two_elements());
            give_nodes(wf, k);
            wf.write(k.nresl, node_results(k, r.nogs));
            wf.write("fort.15", std::string(k.line) + "\n");
            const int status = wf.run("coilcalc");
            if (r.fault == nullptr) {
                EXPECT_EQ(status, 0) << wf.read(k.log);
                EXPECT_NE(wf.read("fort.17"), "");
                continue;
            }
            EXPECT_EQ(status, 1);
            const std::string log = wf.read(k.log);
            EXPECT_TRUE(log.ends_with(std::string("      Error. in ") + k.nresl + "(r).\n" +
                                      "             " + r.fault + "\n"))
                << log;
            EXPECT_EQ(wf.read("fort.16"), coil_fix::banner);
            EXPECT_EQ(wf.read("fort.17"), "");
        }
    }
}

// The element values (the results, the centres, the areas) must be one
// record of each element of the element file: an element without one added
// nothing to R and L, one with two its eddy current twice, exit 0.
TEST(CoilcalcNodes, ElementValuesHoldEachElementOnce)
{
    struct File {
        const char* line;   // of "fort.15"
        const char* log;
        const char* name;
        std::size_t size;   // of a record
        std::size_t end;    // of the end record
        bool typed;         // a record of no element fails the type check first
    };
    const File files[] = {
        {"2 1 0 2 1 0", "lineddyc.log", "as-eresl-struct.tmp", sizeof(as_eresl), sizeof(as_eresl),
         true},
        {"2 1 2 1 1 0", "nontranc.log", "at-eresl2-struct.tmp", sizeof(at_eresl),
         sizeof(at_eresl), false},
        {"2 1 0 1 1 0", "lintranc.log", "t-felm-cntr.tmp", 28, 4, false},
        {"2 1 0 0 1 0", "linstatc.log", "t-felm-vole.tmp", 12, 4, false},
    };
    struct Row {
        const char* what;
        std::vector<int> order;   // the records of elements 1 and 2 by place, 3: a copy of 2 as 3
        const char* fault;        // nullptr: the run goes through
    };
    const Row rows[] = {
        {"in another order", {2, 1}, nullptr},
        {"an element left out", {1}, "no record of element no. 2."},
        {"an element twice", {1, 2, 2}, "two records of element no. 2."},
        {"an element the model lacks", {1, 2, 3}, "element no. 3 is no element of the model."},
    };
    for (const File& f : files) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(f.name) + ": " + r.what);
            WorkFolder wf;
            coil_fix::write_all(wf, coil_fix::two_elements());
            const std::string whole = wf.read(f.name);
            std::string bytes;
            for (const int e : r.order) {
                std::string rec = whole.substr(f.size * static_cast<std::size_t>(e == 3 ? 1 : e - 1),
                                               f.size);
                std::memcpy(rec.data(), &e, 4);
                bytes += rec;
            }
            wf.write(f.name, bytes + std::string(f.end, '\0'));
            wf.write("fort.15", std::string(f.line) + "\n");
            const int status = wf.run("coilcalc");
            if (r.fault == nullptr) {
                EXPECT_EQ(status, 0) << wf.read(f.log);
                EXPECT_NE(wf.read("fort.17"), "");
                continue;
            }
            EXPECT_EQ(status, 1);
            const std::string second =
                f.typed && r.order.back() == 3 ? "element type is different. " : r.fault;
            const std::string log = wf.read(f.log);
            EXPECT_NE(log.find(std::string("      Error. in ") + f.name + "(r)"), std::string::npos)
                << log;
            EXPECT_TRUE(log.ends_with("             " + second + "\n")) << log;
            EXPECT_EQ(wf.read("fort.16"), coil_fix::banner);
            EXPECT_EQ(wf.read("fort.17"), "");
        }
    }
}

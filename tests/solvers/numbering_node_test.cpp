// The unknown numbering of the three analyses: node records, fixed
// conditions and dependencies, reference checks and their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fem2d_fixture.hpp"
#include "numbering_steps.hpp"
#include "work_folder.hpp"

using namespace fem2d_test;
using model_test::i32_at;
using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

const Kind kinds[] = {Kind::harmonic, Kind::transient, Kind::scalar};

// The input of one run before it is turned into files. Tests change a copy of it and then call
// write_model, so a change made after that call has no effect on the run.
struct Model {
    std::vector<Node> nodes;
    std::vector<Elem> elems;
    std::vector<Fix> fixes;
    std::vector<Belm> belms;
    // Number of edge records placed before the fixed nodes in the eddy-current files. The byte
    // offsets in FixedConditionFileErrors count on two of them.
    int edges = 2;
};

// Nodes 1..5 used by a triangle and a quadrilateral, node 3 fixed; nodes 6
// and 7 defined but used by no element, node 6 named in the fixed
// conditions.
Model five_nodes()
{
    // The seven nodes lie on one straight line, which the numbering accepts because it does not
    // look at element shape. The z of 7.0 differs from the 0.0 expected in the output, so a copied
    // z would show.
    Model m;
    for (int k = 1; k <= 7; ++k)
        m.nodes.push_back({k, 0.5 * k, 1.0 - 0.25 * k, 7.0});
    m.elems = {{1, 203, 1, {1, 2, 3}}, {2, 204, 1, {2, 4, 5, 3}}};
    // A fix gives the node, the real and imaginary value, the independent node (0 for none) and
    // the coefficient. With no independent node, node 3 is fixed at its value.
    m.fixes = {{3, 2.5, -1.5, 0, 0.75}, {6, 4.0, 0.5, 0, 3.0}};
    return m;
}

// Writes the four input files under the names the analysis opens. The boundary file is written
// even for runs that do not read it; the iswbelm limit decides that.
void write_model(const WorkFolder& wf, Kind kind, const Model& m)
{
    wf.write("t-nodes-struct.tmp", nodes_bytes(m.nodes));
    wf.write("t-felms-struct.tmp", felms_bytes(m.elems));
    wf.write(name(kind, "fixc-data.tmp"), fixc_bytes(kind, m.fixes, m.edges));
    wf.write(name(kind, "belm-struct.tmp"), belm_bytes(kind, m.belms));
}

// A failed open leaves a line in the log, so the exact log comparisons show which file was the
// cause. The null pointer is still returned to the caller.
FILE* open_or_note(const std::string& file, const char* mode, FILE* log)
{
    FILE* fp = std::fopen(file.c_str(), mode);
    if (fp == nullptr)
        std::fprintf(log, "test: cannot open %s\n", file.c_str());
    return fp;
}

// Runs the analysis' numbering as its driver does: the check step of the
// eddy-current analyses, then the numbering step.
Outcome numbering(const WorkFolder& wf, Kind kind, const cntl& c)
{
    return run_captured(wf.path(), [&](FILE* log) {
        const std::string belm_file = name(kind, "belm-struct.tmp");
        // The check step gets the boundary elements of the eddy-current analyses. The scalar
        // analysis has no such step and hands them to its numbering step instead, which is why its
        // boundary errors appear under another opening line.
        if (kind != Kind::scalar) {
            FILE* nodes = open_or_note("t-nodes-struct.tmp", "rb", log);
            FILE* felms = open_or_note("t-felms-struct.tmp", "rb", log);
            // A null stream stands for a run without boundary elements.
            FILE* belm = c.iswbelm == 1 ? open_or_note(belm_file, "rb", log) : nullptr;
            (kind == Kind::harmonic ? eas_check_node_data : eat_check_node_data)(c, nodes, felms,
                                                                                 belm, log);
            std::fclose(nodes);
            std::fclose(felms);
            if (belm != nullptr)
                std::fclose(belm);
        }
        // The files are opened afresh because the check step has read its streams forward; the
        // numbering has to start at the first record again.
        FILE* nodes = open_or_note("t-nodes-struct.tmp", "rb", log);
        FILE* felms = open_or_note("t-felms-struct.tmp", "rb", log);
        FILE* fixc = open_or_note(name(kind, "fixc-data.tmp"), "rb", log);
        FILE* belm = kind == Kind::scalar && c.iswbelm == 1 ? open_or_note(belm_file, "rb", log)
                                                            : nullptr;
        FILE* out = open_or_note(name(kind, "node-struct.tmp"), "wb", log);
        if (kind == Kind::harmonic)
            eas_set_node_struct(c, nodes, felms, fixc, out, log);
        else if (kind == Kind::transient)
            eat_set_node_struct(c, nodes, felms, fixc, out, log);
        else
            esc_set_node_struct(c, nodes, felms, fixc, belm, out, log);
        // Closing the output flushes it, so the node file is complete when a test reads it back.
        // The boundary stream may be null and is skipped then.
        for (FILE* fp : {nodes, felms, fixc, belm, out})
            if (fp != nullptr)
                std::fclose(fp);
    });
}

// The opening lines of a run that gets as far as the numbering: two for the eddy-current analyses,
// one for the scalar analysis. Tests of errors found by the check step cut this down to the first
// line.
std::string opening(Kind kind)
{
    const std::string p = kind == Kind::harmonic ? "eas" : kind == Kind::transient ? "eat" : "esc";
    std::string s;
    if (kind != Kind::scalar)
        s += "    === in func. " + p + "_check_node_data ===\n";
    return s + "    === in func. " + p + "_set_node_struct ===\n";
}

std::string ndim_line(int ndim)
{
    return "      ndim(total no. of unknown) = " + std::to_string(ndim) + " \n";
}

// The unknown numbers of the node records in the file, in file order.
std::vector<int> unknowns(const WorkFolder& wf, Kind kind)
{
    const std::string bytes = wf.read(name(kind, "node-struct.tmp"));
    // Bytes in one node record; the harmonic record is 8 longer than the other two.
    const std::size_t size = kind == Kind::harmonic ? 64 : 56;
    std::vector<int> out;
    // Stops at the end record, whose node number is 0, or when less than a whole record is left.
    // The unknown number sits 32 bytes into a record, so that of the second harmonic record is at
    // 64 + 32 = 96.
    for (std::size_t at = 0; at + size <= bytes.size() && i32_at(bytes, at) != 0; at += size)
        out.push_back(i32_at(bytes, at + 32));
    return out;
}

} // namespace

TEST(Numbering, NodeRecordsOfFiveNodesWithNodeThreeFixed)
{
    for (Kind kind : kinds) {
        WorkFolder wf;
        write_model(wf, kind, five_nodes());
        Outcome out = numbering(wf, kind, numb_limits(10));
        ASSERT_EQ(out.status, 0) << out.log;
        // Nodes 1, 2, 4 and 5 are on elements and free, which makes four unknowns. Node 3 is fixed
        // and nodes 6 and 7 are on no element, so they add none.
        EXPECT_EQ(out.log, opening(kind) + ndim_line(4));

        // Free nodes: fai0 0, acoef 1. The fixed node keeps its value and
        // coefficient; node 6, used by no element, has unknown 0 and keeps
        // what the fixed conditions gave it; node 7 all zero. z is 0.0.
        const bool cplx = kind == Kind::harmonic;
        // Only the harmonic records keep the imaginary parts of the fixed values; for the other
        // two analyses the expected value is 0.
        Bytes b;
        // Numbers run upward in node order over the free nodes. -1 marks a fixed node and 0 a node
        // on no element, so node 4 takes 3 right after node 2 took 2.
        const int nufai[] = {1, 2, -1, 3, 4, 0, 0};
        for (int k = 1; k <= 7; ++k) {
            double re = 0.0, im = 0.0, acoef = 1.0;
            if (k == 3)
                re = 2.5, im = cplx ? -1.5 : 0.0, acoef = 0.75;
            if (k == 6)
                re = 4.0, im = cplx ? 0.5 : 0.0, acoef = 3.0;
            // Node 7 is on no element and in no fixed condition, so even its coefficient stays 0
            // where a free node has 1.
            if (k == 7)
                acoef = 0.0;
            node_record(b, kind, k, 0.5 * k, 1.0 - 0.25 * k, nufai[k - 1], re, im, acoef);
        }
        node_end(b, kind);
        // The whole file is compared, which covers the end record and the absence of anything
        // after it.
        EXPECT_EQ(wf.read(name(kind, "node-struct.tmp")), b.s) << prefix(kind);
    }
}

TEST(Numbering, DependenciesResolveInAscendingNodeOrder)
{
    struct Case {
        const char* what;
        std::vector<Fix> fixes;
        std::vector<int> nufai;   // of nodes 1..7, when the run completes
        std::string error;
    };
    // One pass in node order gives out the numbers, and a dependent node copies that of its
    // independent node, which must have one by then. With 4 on 2 and 2 on 1: node 1 gets 1, node 2
    // copies 1, node 3 gets 2, node 4 copies 1 from node 2, node 5 gets 3. An independent node
    // that is fixed, unused or not yet numbered gives the same error. The coefficient is tested by
    // magnitude, so -1e-10 passes at eps_zero = 1e-10 and 0.99e-10 does not.
    const Case cases[] = {
        {"node 2 on node 4, itself dependent on node 1: 4 has no unknown yet",
         {{2, 0, 0, 4, 1.0}, {4, 0, 0, 1, 1.0}}, {},
         "      Error. the independent node is fixed.\n"
         "             the dependent node no. === 2 \n"},
        {"the pair swapped: node 4 on node 2 on node 1, all three share unknown 1",
         {{4, 0, 0, 2, 1.0}, {2, 0, 0, 1, 1.0}}, {1, 1, 2, 1, 3, 0, 0}, ""},
        {"independent node used by no element",
         {{2, 0, 0, 7, 1.0}}, {},
         "      Error. the independent node is fixed.\n"
         "             the dependent node no. === 2 \n"},
        {"independent node fixed", {{3, 1, 0, 0, 1.0}, {5, 0, 0, 3, 1.0}}, {},
         "      Error. the independent node is fixed.\n"
         "             the dependent node no. === 5 \n"},
        {"a node depending on itself", {{1, 0, 0, 1, 1.0}}, {},
         "      Error. the independent node is fixed.\n"
         "             the dependent node no. === 1 \n"},
        {"a later record for the same node replaces the earlier one",
         {{5, 0, 0, 0, 1.0}, {5, 0, 0, 1, 2.0}}, {1, 2, 3, 4, 1, 0, 0}, ""},
        {"coefficient equal to eps_zero is accepted", {{5, 0, 0, 1, -1e-10}},
         {1, 2, 3, 4, 1, 0, 0}, ""},
        {"coefficient below eps_zero is rejected", {{5, 0, 0, 1, 0.99e-10}}, {},
         "      Error. coefficient of unknown is zero.\n"
         "             the dependent node no. === 5 \n"},
    };
    for (Kind kind : kinds) {
        for (const Case& cs : cases) {
            WorkFolder wf;
            Model m = five_nodes();
            // The fixes of the case replace those of the model, so node 3 is free here unless the
            // case fixes it. That is why it takes a number in the expected lists.
            m.fixes = cs.fixes;
            write_model(wf, kind, m);
            cntl c = numb_limits(10);
            // Set to the very size of the coefficient in the last accepted case, so that the
            // comparison is tested at equality.
            c.eps_zero = 1e-10;
            Outcome out = numbering(wf, kind, c);
            if (cs.error.empty()) {
                EXPECT_EQ(out.status, 0) << cs.what << out.log;
                EXPECT_EQ(unknowns(wf, kind), cs.nufai) << cs.what;
                // Dependent nodes reuse a number, so the count of unknowns is the largest number
                // and not the count of numbered nodes: {1, 1, 2, 1, 3, 0, 0} has 3.
                const int ndim = *std::max_element(cs.nufai.begin(), cs.nufai.end());
                EXPECT_EQ(out.log, opening(kind) + ndim_line(ndim)) << cs.what;
            } else {
                // A refused dependency ends the run before the line with the unknown count is
                // printed, so that line is missing from the expected log.
                EXPECT_EQ(out.status, 1) << cs.what;
                EXPECT_EQ(out.log, opening(kind) + cs.error) << cs.what;
            }
        }
    }
}

TEST(Numbering, ElementOrderDoesNotChangeTheNodeRecords)
{
    // A 3 x 3 grid of quadrilaterals and triangles, left edge fixed.
    Model m;
    // No edge records are needed here; the eddy-current files then hold just the fixed nodes after
    // the end of the edge list.
    m.edges = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            m.nodes.push_back({4 * j + i + 1, 0.1 * i, 0.2 * j});
    int noe = 1;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int n = 4 * j + i + 1;
            // Cells alternate like a chessboard: five quadrilaterals and four pairs of triangles,
            // 13 elements in all. A pair is split along the diagonal from n to n + 5, in the first
            // row between nodes 2 and 7.
            if ((i + j) % 2 == 0)
                m.elems.push_back({noe++, 204, 1, {n, n + 1, n + 5, n + 4}});
            else {
                m.elems.push_back({noe++, 203, 1, {n, n + 1, n + 5}});
                m.elems.push_back({noe++, 203, 1, {n, n + 5, n + 4}});
            }
        }
    // Fixes nodes 1, 5, 9 and 13, the left end of each row of four.
    for (int j = 0; j < 4; ++j)
        m.fixes.push_back({4 * j + 1, 0.0});
    // Node numbers in the node file need not be ascending either.
    std::mt19937 rng(11);
    for (Kind kind : kinds) {
        WorkFolder wf;
        write_model(wf, kind, m);
        ASSERT_EQ(numbering(wf, kind, numb_limits(20)).status, 0);
        const std::string reference = wf.read(name(kind, "node-struct.tmp"));
        // Twelve free nodes are numbered row by row, each row opening with its fixed node. The
        // list is checked once on the ordered model; the shuffled ones are then compared with that
        // file.
        EXPECT_EQ(unknowns(wf, kind),
                  (std::vector<int>{-1, 1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12}));
        for (int trial = 0; trial < 3; ++trial) {
            // Each trial starts from the ordered model and overwrites the input files in the same
            // folder. The generator is shared by the three analyses, so they go through different
            // shuffles.
            Model shuffled = m;
            std::shuffle(shuffled.elems.begin(), shuffled.elems.end(), rng);
            std::shuffle(shuffled.nodes.begin(), shuffled.nodes.end(), rng);
            write_model(wf, kind, shuffled);
            ASSERT_EQ(numbering(wf, kind, numb_limits(20)).status, 0);
            EXPECT_EQ(wf.read(name(kind, "node-struct.tmp")), reference) << prefix(kind);
        }
    }
}

TEST(Numbering, AxisymmetricRadius)
{
    for (Kind kind : kinds) {
        WorkFolder wf;
        Model m = five_nodes();
        // A radius of exactly 0 must pass in an axisymmetric run.
        m.nodes[0].x = 0.0;
        write_model(wf, kind, m);
        cntl c = numb_limits(10);
        c.isw_dim = 1;
        EXPECT_EQ(numbering(wf, kind, c).status, 0) << "r = 0 is on the axis";
        // nodes[3] is node 4. No tolerance applies: even -1e-9 counts as a negative radius.
        m.nodes[3].x = -1e-9;
        write_model(wf, kind, m);
        Outcome out = numbering(wf, kind, c);
        EXPECT_EQ(out.status, 1);
        // Both opening lines are expected for the eddy-current analyses, since the radius is
        // tested in the numbering step and the check step lets it pass.
        EXPECT_EQ(out.log, opening(kind) + "      Error. radius < 0.0 for AX.  nog === 4 \n");
        // The same files pass once isw_dim is 0, so the error depends on the kind of geometry and
        // not on the data alone.
        c.isw_dim = 0;
        EXPECT_EQ(numbering(wf, kind, c).status, 0) << "planar x may be negative";
    }
}

TEST(Numbering, ReferenceAndRangeErrors)
{
    struct Case {
        const char* what;
        // Changes the model, the limits or both before the files are written, so that one function
        // can place a number just past a limit.
        std::function<void(Model&, cntl&)> change;
        std::string error;
        bool in_check;   // raised by the eddy-current check step already
    };
    // The base model has 7 nodes, 2 elements and 4 unknowns, with maxnog 10 and maxfelm 20. Node 9
    // is within the limit but not in the file, node 11 is beyond the limit, and the two have
    // different messages. Positions j and record numbers count from 1. Seven nodes fail at maxnog
    // = 7 because the end record needs the eighth place. Errors on fixed conditions or the unknown
    // count can only come from the numbering step, as the check step gets no fixed-condition file.
    const Case cases[] = {
        {"element node not in the node file",
         [](Model& m, cntl&) { m.elems[1].nodes[2] = 9; },
         "      Error. node no. 9 not defined.\n"
         "             element 2 of t-felm-data.txt names it; t-node-data.txt has no node 9.\n",
         true},
        {"element node above maxnog",
         [](Model& m, cntl&) { m.elems[1].nodes[2] = 11; },
         "      Error. fem-connection node no. over the limit.\n"
         "             element no. = 2 j = 3 .\n", true},
        {"element node 0 among the used slots",
         [](Model& m, cntl&) { m.elems[0].nodes[0] = 0; },
         "      Error. fem-connection node no. over the limit.\n"
         "             element no. = 1 j = 1 .\n", true},
        {"unknown element type",
         [](Model& m, cntl&) { m.elems[1].type = 304; },
         "      Error. finite element type no. is illegal.\n"
         "             noe = 2 .\n", true},
        {"element number above maxfelm",
         [](Model& m, cntl& c) { m.elems[1].noe = c.maxfelm + 1; },
         "      Error. finite element no. over the limit.\n"
         "             in t-felms-struct.tmp, record 2: noe = 21, outside 0 .. maxfelm = 20.\n", true},
        {"node number above maxnog",
         [](Model& m, cntl&) { m.nodes[6].nog = 11; },
         "      Error. node no. over the limit.\n"
         "             in t-nodes-struct.tmp, record 7: nog = 11, outside 0 .. maxnog = 10.\n", true},
        {"node list reaching maxnog without its end record",
         [](Model&, cntl& c) { c.maxnog = 7; },
         "      Error. in t-nodes-struct.tmp(r).\n"
         "             There is no end-data(nog=0),\n"
         "             or, maxnog is too small.\n", true},
        {"more unknowns than maxndim",
         [](Model&, cntl& c) { c.maxndim = 3; },
         "      Error. unknown no. over the limit.\n", false},
        {"fixed node above maxnog",
         [](Model& m, cntl&) { m.fixes[0].nog = 11; },
         "      Error. node no. in fix-data over the limit.\n", false},
        {"independent node above maxnog",
         [](Model& m, cntl&) { m.fixes[1].noi = 11; },
         "      Error. noi in fix-data over the limit.\n"
         "             the dependent node no. === 6 \n", false},
    };
    for (Kind kind : kinds) {
        for (const Case& cs : cases) {
            WorkFolder wf;
            Model m = five_nodes();
            cntl c = numb_limits(10);
            // Must come before write_model, which turns the changed model into files; the limits
            // go to the run directly.
            cs.change(m, c);
            write_model(wf, kind, m);
            Outcome out = numbering(wf, kind, c);
            EXPECT_EQ(out.status, 1) << cs.what;
            std::string expected = opening(kind) + cs.error;
            // An error in the check step ends the run before the numbering prints its line, so
            // only the first opening line is kept, with its line end.
            if (kind != Kind::scalar && cs.in_check)
                expected = opening(kind).substr(0, opening(kind).find('\n') + 1) + cs.error;
            EXPECT_EQ(out.log, expected) << prefix(kind) << ": " << cs.what;
        }
    }
}

TEST(Numbering, BoundaryElements)
{
    struct Case {
        const char* what;
        std::vector<Belm> belms;
        int maxbelm;
        std::string error;
    };
    // The edge {5, 7} passes on node 5 and fails on node 7, which is defined but on no element.
    // Type 102 takes two nodes and 103 three. The end record counts against maxbelm, so even an
    // empty list fails at 0. The @ stands for the prefix of the analysis, since the messages name
    // its own boundary file.
    const Case cases[] = {
        {"boundary edges on element nodes", {{1, 102, {1, 2}}, {2, 103, {2, 4, 5}}}, 5, ""},
        {"a boundary node on no finite element", {{1, 102, {5, 7}}}, 5,
         "      Error. node no. 7 is illegal.\n"
         "             Because, the node in boundary element\n"
         "             refered by no finite element.\n"},
        {"boundary type other than 102 and 103", {{1, 104, {1, 2, 3}}}, 5,
         "      Error. boundary element type no. is illegal.\n"
         "             nob = 1 .\n"},
        {"boundary node above maxnog", {{3, 103, {1, 2, 11}}}, 5,
         "      Error. bem-connection node no. over the limit.\n"
         "             element no. = 3 j = 3 .\n"},
        {"boundary element number above maxbelm", {{6, 102, {1, 2}}}, 5,
         "      Error. boundary element no. over the limit.\n"
         "             in @-belm-struct.tmp, record 1: nob = 6, outside 0 .. maxbelm = 5.\n"},
        {"maxbelm 0 leaves no room for the end record", {}, 0,
         "      Error. in @-belm-struct.tmp(r).\n"
         "             There is no end-data(nob=0),\n"
         "             or, maxbelm is too small.\n"},
    };
    for (Kind kind : kinds) {
        for (const Case& cs : cases) {
            WorkFolder wf;
            Model m = five_nodes();
            m.belms = cs.belms;
            write_model(wf, kind, m);
            cntl c = numb_limits(10);
            // Makes the run open the boundary file; at another value a null stream is passed and
            // the cases would test nothing.
            c.iswbelm = 1;
            c.maxbelm = cs.maxbelm;
            Outcome out = numbering(wf, kind, c);
            std::string error = cs.error;
            // Puts in the prefix, so "@-belm-struct.tmp" reads "as-belm-struct.tmp" for the
            // harmonic analysis. Messages without the sign stay as they are.
            if (auto at = error.find('@'); at != std::string::npos)
                error.replace(at, 1, prefix(kind));
            if (error.empty()) {
                EXPECT_EQ(out.status, 0) << cs.what << out.log;
                // Boundary elements are only checked here: the four unknowns are the same as
                // without them.
                EXPECT_EQ(out.log, opening(kind) + ndim_line(4));
            } else {
                EXPECT_EQ(out.status, 1) << cs.what;
                std::string head = opening(kind);
                // The eddy-current analyses find boundary errors in their check step, so the
                // opening line of the numbering is missing. The scalar analysis finds them in the
                // numbering step and keeps its single line.
                if (kind != Kind::scalar)
                    head = head.substr(0, head.find('\n') + 1);
                EXPECT_EQ(out.log, head + error) << prefix(kind) << ": " << cs.what;
            }
        }
    }
}

TEST(Numbering, FixedConditionFileErrors)
{
    // Eddy-current files: edge list, then nodes; scalar files: nodes only.
    struct Case {
        const char* what;
        Kind kind;
        // Gets the complete file and returns the part to keep. Each cut ends inside or just before
        // one field, and the tag in the message tells which read came up short.
        std::function<std::string(const std::string&)> cut;   // of the file bytes
        int maxedg;
        std::string error;
    };
    const auto keep = [](const std::string& s) { return s; };
    // Harmonic: edges of 40 bytes, the edge end at 80, nodes of 32 bytes
    // from 84. Transient: edges of 32 bytes, nodes of 24 bytes from 68.
    const Case cases[] = {
        {"harmonic edge list reaching maxedg", Kind::harmonic, keep, 2,
         "      Error. in as-fixc-data.tmp(r-a).\n"
         "             There is no end-data(n1=0),\n"
         "             or, maxedg is too small.\n"},
        {"harmonic edge value cut", Kind::harmonic,
         [](const std::string& s) { return s.substr(0, 40 + 8 + 12); }, 10,
         "      Error. in as-fixc-data.tmp(r-a3).\n"},
        {"harmonic edge coefficient cut", Kind::harmonic,
         [](const std::string& s) { return s.substr(0, 36); }, 10,
         "      Error. in as-fixc-data.tmp(r-a6).\n"},
        {"harmonic edge end missing", Kind::harmonic,
         [](const std::string& s) { return s.substr(0, 80); }, 10,
         "      Error. in as-fixc-data.tmp(r-a1).\n"},
        {"harmonic node value cut", Kind::harmonic,
         [](const std::string& s) { return s.substr(0, 84 + 4 + 12); }, 10,
         "      Error. in as-fixc-data.tmp(r-f2).\n"},
        {"harmonic node list without its end", Kind::harmonic,
         [](const std::string& s) { return s.substr(0, s.size() - 4); }, 10,
         "      Error. in as-fixc-data.tmp(r-f1).\n"},
        {"transient independent node cut", Kind::transient,
         [](const std::string& s) { return s.substr(0, 68 + 12 + 2); }, 10,
         "      Error. in at-fixc-data.tmp(r-f3).\n"},
        {"transient coefficient cut", Kind::transient,
         [](const std::string& s) { return s.substr(0, 68 + 16 + 4); }, 10,
         "      Error. in at-fixc-data.tmp(r-f4).\n"},
        {"scalar value cut", Kind::scalar,
         [](const std::string& s) { return s.substr(0, 4 + 4); }, 10,
         "      Error. in sc-fixc-data.tmp(r2).\n"},
        {"scalar list without its end", Kind::scalar,
         [](const std::string& s) { return s.substr(0, s.size() - 4); }, 10,
         "      Error. in sc-fixc-data.tmp(r1).\n"},
    };
    for (const Case& cs : cases) {
        WorkFolder wf;
        Model m = five_nodes();
        write_model(wf, cs.kind, m);
        const std::string file = name(cs.kind, "fixc-data.tmp");
        // Cuts the file that write_model has just made, so the bytes before the cut are valid and
        // the reader gets as far as the field under test.
        wf.write(file, cs.cut(wf.read(file)));
        cntl c = numb_limits(10);
        c.maxedg = cs.maxedg;
        Outcome out = numbering(wf, cs.kind, c);
        EXPECT_EQ(out.status, 1) << cs.what;
        EXPECT_EQ(out.log, opening(cs.kind) + cs.error) << cs.what;
    }

    // The fixed-node list itself reaching maxnog: seven fixed nodes, maxnog 7
    // leaves room for six records and the end.
    for (Kind kind : kinds) {
        WorkFolder wf;
        Model m;
        for (int k = 1; k <= 6; ++k)
            m.nodes.push_back({k, 0.0, 0.0});
        // Six nodes and their end record just fit a maxnog of 7, so the node list passes and the
        // fixed-node list is the one that fails.
        m.elems = {{1, 203, 1, {1, 2, 3}}};
        // k % 6 + 1 gives 2, 3, 4, 5, 6, 1, 2. The node numbers are in range and node 2 comes
        // twice, so the limit counts records and not different nodes.
        for (int k = 1; k <= 7; ++k)
            m.fixes.push_back({k % 6 + 1, 0.0});
        write_model(wf, kind, m);
        Outcome out = numbering(wf, kind, numb_limits(7));
        EXPECT_EQ(out.status, 1);
        // The eddy-current files hold an edge list too, so their messages mark the node list with
        // r-f; the scalar file has one list and a plain r.
        const std::string tag = kind == Kind::scalar ? "r" : "r-f";
        EXPECT_EQ(out.log, opening(kind) + "      Error. in " + name(kind, "fixc-data.tmp(") +
                               tag +
                               ").\n"
                               "             There is no end-data(nog=0),\n"
                               "             or, maxnog is too small.\n");
    }
}

TEST(Numbering, WriteFailure)
{
    for (Kind kind : kinds) {
        WorkFolder wf;
        write_model(wf, kind, five_nodes());
        // Calls the numbering step directly, without the check step, because the output stream has
        // to be replaced.
        Outcome out = run_captured(wf.path(), [&](FILE* log) {
            FILE* nodes = std::fopen("t-nodes-struct.tmp", "rb");
            FILE* felms = std::fopen("t-felms-struct.tmp", "rb");
            FILE* fixc = std::fopen(name(kind, "fixc-data.tmp").c_str(), "rb");
            // Seven node records of 56 or 64 bytes need far more than 100 bytes, so the output
            // cannot be completed.
            FILE* out = model_test::limited_writer(100);
            if (kind == Kind::harmonic)
                eas_set_node_struct(numb_limits(10), nodes, felms, fixc, out, log);
            else if (kind == Kind::transient)
                eat_set_node_struct(numb_limits(10), nodes, felms, fixc, out, log);
            else
                esc_set_node_struct(numb_limits(10), nodes, felms, fixc, nullptr, out, log);
        });
        EXPECT_EQ(out.status, 1);
        // The first space before a line end is in the line with the unknown count; the opening
        // line ends in "===". Cutting there leaves what follows the count, so the numbering was
        // finished before the write failed.
        const std::string log = out.log.substr(out.log.find(" \n") + 2);
        EXPECT_EQ(log, "      Error. in " + name(kind, "node-struct.tmp(w).\n"));
    }
}

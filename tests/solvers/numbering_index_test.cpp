// The matrix-index steps of the three analyses, from node records and the
// element list to "t-matrix-index.tmp".
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fem2d_fixture.hpp"
#include "numbering_steps.hpp"
#include "work_folder.hpp"

using namespace fem2d_test;
using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

const Kind kinds[] = {Kind::harmonic, Kind::transient, Kind::scalar};

// Node records with the given unknown numbers for nodes 1..n.
std::string node_file(Kind kind, const std::vector<int>& nufai)
{
    // The nodes lie in a line, at x = 0, 1, 2 and so on with y = 0, so elements on them have no
    // area. The index step still accepts them: its result follows from the unknown numbers and the
    // element list.
    Bytes b;
    for (std::size_t k = 0; k < nufai.size(); ++k)
        node_record(b, kind, static_cast<int>(k) + 1, 1.0 * k, 0.0, nufai[k], 0.0, 0.0, 1.0);
    // The end record closes the list; a reader that does not meet it within maxnog records reports
    // missing end-data.
    node_end(b, kind);
    return b.s;
}

std::string index_words(const std::vector<std::int32_t>& words)
{
    Bytes b;
    for (std::int32_t w : words)
        b.i32(w);
    return b.s;
}

// Returns a pointer to the analysis' index step. The three steps share one signature: limits, node
// records, element list, index output and log, in that order.
void (*index_step(Kind kind))(cntl, FILE*, FILE*, FILE*, FILE*)
{
    return kind == Kind::harmonic    ? eas_set_matrix_index
           : kind == Kind::transient ? eat_set_matrix_index
                                     : esc_set_matrix_index;
}

Outcome matrix_index(const WorkFolder& wf, Kind kind, const cntl& c)
{
    // The callback gets the streams in the order of this list, so f[0] is the node file, f[1] the
    // element list and f[2] the index being written.
    return model_test::run_step(
        wf,
        {{name(kind, "node-struct.tmp"), "rb"}, {"t-felms-struct.tmp", "rb"},
         {"t-matrix-index.tmp", "wb"}},
        [&](std::vector<FILE*>& f, FILE* log) { index_step(kind)(c, f[0], f[1], f[2], log); });
}

std::string opening(Kind kind)
{
    const char* p = kind == Kind::harmonic ? "eas" : kind == Kind::transient ? "eat" : "esc";
    return std::string("    === in func. ") + p + "_set_matrix_index ===\n";
}

} // namespace

TEST(NumberingIndex, TriangleRows)
{
    struct Case {
        const char* what;
        std::vector<int> nufai;
        std::vector<std::int32_t> words;
    };
    // Columns are unknown numbers less 1. With {1, -1, 2} the fixed node drops out and two rows
    // remain: 2, then 2 0 1, then 1 1, then the trailer 2. {1, 2, 1} gives the same words because
    // the third node adds nothing new, and {3, 2, 1} gives those of {1, 2, 3} because rows are
    // sorted.
    const Case cases[] = {
        {"unknowns 1, 2, 3", {1, 2, 3}, {3, 3, 0, 1, 2, 2, 1, 2, 1, 2, 3}},
        {"second node fixed", {1, -1, 2}, {2, 2, 0, 1, 1, 1, 2}},
        {"third node sharing the first node's unknown", {1, 2, 1}, {2, 2, 0, 1, 1, 1, 2}},
        {"unknowns in reverse node order", {3, 2, 1}, {3, 3, 0, 1, 2, 2, 1, 2, 1, 2, 3}},
    };
    for (Kind kind : kinds) {
        for (const Case& cs : cases) {
            WorkFolder wf;
            wf.write(name(kind, "node-struct.tmp"), node_file(kind, cs.nufai));
            wf.write("t-felms-struct.tmp", felms_bytes({{1, 203, 1, {1, 2, 3}}}));
            // Three nodes and the end record need four places, which a maxnog of 5 allows.
            Outcome out = matrix_index(wf, kind, numb_limits(5));
            ASSERT_EQ(out.status, 0) << out.log;
            EXPECT_EQ(out.log, opening(kind));
            EXPECT_EQ(wf.read("t-matrix-index.tmp"), index_words(cs.words))
                << prefix(kind) << ": " << cs.what;
        }
    }
}

TEST(NumberingIndex, Errors)
{
    struct Case {
        const char* what;
        std::vector<int> nufai;
        std::vector<Elem> elems;
        int maxndim, maxnzero;
        std::string error;
    };
    const std::vector<Elem> quad{{1, 204, 1, {1, 2, 3, 4}}};
    // The unknown count must lie in 1 .. maxndim. In {1, 3, 3, 3} the numbers skip 2, so row 0
    // holds 0 2, row 2 holds 2 and row 1 stays empty; the message counts that row from 0. For the
    // illegal type the message gives the element's own number 7, not its place in the list.
    const Case cases[] = {
        {"all nodes fixed", {-1, -1, -1, -1}, quad, 10, 10,
         "      Error. unknown no. over the limit, or, 0.\n"
         "             ndim = 0\n"},
        {"more unknowns than maxndim", {1, 2, 3, 4}, quad, 3, 10,
         "      Error. unknown no. over the limit, or, 0.\n"
         "             ndim = 4\n"},
        {"row 0 needs 4 columns, maxnzero 3", {1, 2, 3, 4}, quad, 10, 3,
         "      Error. no. of non-zero term. over the limit.\n"},
        {"unknown 2 on no element", {1, 3, 3, 3}, quad, 10, 10,
         "      Error. no. of non-zero term is 0.\n"
         "             unknown no. = 1 \n"},
        {"element type 205", {1, 2, 3, 4}, {{7, 205, 1, {1, 2, 3, 4, 1}}}, 10, 10,
         "      Error. finite element type no. is illegal.\n"
         "             noe = 7 .\n"},
    };
    for (Kind kind : kinds) {
        for (const Case& cs : cases) {
            WorkFolder wf;
            wf.write(name(kind, "node-struct.tmp"), node_file(kind, cs.nufai));
            wf.write("t-felms-struct.tmp", felms_bytes(cs.elems));
            Outcome out = matrix_index(wf, kind, numb_limits(5, 20, cs.maxndim, cs.maxnzero));
            EXPECT_EQ(out.status, 1) << cs.what;
            // The whole log is compared, so a step that fails must print its opening line and this
            // one error, nothing more.
            EXPECT_EQ(out.log, opening(kind) + cs.error) << prefix(kind) << ": " << cs.what;
        }
    }
    // Exactly maxnzero columns are accepted.
    WorkFolder wf;
    wf.write("as-node-struct.tmp", node_file(Kind::harmonic, {1, 2, 3, 4}));
    wf.write("t-felms-struct.tmp", felms_bytes(quad));
    // The four unknowns also meet maxndim = 4 exactly, so both limits are inclusive.
    EXPECT_EQ(matrix_index(wf, Kind::harmonic, numb_limits(5, 20, 4, 4)).status, 0);

    // The node list reaching maxnog names the analysis' node file.
    for (Kind kind : kinds) {
        wf.write(name(kind, "node-struct.tmp"), node_file(kind, {1, 2, 3, 4}));
        // The end record takes a place of its own: four nodes need a maxnog of at least 5.
        Outcome out = matrix_index(wf, kind, numb_limits(4));
        EXPECT_EQ(out.log, opening(kind) + "      Error. in " + name(kind, "node-struct.tmp") +
                               "(r).\n"
                               "             There is no end-data(nog=0),\n"
                               "             or, maxnog is too small.\n");
    }
}

TEST(NumberingIndex, ShuffledModelGivesIdenticalFiles)
{
    // Numbering and index of a 4 x 3 strip of six-node triangles and
    // eight-node quadrilaterals, the bottom row fixed, with the element list
    // (and the node list) shuffled.
    std::vector<Node> nodes;
    // Each cell spans two node steps, so 9 x 7 nodes make 4 x 3 cells with midside nodes on their
    // edges.
    const int nx = 9, ny = 7;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            nodes.push_back({j * nx + i + 1, 0.01 * i, 0.02 * j});
    auto at = [&](int i, int j) { return j * nx + i + 1; };
    std::vector<Elem> elems;
    int noe = 1;
    for (int j = 0; j + 2 < ny; j += 2)
        for (int i = 0; i + 2 < nx; i += 2) {
            // Columns of cells alternate: i = 0 and 4 give quadrilaterals, i = 2 and 6 pairs of
            // triangles. Corners come first, then midsides from the bottom edge on; the first cell
            // is 1, 3, 21, 19, then 2, 12, 20, 10.
            if (i % 4 == 0) {
                elems.push_back({noe++, 208, 1,
                                 {at(i, j), at(i + 2, j), at(i + 2, j + 2), at(i, j + 2),
                                  at(i + 1, j), at(i + 2, j + 1), at(i + 1, j + 2),
                                  at(i, j + 1)}});
            } else {
                elems.push_back({noe++, 206, 1,
                                 {at(i, j), at(i + 2, j), at(i + 2, j + 2), at(i + 1, j),
                                  at(i + 2, j + 1), at(i + 1, j + 1)}});
                // Both triangles lie on the diagonal from (i, j) to (i + 2, j + 2) and share its
                // midside node, so here the centre of the cell does get an unknown.
                elems.push_back({noe++, 206, 1,
                                 {at(i, j), at(i + 2, j + 2), at(i, j + 2), at(i + 1, j + 1),
                                  at(i + 1, j + 2), at(i, j + 1)}});
            }
        }
    std::vector<Fix> fixes;
    for (int i = 0; i < nx; ++i)
        fixes.push_back({at(i, 0), 0.0});
    // The top right node 63 depends on the top left node 55 with coefficient -1. The lower number
    // of 55 matters: it must have its unknown before 63 asks for it.
    fixes.push_back({at(nx - 1, ny - 1), 0.0, 0.0, at(0, ny - 1), -1.0});

    const cntl c = numb_limits(100, 100, 100, 40);
    std::mt19937 rng(3);
    for (Kind kind : kinds) {
        std::string node_ref, index_ref;
        for (int trial = 0; trial < 4; ++trial) {
            WorkFolder wf;
            std::vector<Elem> e = elems;
            std::vector<Node> n = nodes;
            // Trial 0 keeps the original order and supplies the reference files for the later
            // trials.
            if (trial > 0) {
                std::shuffle(e.begin(), e.end(), rng);
                std::shuffle(n.begin(), n.end(), rng);
            }
            wf.write("t-nodes-struct.tmp", nodes_bytes(n));
            wf.write("t-felms-struct.tmp", felms_bytes(e));
            wf.write(name(kind, "fixc-data.tmp"), fixc_bytes(kind, fixes, 1));
            Outcome out = model_test::run_step(
                wf,
                {{"t-nodes-struct.tmp", "rb"}, {"t-felms-struct.tmp", "rb"},
                 {name(kind, "fixc-data.tmp"), "rb"}, {name(kind, "node-struct.tmp"), "wb"}},
                [&](std::vector<FILE*>& f, FILE* log) {
                    if (kind == Kind::harmonic)
                        eas_set_node_struct(c, f[0], f[1], f[2], f[3], log);
                    else if (kind == Kind::transient)
                        eat_set_node_struct(c, f[0], f[1], f[2], f[3], log);
                    else
                        esc_set_node_struct(c, f[0], f[1], f[2], nullptr, f[3], log);
                });
            ASSERT_EQ(out.status, 0) << out.log;
            // The index step reads the node file just written, so a difference in the numbering
            // would carry over into the index as well.
            out = matrix_index(wf, kind, c);
            ASSERT_EQ(out.status, 0) << out.log;
            if (trial == 0) {
                node_ref = wf.read(name(kind, "node-struct.tmp"));
                index_ref = wf.read("t-matrix-index.tmp");
                // 63 nodes, the centres of the six quadrilaterals unused, 9
                // fixed, one dependent: 47 unknowns.
                EXPECT_EQ(model_test::i32_at(index_ref, 0), 47);
            } else {
                // Equal bytes also show that the node records come out in an order that does not
                // follow the input list.
                EXPECT_EQ(wf.read(name(kind, "node-struct.tmp")), node_ref) << trial;
                EXPECT_EQ(wf.read("t-matrix-index.tmp"), index_ref) << trial;
            }
        }
    }
}

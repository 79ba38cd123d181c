// Reading the property and fixed-condition struct files back into memory.
#include <cstring>
#include <vector>

#include "props/as_prop.hpp"
#include "props/at_prop.hpp"
#include "props/fixc_rec.hpp"
#include "props/sc_prop.hpp"
#include "props_fixture.hpp"

using namespace props_test;

namespace {

// Runs read(c, in, log) on `bytes` as the file `name` in a child; the child
// hands back the records it got through "result.bin".
template <class Rec, class Read>
std::pair<Outcome, std::vector<Rec>> read_back(const std::string& name, const std::string& bytes,
                                               const cntl& c, Read read)
{
    // The child opens the input by its bare name inside wf. Its records come back through a file
    // because a vector filled in the child is not visible on this side.
    WorkFolder wf;
    wf.write(name, bytes);
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen(name.c_str(), "rb");
        std::vector<Rec> got = read(c, in, log);
        std::fclose(in);
        FILE* out = std::fopen("result.bin", "wb");
        // The records cross as raw bytes, so Rec has to be trivially copyable, with no pointers or
        // strings inside.
        std::fwrite(got.data(), sizeof(Rec), got.size(), out);
        std::fclose(out);
    });
    std::vector<Rec> got;
    // If read ends the child before it returns, result.bin is never written and got stays empty,
    // which leaves the caller just the outcome to look at.
    if (wf.exists("result.bin")) {
        std::string s = wf.read("result.bin");
        got.resize(s.size() / sizeof(Rec));
        std::memcpy(got.data(), s.data(), got.size() * sizeof(Rec));
    }
    return {o, got};
}

// One list entry folded into its numbers and a sum of its values.
struct Entry {
    // Together with num this fills the eight bytes in front of value, so the struct has no hidden
    // padding with unset bytes.
    std::int32_t pad;
    std::int32_t num;
    double value;
};

// Gives the object's first n bytes as they lie in memory. Comparing these covers all the fields
// within them at once, unused words included.
std::string as_bytes(const void* p, std::size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

} // namespace

TEST(PropsStruct, PropertyTableIndexedByNumber)
{
    // Property 3 comes before property 1 in the file, so position and number differ: the first
    // record must land in table[3], the second in table[1].
    at_prop p3{};
    p3.nop = 3;
    p3.mu = 4e-7;
    p3.j0[2] = 5.0;
    p3.lnoh = 2;
    at_prop p1{};
    p1.nop = 1;
    p1.sigma = 5.8e7;
    // Records are 120 bytes each, and one whose number is 0 closes the list.
    std::string file = as_bytes(&p3, 120) + as_bytes(&p1, 120) + std::string(120, '\0');
    cntl c = base_cntl();
    c.maxprp = 4;
    auto [o, table] = read_back<at_prop>("at-prop-struct.tmp", file, c,
                                         [](const cntl& c, FILE* in, FILE* log) {
                                             return at_rd_prop_struct(c, in, log);
                                         });
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "");
    // Slots run from 0 to maxprp, so a limit of 4 gives five. Stopping here keeps the indexing
    // below inside the table.
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(as_bytes(&table[3], 120), as_bytes(&p3, 120));
    EXPECT_EQ(as_bytes(&table[1], 120), as_bytes(&p1, 120));
    for (int k : {0, 2, 4})
        EXPECT_EQ(as_bytes(&table[k], 120), std::string(120, '\0')) << k;
}

namespace {

struct PropErr {
    const char* what;
    int maxprp;
    std::vector<int> nops;    // leading numbers of the records (0 = end)
    std::size_t cut;          // bytes dropped from the end of the file
    std::string log;
};

// Has to stay above prop_errors: these objects are initialised in the order of their definitions,
// and the last row copies this string.
const std::string sc_no_end = end_data_log("      Error. in sc-prop-struct.tmp(r).\n", "nop", "maxprp");

// With records of 88 bytes, the short record row is 2 * 88 - 1 = 175 bytes: property 1 is whole
// and the end record lacks one byte. In the last row properties 1 and 2 use up both places that
// maxprp 2 allows, before the end record.
const PropErr prop_errors[] = {
    {"short record", 3, {1, 0}, 1, "      Error. in sc-prop-struct.tmp(r).\n"},
    {"empty file", 3, {}, 0, "      Error. in sc-prop-struct.tmp(r).\n"},
    {"number above maxprp", 3, {4, 0}, 0, "      Error. prop no. over the limit.\n"},
    {"number below 0", 3, {-1, 0}, 0, "      Error. prop no. over the limit.\n"},
    {"end record beyond maxprp", 2, {1, 2, 0}, 0, sc_no_end},
};

} // namespace

TEST(PropsStruct, PropertyTableErrors)
{
    for (const PropErr& e : prop_errors) {
        std::string file;
        for (int nop : e.nops) {
            sc_prop r{};
            r.nop = nop;
            file += as_bytes(&r, 88);
        }
        // The sizes are unsigned, so cut must not exceed the file's length; the empty file
        // therefore has cut 0.
        file.resize(file.size() - e.cut);
        cntl c = base_cntl();
        c.maxprp = e.maxprp;
        auto [o, table] = read_back<sc_prop>("sc-prop-struct.tmp", file, c,
                                             [](const cntl& c, FILE* in, FILE* log) {
                                                 return sc_rd_prop_struct(c, in, log);
                                             });
        EXPECT_EQ(o.status, 1) << e.what;
        EXPECT_EQ(o.log, e.log) << e.what;
    }
    // The messages carry the name the caller gives.
    cntl c = base_cntl();
    // The file on disk is p.org while the reader is told as-prop-struct.org, so a message with the
    // real name would fail the comparison.
    auto [o, table] = read_back<as_prop>("p.org", "", c, [](const cntl& c, FILE* in, FILE* log) {
        return as_rd_prop_struct(c, in, log, "as-prop-struct.org");
    });
    EXPECT_EQ(o.log, "      Error. in as-prop-struct.org(r).\n");
}

// Text conversion and reading back agree: the harmonic lists come back as
// written, with the values as phasors.
TEST(PropsStruct, FixcListsRoundTrip)
{
    // An edge is n1, n2, a complex value, n3, n4 and coef; a node is nog, a complex value, noi and
    // acoef. A single zero integer ends each list, not a whole zero record, so the nodes start
    // right after those four bytes.
    Bytes b;
    b.i32(1).i32(2).f64(3.0).f64(-1.0).i32(5).i32(6).f64(0.25);
    b.i32(7).i32(8).f64(0).f64(0).i32(0).i32(0).f64(1.0).i32(0);
    b.i32(4).f64(2.0).f64(0.5).i32(0).f64(1.0);
    b.i32(9).f64(0).f64(0).i32(4).f64(-2.0).i32(0);
    cntl c = base_cntl();
    auto [o, got] = read_back<Entry>("as-fixc-data.tmp", b.s, c,
                                   [](const cntl& c, FILE* in, FILE* log) {
                                       as_fixc_lists l = as_rd_fixc_struct(c, in, log);
                                       // read_back carries one record type, so both lists are
                                       // folded into Entry, edges first. Decimal digits keep the
                                       // numbers apart: edge 1, 2, 5, 6 gives 1256. The factor 10
                                       // on the imaginary part exposes swapped parts: 3 - 10 +
                                       // 0.25 is -6.75, the reverse would be 29.25.
                                       std::vector<Entry> v;
                                       for (const as_fixc_edge& e : l.edges)
                                           v.push_back({0, e.n1 * 1000 + e.n2 * 100 + e.n3 * 10 + e.n4,
                                                        e.value.real() + 10 * e.value.imag() + e.coef});
                                       for (const as_fixc_node& n : l.nodes)
                                           v.push_back({0, n.nog * 10 + n.noi,
                                                        n.fai0.real() + 10 * n.fai0.imag() + n.acoef});
                                       return v;
                                   });
    ASSERT_EQ(o.status, 0) << o.log;
    ASSERT_EQ(got.size(), 4u);
    const Entry want[] = {{0, 1256, 3.0 - 10.0 + 0.25}, {0, 7800, 1.0}, {0, 40, 2.0 + 5.0 + 1.0},
                          {0, 94, -2.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(got[k].num, want[k].num) << k;
        EXPECT_EQ(got[k].value, want[k].value) << k;
    }
}

namespace {

struct FixcErr {
    const char* what;
    int kind;           // 2 harmonic, 1 transient, 0 scalar
    std::string bytes;
    std::string log;
};

// The cases count on maxedg 2 and maxnog 2, so FixcListErrors must set the same limits.
std::vector<FixcErr> fixc_errors()
{
    std::vector<FixcErr> v;
    // A file that ends inside field k of a record gives its numbered tag.
    const std::vector<std::size_t> as_edge = {4, 4, 16, 4, 4, 8}, at_edge = {4, 4, 8, 4, 4, 8};
    const std::vector<std::size_t> as_node = {4, 16, 4, 8}, at_node = {4, 8, 4, 8};
    Bytes as_full_edge, at_full_edge, as_full_node, at_full_node;
    as_full_edge.i32(1).i32(2).f64(0).f64(0).i32(0).i32(0).f64(1);
    at_full_edge.i32(1).i32(2).f64(0).i32(0).i32(0).f64(1);
    as_full_node.i32(1).f64(0).f64(0).i32(0).f64(1);
    at_full_node.i32(1).f64(0).i32(0).f64(1);
    struct List {
        int kind;
        const char* file;
        // Four zero bytes here close an empty edge list, which brings the reader straight to the
        // nodes.
        std::string prefix;     // what lies before the list
        std::string rec;
        std::vector<std::size_t> fields;
        const char* tag;
    };
    const std::string zero4(4, '\0');
    const List lists[] = {
        {2, "as-fixc-data.tmp", "", as_full_edge.s, as_edge, "r-a"},
        {2, "as-fixc-data.tmp", zero4, as_full_node.s, as_node, "r-f"},
        {1, "at-fixc-data.tmp", "", at_full_edge.s, at_edge, "r-a"},
        {1, "at-fixc-data.tmp", zero4, at_full_node.s, at_node, "r-f"},
        {0, "sc-fixc-data.tmp", "", at_full_node.s, at_node, "r"},
    };
    for (const List& l : lists) {
        std::size_t at = 0;
        for (std::size_t f = 0; f < l.fields.size(); ++f) {
            // Field 1 gets no byte at all, later fields get exactly one. For the harmonic edge
            // with f = 2, at is 8, so the file stops after 9 bytes and the tag is r-a3.
            v.push_back({"short read", l.kind, l.prefix + l.rec.substr(0, at + (f ? 1 : 0)),
                         std::string("      Error. in ") + l.file + "(" + l.tag +
                             std::to_string(f + 1) + ").\n"});
            at += l.fields[f];
        }
    }
    // maxedg 2 and maxnog 2: two entries leave no room for the end record.
    v.push_back({"edges beyond maxedg", 2, as_full_edge.s + as_full_edge.s + zero4,
                 end_data_log("      Error. in as-fixc-data.tmp(r-a).\n", "n1", "maxedg")});
    v.push_back({"nodes beyond maxnog", 1, zero4 + at_full_node.s + at_full_node.s + zero4,
                 end_data_log("      Error. in at-fixc-data.tmp(r-f).\n", "nog", "maxnog")});
    v.push_back({"scalar nodes beyond maxnog", 0, at_full_node.s + at_full_node.s + zero4,
                 end_data_log("      Error. in sc-fixc-data.tmp(r).\n", "nog", "maxnog")});
    // Each record breaks one limit with maxnog 2: nog 3, nog -1, and noi 3 on a valid nog 2, which
    // is the dependent node named in the message.
    Bytes bad_nog, bad_noi, neg_nog;
    bad_nog.i32(3).f64(0).i32(0).f64(1).i32(0);
    neg_nog.i32(-1).f64(0).i32(0).f64(1).i32(0);
    bad_noi.i32(2).f64(0).i32(3).f64(1).i32(0);
    v.push_back({"node above maxnog", 0, bad_nog.s,
                 "      Error. node no. in fix-data over the limit.\n"});
    v.push_back({"node below 0", 0, neg_nog.s, "      Error. node no. in fix-data over the limit.\n"});
    v.push_back({"independent node above maxnog", 1, zero4 + bad_noi.s,
                 "      Error. noi in fix-data over the limit.\n"
                 "             the dependent node no. === 2 \n"});
    return v;
}

} // namespace

TEST(PropsStruct, FixcListErrors)
{
    for (const FixcErr& e : fixc_errors()) {
        cntl c = base_cntl();
        c.maxedg = 2;
        c.maxnog = 2;
        const char* name = e.kind == 2 ? "as-fixc-data.tmp"
                           : e.kind == 1 ? "at-fixc-data.tmp" : "sc-fixc-data.tmp";
        // The lists are dropped, as just the status and the log are compared; int merely gives
        // read_back a record type.
        auto [o, got] = read_back<int>(name, e.bytes, c, [&](const cntl& c, FILE* in, FILE* log) {
            if (e.kind == 2)
                as_rd_fixc_struct(c, in, log);
            else if (e.kind == 1)
                at_rd_fixc_struct(c, in, log);
            else
                sc_rd_fixc_struct(c, in, log);
            return std::vector<int>{};
        });
        EXPECT_EQ(o.status, 1) << e.what << " " << name;
        EXPECT_EQ(o.log, e.log) << e.what << " " << name;
    }
}

// What the text steps write, the struct readers read back: the scalar lists
// of a conversion.
TEST(PropsStruct, ScalarConversionReadsBack)
{
    // Each line is nog, fai0, noi and acoef, and the line of zeros ends the list. The step's
    // output goes unchanged into the reader, so the two have to agree on the layout.
    StepRun r = run_step(sc_rd_fixc_data, base_cntl(), "3 1.5 0 1\n5 0 3 -2\n0 0 0 0\n");
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
    auto [o, nodes] = read_back<sc_fixc_node>("sc-fixc-data.tmp", r.out, base_cntl(),
                                              [](const cntl& c, FILE* in, FILE* log) {
                                                  return sc_rd_fixc_struct(c, in, log);
                                              });
    ASSERT_EQ(o.status, 0) << o.log;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].nog, 3);
    EXPECT_EQ(nodes[0].fai0, 1.5);
    EXPECT_EQ(nodes[1].noi, 3);
    EXPECT_EQ(nodes[1].acoef, -2.0);
    // The or is zero only when both padding words are zero.
    EXPECT_EQ(nodes[1].pad1 | nodes[1].pad2, 0);
}

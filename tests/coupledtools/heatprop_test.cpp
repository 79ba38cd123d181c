// heatprop on hand-made struct files: table look-up by mean element
// temperature, blocks, the four output files and the errors.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "coupled_fixture.hpp"

using namespace coupled_test;

namespace {

// Seven elements; element 6 is of property 9, the others of property 1.
struct HeatInputs {
    // The bytes of the four input files, open to change between construction and write().
    std::string nresl, felm, propsc, inp;

    // Builds a set of inputs that runs without error. A block of heatprop.inp is a property
    // number, rows of row number, temperature, sigma, mu, k, c and a seventh field, and a row of
    // zeros; a property number of 0 closes the file.
    HeatInputs()
    {
        nresl = nresl_rec(1, 40) + nresl_rec(2, 80) + nresl_rec(3, 100) + nresl_rec(4, 10) +
                nresl_rec(5, 150) + nresl_rec(0, 0);
        // The mean temperatures are 60, 100, 10 and 150 for elements 1 to 4, 40 for element 6 and
        // (40 + 80 + 100 + 10) / 4 = 57.5 for element 7. Element 5 has no positive node number and
        // so no mean.
        const std::vector<std::vector<int>> nodes = {{1, 2}, {3}, {4}, {5, 5, 5}, {0, -3},
                                                     {1},    {1, 2, 3, 4}};
        for (int e = 1; e <= 7; ++e) {
            felm += sc_felm(e, e == 6 ? 9 : 1, nodes[e - 1]);
            // The source value 10 * e differs for each element, so a record copied to the wrong
            // element shows. The name is qualified because the member propsc hides the function.
            propsc += coupled_test::propsc(e, 10.0 * e, 0.5);
        }
        felm += sc_felm_end();
        // A record of zeros, thus of element 0, ends the heat sources.
        propsc += std::string(80, '\0');
        // Rows at 20 and 100 degrees.
        inp = "1\n1 20 1 2 3 4 0\n2 100 5 10 19 44 0\n0 0 0 0 0 0 0\n0\n";
    }
    static std::string nresl_rec(int nog, double t) { return coupled_test::nresl(nog, t); }
    // Creates all four files, even from an empty string, so a test of a missing file has to remove
    // it afterwards.
    void write(const WorkFolder& wf) const
    {
        wf.write("sc-nresl-struct.tmp", nresl);
        wf.write("sc-felm-struct.tmp", felm);
        wf.write("sc-propsc-struct.tmp", propsc);
        wf.write("heatprop.inp", inp);
    }
};

// sigma, mu, k, c of output record i and its element number.
struct Values {
    int noe;
    double sg, mu, kk, cc;
};

// The index i counts output records from 0 and is not an element number: once an element is left
// out, the two drift apart.
Values values_of(const WorkFolder& wf, int i)
{
    const std::string sg = wf.read("as-propsg-struct.tmp"), tv = wf.read("as-proptv-struct.tmp"),
                      sc = wf.read("nsc-propsc-struct.tmp"), kk = wf.read("sc-proptv-struct.tmp");
    // Both record kinds begin with two 4-byte integers and nine doubles, 8 + 72 = 80 bytes; the
    // longer kind adds three doubles, which makes 104.
    const std::size_t a = 80 * i, b = 104 * i;
    // Every record carries the element number and the flag 1, and the
    // tensors are diagonal.
    for (const auto& [bytes, at] : {std::pair{sg, a}, {tv, b}, {sc, a}, {kk, b}}) {
        EXPECT_EQ(i32_at(bytes, at), i32_at(sg, a));
        EXPECT_EQ(i32_at(bytes, at + 4), 1);
    }
    // The heat-source file is left out because its capacity sits in the last of the nine places,
    // where a diagonal tensor would repeat its first value.
    for (const auto& [bytes, at] : {std::pair{sg, a}, {tv, b}, {kk, b}})
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(f64_at(bytes, at + 8 + 8 * (3 * r + c)),
                          r == c ? f64_at(bytes, at + 8) : 0.0);
    // The three extra doubles of the mu record start at byte 80.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f64_at(tv, b + 80 + 8 * k), 0.0);
    return {i32_at(sg, a), f64_at(sg, a + 8), f64_at(tv, b + 8), f64_at(kk, b + 8),
            f64_at(sc, a + 72)};
}

} // namespace

// Element 6 is of property 9, which has no block in the input, so it is passed over in all four
// files without an error.
TEST(Heatprop, LooksUpTheMeanTemperatureOfEachElement)
{
    WorkFolder wf;
    HeatInputs().write(wf);
    ASSERT_EQ(wf.run("heatprop"), 0);
    // Six listed elements, no end record.
    EXPECT_EQ(wf.read("as-propsg-struct.tmp").size(), 6u * 80);
    EXPECT_EQ(wf.read("as-proptv-struct.tmp").size(), 6u * 104);
    EXPECT_EQ(wf.read("nsc-propsc-struct.tmp").size(), 6u * 80);
    EXPECT_EQ(wf.read("sc-proptv-struct.tmp").size(), 6u * 104);
    struct Expect {
        const char* what;
        int noe;
        std::array<double, 4> v;
    };
    // Mean 57.5 of element 7: f = 37.5 / 80 between the rows.
    const double f = 37.5 / 80;
    // Element 1 has a mean of 60, so f = (60 - 20) / 80 = 0.5 and sigma is 1 + 0.5 * (5 - 1) = 3.
    // Outside the rows the nearest one holds, with no extrapolation.
    const std::vector<Expect> expect = {
        {"60 degrees: halfway", 1, {3, 6, 11, 24}},
        {"100 degrees: the last row", 2, {5, 10, 19, 44}},
        {"10 degrees: the first row", 3, {1, 2, 3, 4}},
        {"150 degrees: the last row", 4, {5, 10, 19, 44}},
        {"no node: the first row", 5, {1, 2, 3, 4}},
        {"four nodes at 57.5", 7, {1 + 4 * f, 2 + 8 * f, 3 + 16 * f, 4 + 40 * f}},
    };
    for (std::size_t i = 0; i < expect.size(); ++i) {
        SCOPED_TRACE(expect[i].what);
        const Values v = values_of(wf, static_cast<int>(i));
        EXPECT_EQ(v.noe, expect[i].noe);
        EXPECT_NEAR(v.sg, expect[i].v[0], 1e-12);
        EXPECT_NEAR(v.mu, expect[i].v[1], 1e-12);
        EXPECT_NEAR(v.kk, expect[i].v[2], 1e-12);
        EXPECT_NEAR(v.cc, expect[i].v[3], 1e-12);
    }
    // Heat sources stay with their own element though element 6 has none
    // in the output: the copy differs from its source only in the capacity.
    const std::string src = HeatInputs().propsc, out = wf.read("nsc-propsc-struct.tmp");
    // Output record 5, counted from 0, is of element 7, whose source is the seventh record and not
    // the sixth.
    const std::array<int, 6> order = {1, 2, 3, 4, 5, 7};
    // The first 72 bytes are all of the record but the capacity.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out.substr(80 * i, 72), src.substr(80 * (order[i] - 1), 72)) << "record " << i;
    const auto lines = selka_test::lines_of(wf.read("heatprop.log"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1], "  heatprop  <heatprop> Oct.2006");
    EXPECT_EQ(lines.back(), "    === The end. ===");
    // The exact count also rules out an added message about the element left out.
    EXPECT_EQ(lines.size(), 7u);
}

TEST(Heatprop, LaterBlocksWinAndOneRowTablesHoldEverywhere)
{
    WorkFolder wf;
    HeatInputs in;
    // Element 1 has a mean of 60, element 2 is at 10 and element 3 at 100, so the one row of
    // property 2 at 50 degrees is tried from below and from above.
    in.felm = sc_felm(1, 1, {1, 2}) + sc_felm(2, 2, {4}) + sc_felm(3, 2, {3}) + sc_felm_end();
    in.propsc = propsc(1, 1, 0) + propsc(2, 2, 0) + propsc(3, 3, 0) + std::string(80, '\0');
    // Property 1 comes twice. The second block replaces the first as a whole: merged rows would
    // bring the values of 20 and 100 degrees back in.
    in.inp = "1\n1 20 1 2 3 4 0\n2 100 5 10 19 44 0\n0 0 0 0 0 0 0\n"
             "2\n1 50 7 8 9 10 0\n0 0 0 0 0 0 0\n"
             "1\n1 0 11 12 13 14 0\n0 0 0 0 0 0 0\n0\n";
    in.write(wf);
    ASSERT_EQ(wf.run("heatprop"), 0);
    const std::array<std::array<double, 4>, 3> expect = {
        {{11, 12, 13, 14}, {7, 8, 9, 10}, {7, 8, 9, 10}}};
    for (int i = 0; i < 3; ++i) {
        const Values v = values_of(wf, i);
        EXPECT_EQ(v.noe, i + 1);
        // Exact equality holds because a one-row table is taken as it is, without interpolation.
        EXPECT_EQ((std::array<double, 4>{v.sg, v.mu, v.kk, v.cc}), expect[i]) << "element " << i + 1;
    }
}

TEST(Heatprop, ErrorsEndTheRunWithTheirLogLine)
{
    struct Case {
        const char* name;
        // Damages one thing in an otherwise good set of inputs, so the error can have no other
        // cause.
        std::function<void(HeatInputs&)> change;
        const char* line;
    };
    // The cuts follow the record sizes: 16 bytes for a temperature, 232 for an element and 80 for
    // a heat source. So resize(32) keeps nodes 1 and 2 without an end record, and 232 * 3 + 5
    // stops inside the fourth element.
    const std::vector<Case> cases = {
        {"block without rows", [](HeatInputs& in) { in.inp = "7\n0 0 0 0 0 0 0\n0\n"; },
         "      Error. row number \"0\" ends the block of property 7 (line 1) before any table "
         "row: a block holds one row at least at heatprop.inp, line 2."},
        {"row of six fields", [](HeatInputs& in) { in.inp = "1\n1 20 1 2 3 4\n"; },
         "      Error. no. of parameters is illegal."},
        {"temperature file without its end", [](HeatInputs& in) { in.nresl.resize(32); },
         "      Error. in sc-nresl-struct.tmp(r)."},
        {"node number beyond the tables",
         [](HeatInputs& in) { in.nresl = coupled_test::nresl(5000000, 1) + coupled_test::nresl(0, 0); },
         "             node no. is out of range."},
        {"element file cut", [](HeatInputs& in) { in.felm.resize(232 * 3 + 5); },
         "      Error. in sc-felm-struct.tmp(r)."},
        {"heat sources without the last element",
         [](HeatInputs& in) { in.propsc = in.propsc.substr(0, 80 * 6) + std::string(80, '\0'); },
         "      Error. in sc-propsc-struct.tmp(r)."},
        // A record twice or out of order was passed over as another
        // element's; the end record closes the file.
        {"heat-source record twice",
         [](HeatInputs& in) { in.propsc.insert(80 * 2, in.propsc.substr(80, 80)); },
         "             record 3 is of element 2 after element 2: a record twice or out of "
         "order."},
        {"heat-source records out of order",
         [](HeatInputs& in) {
             // Swaps the third and fourth records, giving the order 1, 2, 4, 3; the fault is found
             // at record 4, where the element number falls.
             in.propsc = in.propsc.substr(0, 160) + in.propsc.substr(240, 80) +
                         in.propsc.substr(160, 80) + in.propsc.substr(320);
         },
         "             record 4 is of element 3 after element 4: a record twice or out of "
         "order."},
        {"heat sources without their end record",
         [](HeatInputs& in) { in.propsc.resize(80 * 7); }, "      Error. in sc-propsc-struct.tmp(r)."},
        {"element file missing", [](HeatInputs& in) { in.felm.clear(); },
         "  Error. Can't open sc-felm-struct.tmp."},
        // Each node an element uses once: node 4 (element 3 alone) would
        // count as 0, of node 2 the last record would win.
        {"a node without its temperature",
         [](HeatInputs& in) { in.nresl.erase(16 * 3, 16); },
         "             no record of node no. 4."},
        {"a node's temperature twice",
         [](HeatInputs& in) { in.nresl.insert(16 * 2, coupled_test::nresl(2, 500)); },
         "             two records of node no. 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        HeatInputs in;
        c.change(in);
        in.write(wf);
        // An emptied element file stands for a missing one, but write() has just created it.
        if (in.felm.empty())
            std::filesystem::remove(wf.file("sc-felm-struct.tmp"));
        EXPECT_EQ(wf.run("heatprop"), 1);
        const std::string log = wf.read("heatprop.log");
        EXPECT_TRUE(has_line(log, c.line)) << log;
        EXPECT_FALSE(has_line(log, "    === The end. ==="));
        // Records without their end record would pass for whole files.
        for (const char* out : {"as-propsg-struct.tmp", "as-proptv-struct.tmp",
                                "nsc-propsc-struct.tmp", "sc-proptv-struct.tmp"})
            EXPECT_FALSE(wf.exists(out)) << out;
    }
}

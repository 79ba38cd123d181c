// The fixed-condition readers of the three analyses: edge and node lists to
// field-by-field struct records.
#include <cmath>
#include <vector>

#include "props_fixture.hpp"

using namespace props_test;

namespace {

// Feeds small edge and node lists to the three fixed-condition readers and checks the bytes, the
// log and the exit status. A table of kinds holds what differs between the readers: names, sample
// lines, end lines and field widths, so one loop can derive expected sizes, messages and cut-off
// points for the three. A run with edges passes the edge list with its end line first, then the
// node list with its own, and the output follows the same order. Literal case tables cover exact
// conversions and refused lines.
struct Kind {
    StepId id;
    const char* edge_end;          // "" for the scalar kind (no edge list)
    const char* node_end;
    const char* edge;              // one edge line (n1 1)
    const char* node;              // one node line (nog 1)
    std::vector<std::size_t> edge_fields;   // field widths on disk
    std::vector<std::size_t> node_fields;
    // Goes inside the parentheses of a message to tell the two lists apart: "-a" gives "(r-a)" for
    // a missing edge end and "(w-a3)" for the third edge field.
    const char* edge_suffix;
    const char* node_suffix;
};

// The edge line has seven values but six fields on disk: amplitude 3.0 and phase 0 merge into one
// 16-byte complex value, so a record takes 4+4+16+4+4+8 = 40 bytes, and a node record 32.
const Kind as_kind{{"as_rd_fixc_data", as_rd_fixc_data, "as-fixc-data.txt", "as-fixc-data.tmp"},
                   "0 0 0 0 0 0 0\n", "0 0 0 0 0\n", "1 2 3.0 0 2 1 0.25\n", "1 2.0 0 0 1.0\n",
                   {4, 4, 16, 4, 4, 8}, {4, 16, 4, 8}, "-a", "-f"};
const Kind at_kind{{"at_rd_fixc_data", at_rd_fixc_data, "at-fixc-data.txt", "at-fixc-data.tmp"},
                   "0 0 0 0 0 0\n", "0 0 0 0\n", "1 2 3.0 2 1 0.25\n", "1 2.0 0 1.0\n",
                   {4, 4, 8, 4, 4, 8}, {4, 8, 4, 8}, "-a", "-f"};
// The empty edge end line is also the switch the loops test: where it is empty they skip the edge
// list and count no bytes for it, not even its 4-byte end.
const Kind sc_kind{{"sc_rd_fixc_data", sc_rd_fixc_data, "sc-fixc-data.txt", "sc-fixc-data.tmp"},
                   "", "0 0 0 0\n", "", "1 2.0 0 1.0\n", {}, {4, 8, 4, 8}, "", ""};

const Kind* const kinds[] = {&as_kind, &at_kind, &sc_kind};


} // namespace

namespace {

// Phase 0 keeps the harmonic values real and exact; node 7 depends on itself
// and is written as given. The end lines alone give 8 zero bytes (4 in the
// scalar kind).
const ExactCase exact_cases[] = {
    {"harmonic", &as_kind.id,
     "1 2 3.0 0 5 6 0.25\n0 0 0 0 0 0 0\n4 2.0 0 0 1.0\n7 1.5 0 7 -2.0\n0 0 0 0 0\n",
     Bytes{}.i32(1).i32(2).f64(3.0).f64(0).i32(5).i32(6).f64(0.25).i32(0)
         .i32(4).f64(2.0).f64(0).i32(0).f64(1.0)
         .i32(7).f64(1.5).f64(0).i32(7).f64(-2.0).i32(0).s},
    {"transient", &at_kind.id,
     "1 2 3.0 5 6 0.25\n3 4 -1.5 0 0 1\n0 0 0 0 0 0\n4 2.0 0 1.0\n0 0 0 0\n",
     Bytes{}.i32(1).i32(2).f64(3.0).i32(5).i32(6).f64(0.25)
         .i32(3).i32(4).f64(-1.5).i32(0).i32(0).f64(1.0).i32(0)
         .i32(4).f64(2.0).i32(0).f64(1.0).i32(0).s},
    {"scalar", &sc_kind.id, "4 2.0 0 1.0\n20 -0.5 4 0.125\n0 0 0 0\n",
     Bytes{}.i32(4).f64(2.0).i32(0).f64(1.0).i32(20).f64(-0.5).i32(4).f64(0.125).i32(0).s},
    {"harmonic end lines", &as_kind.id, "0 0 0 0 0 0 0\n0 0 0 0 0\n", std::string(8, '\0')},
    {"transient end lines", &at_kind.id, "0 0 0 0 0 0\n0 0 0 0\n", std::string(8, '\0')},
    {"scalar end line", &sc_kind.id, "0 0 0 0\n", std::string(4, '\0')},
};

} // namespace

TEST(PropsFixc, RecordsByteExact)
{
    expect_exact(exact_cases);
}

// Amplitude 2, phase 90 degrees: (2 cos(90 rad), 2 sin(90 rad)), about (5.4e-8, 2)
// because rad lies slightly below pi/180.
TEST(PropsFixc, HarmonicValuesArePhasors)
{
    // The edge record takes 40 bytes and its end 4, so the nodes start at 44 and 76. The complex
    // value follows two ints in an edge (byte 8) and one int in a node (bytes 48 and 80), with the
    // imaginary part 8 bytes further on.
    StepRun r = run_step(as_rd_fixc_data, base_cntl(),
                         "1 2 2 90 0 0 1\n0 0 0 0 0 0 0\n3 2 90 0 1\n4 4 -30 0 1\n0 0 0 0 0\n");
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
    // Asserted, not just expected, because the reads below use fixed offsets up to byte 96 of the
    // output.
    ASSERT_EQ(r.out.size(), 40u + 4 + 32 + 32 + 4);
    EXPECT_NEAR(f64_at(r.out, 8), 0.0, 1e-7);
    EXPECT_NEAR(f64_at(r.out, 16), 2.0, 1e-12);
    EXPECT_NEAR(f64_at(r.out, 48), 0.0, 1e-7);
    EXPECT_NEAR(f64_at(r.out, 56), 2.0, 1e-12);
    // Amplitude 4 at -30 degrees is (3.4641, -2). Away from 90 degrees the small error of rad
    // moves the sine to first order too, about 3e-8 here, hence 1e-7 for both parts.
    EXPECT_NEAR(f64_at(r.out, 80), 4 * std::sqrt(3.0) / 2, 1e-7);
    EXPECT_NEAR(f64_at(r.out, 88), -2.0, 1e-7);
}

namespace {

// The number after the echoed line is the size of the output at the stop. A refused edge line
// leaves 0 bytes; a refused node line of the harmonic or transient kind leaves 4, the zero that
// closes the edge list. End lines are checked in full as well: a first value of 0 does not excuse
// a bad node later in the line.
const StopCase stop_cases[] = {
    {"harmonic edge line with six values", &as_kind.id, "1 2 3 4 5 6\n", count_msg, "1 2 3 4 5 6", 0},
    {"harmonic node line with four values", &as_kind.id, "0 0 0 0 0 0 0\n1 2 3 4\n", count_msg,
     "1 2 3 4", 4},
    {"harmonic node end line with six values", &as_kind.id, "0 0 0 0 0 0 0\n0 0 0 0 0 0\n",
     count_msg, "0 0 0 0 0 0", 4},
    {"transient edge line in the harmonic form", &at_kind.id, "1 2 3 4 5 6 7\n", count_msg,
     "1 2 3 4 5 6 7", 0},
    {"transient node line with five values", &at_kind.id, "0 0 0 0 0 0\n1 2 3 4 5\n", count_msg,
     "1 2 3 4 5", 4},
    {"scalar node line with five values", &sc_kind.id, "1 2 0 1 0\n", count_msg, "1 2 0 1 0", 0},
    {"first edge node above maxnog", &as_kind.id, "21 2 3 0 0 0 1\n", int_bound_msg(1),
     "21 2 3 0 0 0 1", 0, "edge node no. \"21\" above 20 at in.txt, line 1"},
    {"paired edge node above maxnog", &as_kind.id, "1 2 3 0 0 21 1\n", int_bound_msg(6),
     "1 2 3 0 0 21 1", 0, "edge node no. \"21\" above 20 at in.txt, line 1"},
    {"edge end line with a bad paired node", &at_kind.id, "0 0 0 0 -1 0\n", int_bound_msg(5),
     "0 0 0 0 -1 0", 0, "edge node no. \"-1\" below 0 at in.txt, line 1"},
    {"harmonic independent node above maxnog", &as_kind.id, "0 0 0 0 0 0 0\n1 2 0 21 1\n",
     int_bound_msg(4), "1 2 0 21 1", 4,
     "independent node no. noi \"21\" above 20 at in.txt, line 2"},
    {"scalar node number below 0", &sc_kind.id, "-1 2 0 1\n", int_bound_msg(1), "-1 2 0 1", 0,
     "fixed node no. nog \"-1\" below 0 at in.txt, line 1"},
    {"scalar end line with a bad independent node", &sc_kind.id, "0 0 21 0\n", int_bound_msg(3),
     "0 0 21 0", 0, "independent node no. noi \"21\" above 20 at in.txt, line 1"},
};

} // namespace

TEST(PropsFixc, LineErrorsStopTheRun)
{
    expect_stops(stop_cases);
}

namespace {

std::size_t sum(const std::vector<std::size_t>& v)
{
    std::size_t s = 0;
    for (std::size_t x : v)
        s += x;
    return s;
}

std::string no_end(const Kind& k, const char* suffix, const char* counter, const char* limit)
{
    // For the harmonic edge list this reads "in as-fixc-data.txt(r-a)"; with the scalar kind's
    // empty suffix it is plain "(r)".
    return head_log(k.id.func, k.id.text_name) +
           end_data_log(std::string("      Error. in ") + k.id.text_name + "(r" + suffix + ").\n",
                        counter, limit);
}

} // namespace

// A limit N admits N - 1 entries before the end line.
TEST(PropsFixc, EndDataWithinTheLimits)
{
    for (const Kind* k : kinds) {
        cntl c = base_cntl();
        // The limits also bound the node numbers, so the sample lines use nodes 1 and 2 only.
        c.maxedg = 2;
        c.maxnog = 2;
        std::string edges = *k->edge_end ? std::string(k->edge) + k->edge_end : "";
        StepRun ok = run_step(k->id.step, c, edges + k->node + k->node_end);
        EXPECT_EQ(ok.outcome.status, 0) << k->id.func << ok.outcome.log;
        std::size_t edge_bytes = *k->edge_end ? sum(k->edge_fields) + 4 : 0;
        EXPECT_EQ(ok.out.size(), edge_bytes + sum(k->node_fields) + 4) << k->id.func;

        // Two entries use up a limit of 2 before the end line is reached. Both records are already
        // on disk by then. The lines repeat node 1, yet the log holds the end-data message alone,
        // so this stop comes ahead of any complaint about the repeat.
        StepRun nodes = run_step(k->id.step, c, edges + k->node + k->node + k->node_end);
        EXPECT_EQ(nodes.outcome.status, 1) << k->id.func;
        EXPECT_EQ(nodes.outcome.log, no_end(*k, k->node_suffix, "nog", "maxnog")) << k->id.func;
        EXPECT_EQ(nodes.out.size(), edge_bytes + 2 * sum(k->node_fields)) << k->id.func;

        if (*k->edge_end) {
            // The stop in the edge list comes before any node is handled: the output holds two
            // edge records and no closing zero.
            StepRun e = run_step(k->id.step, c, std::string(k->edge) + k->edge + k->edge_end);
            EXPECT_EQ(e.outcome.status, 1) << k->id.func;
            EXPECT_EQ(e.outcome.log, no_end(*k, k->edge_suffix, "n1", "maxedg")) << k->id.func;
            EXPECT_EQ(e.out.size(), 2 * sum(k->edge_fields)) << k->id.func;
        }
    }
    // With maxnog 1 the file can hold only its end line.
    cntl c = base_cntl();
    c.maxnog = 1;
    StepRun one = run_step(sc_rd_fixc_data, c, "1 2.0 0 1.0\n0 0 0 0\n");
    EXPECT_EQ(one.outcome.log, no_end(sc_kind, "", "nog", "maxnog"));
}

// Each field not written names itself: "(w-a1)".."(w-a6)" for the edges,
// "(w-f1)".."(w-f4)" for the nodes ("(w1)".."(w4)" in the scalar kind); the
// lone 0 of an end record is field 1.
TEST(PropsFixc, ShortWriteNamesTheField)
{
    for (const Kind* k : kinds) {
        std::string text;
        // (budget, expected tag) in file order.
        std::vector<std::pair<std::size_t, std::string>> cases;
        // Running offset of the next field, which is also the budget that lets everything before
        // it through and nothing of it. The harmonic edges give 0, 4, 8, 24, 28 and 32, then 40
        // for the end zero; the nodes go on from 44.
        std::size_t at = 0;
        auto add_list = [&](const std::vector<std::size_t>& fields, const char* suffix) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                cases.push_back({at, std::string("w") + suffix + std::to_string(f + 1)});
                at += fields[f];
            }
            // The end record is a lone 4-byte zero, reported under the tag of field 1, so that tag
            // is expected at two budgets per list.
            cases.push_back({at, std::string("w") + suffix + "1"});
            at += 4;
        };
        if (*k->edge_end) {
            text += std::string(k->edge) + k->edge_end;
            add_list(k->edge_fields, k->edge_suffix);
        }
        text += std::string(k->node) + k->node_end;
        add_list(k->node_fields, k->node_suffix);

        for (const auto& [budget, tag] : cases) {
            StepRun r = run_step(k->id.step, base_cntl(), text, static_cast<long>(budget));
            EXPECT_EQ(r.outcome.status, 1) << k->id.func << " " << tag;
            EXPECT_EQ(r.outcome.log, head_log(k->id.func, k->id.text_name) + "      Error. in " +
                                         k->id.tmp_name + "(" + tag + ").\n")
                << k->id.func << " budget " << budget;
        }
        // After both lists the offset equals the full file size, 80 bytes for the harmonic kind. A
        // budget of exactly that must pass, which shows that the widths add up and nothing more is
        // written.
        StepRun whole = run_step(k->id.step, base_cntl(), text, static_cast<long>(at));
        EXPECT_EQ(whole.outcome.status, 0) << k->id.func << whole.outcome.log;
    }
}

// The property readers of the three analyses: text blocks to struct records.
#include <cmath>
#include <functional>
#include <vector>

#include "props_fixture.hpp"

using namespace props_test;

namespace {

// Runs the three property readers on short texts and compares the records they write, the log and
// the exit status. A block is a header, a line of material values and one line per source vector;
// it becomes one fixed-size record, and the end line becomes a record of zeros. Sizes are
// therefore counted in whole records, and a good run of one block gives two. Case tables drive the
// conversion, vector and refusal tests, while the limit and short-write tests loop over the kinds
// with a sample block.
struct Kind {
    StepId id;
    std::size_t rec;          // record size
    const char* end_line;     // a header with nop 0
    const char* block;        // one complete property block, nop 1
};

// The 216 bytes are six header ints (24), the first material value (8), three complex vectors of
// 48 bytes each (144), the other three material values (24) and four ints (16).
const Kind as_kind{{"as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt", "as-prop-struct.tmp"},
                   216, "0 0 0 0 0 0\n",
                   "1 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1 0\n"};
// Without phases a vector takes 24 bytes, so the record is 16 + 8 + 3*24 + 8 + 16 = 120.
const Kind at_kind{{"at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt", "at-prop-struct.tmp"},
                   120, "0 0 0 0\n", "1 0 0 0\n1 2\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n"};
// This kind has two vectors, B0 and H0, and no J0, so its block is one line shorter: 8 + 8 + 2*24
// + 16 + 8 = 88 bytes.
const Kind sc_kind{{"sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt", "sc-prop-struct.tmp"},
                   88, "0 0\n", "1 0\n1 2 3\n0 0 0 1 1\n0 0 0 1 1\n"};

} // namespace

namespace {

// The note of a planar J0 given along another direction than +z: line 5.
std::string j0_note(const char* text, const char* direction)
{
    return std::string("      Note. J0 direction \"") + direction +
           "\" is not +z in a two-dimensional model at " + text +
           ", line 5: it is taken as +z, and the sign of the amplitude gives the current's "
           "sense.\n";
}

// Two property records and the zero end record, 648 bytes, for the harmonic text in the table
// below. Each vector is written as x, y, z with a real and an imaginary part apiece; all phases
// are 0, so the imaginary parts stay 0.
std::string as_bytes_fixture()
{
    Bytes b;
    b.i32(1).i32(0).i32(1).i32(0).i32(1).i32(0).f64(1.5);
    b.f64(0).f64(0).f64(0).f64(0).f64(1.5).f64(0);       // M
    b.f64(2).f64(0).f64(0).f64(0).f64(0).f64(0);         // H0
    b.f64(0).f64(0).f64(0).f64(0).f64(1e6).f64(0);       // J0
    // The text gives 1.5 2.5 3.5 -4.5 on one line, but only 1.5 goes ahead of the vectors; the
    // rest follow them. Then come the local systems of M, H0 and J0: 2 and 4 as typed, while J0's
    // 3 becomes 0 because the planar model puts it along z.
    b.f64(2.5).f64(3.5).f64(-4.5).i32(2).i32(4).i32(0).i32(0);
    b.i32(5).i32(3).i32(0).i32(1).i32(0).i32(1).f64(0.25);
    // M and H0 of the second property are the 96 zero bytes; J0 is 8 along z.
    b.zeros(96).f64(0).f64(0).f64(0).f64(0).f64(8).f64(0);
    // H0's local system 1 is kept even though its direction and amplitude are zero.
    b.f64(0).f64(0).f64(0).i32(0).i32(1).i32(0).i32(0);
    return b.zeros(216).s;
}

// Every value is exact in binary, so the bytes follow from the arithmetic by
// hand.
const ExactCase exact_cases[] = {
    {"harmonic", &as_kind.id,
     "1 0 1 0 1 0\n"
     "1.5 2.5 3.5 -4.5\n"
     "2 0 0 2 1.5 0\n"       // M: (0, 0, 2) / 2 * 1.5
     "4 4 0 0 2 0\n"         // H0: (4, 0, 0) / 4 * 2
     "3 1 0 0 1e6 0\n"       // J0: planar, so along z, system 0
     "5 3 0 1 0 1\n"
     "0.25 0 0 0\n"
     "0 0 0 0 0 0\n"
     "1 0 0 0 0 0\n"
     "0 0 0 1 8 0\n"
     "0 0 0 0 0 0\n",
     as_bytes_fixture(), j0_note("as-prop-data.txt", "1 0 0")},
    {"transient", &at_kind.id,
     "1 2 1 0\n"
     "0.5 3.0\n"
     "1 0 0 4 2.5\n"         // M: (0, 0, 4) / 4 * 2.5
     "2 0 0.5 0 3\n"         // H0: (0, 0.5, 0) / 0.5 * 3
     "2 1 1 0 5\n"           // J0: planar, so (0, 0, 5), system 0
     "0 0 0 0\n",
     Bytes{}.i32(1).i32(2).i32(1).i32(0).f64(0.5)
         .f64(0).f64(0).f64(2.5).f64(0).f64(3).f64(0).f64(0).f64(0).f64(5)
         .f64(3.0).i32(1).i32(2).i32(0).i32(0).zeros(120).s,
     j0_note("at-prop-data.txt", "1 1 0")},
    {"scalar", &sc_kind.id,
     "2 0\n"
     "1.25 6.0 7.0\n"
     "3 0 0 2 0.5\n"         // B0: (0, 0, 2) / 2 * 0.5
     "0 0 3 4 10\n"          // H0: (0, 3, 4) / 5 * 10
     "0 0\n",
     Bytes{}.i32(2).i32(0).f64(1.25).f64(0).f64(0).f64(0.5).f64(0).f64(6).f64(8)
         .f64(6.0).f64(7.0).i32(3).i32(0).zeros(88).s},
    // The end line alone: one zero record of the kind's size.
    {"harmonic end line", &as_kind.id, "0 0 0 0 0 0\n", std::string(216, '\0')},
    {"transient end line", &at_kind.id, "0 0 0 0\n", std::string(120, '\0')},
    {"scalar end line", &sc_kind.id, "0 0\n", std::string(88, '\0')},
};

} // namespace

TEST(PropsProp, RecordsByteExact)
{
    // The log is compared whole too, so a Note that is missing or not expected fails a case even
    // when its bytes match.
    expect_exact(exact_cases);
}

namespace {

// One source-vector rule: the doubles expected at byte offsets of the first
// record, within tol.
struct VectorCase {
    const char* what;
    const Kind* kind;
    int isw_dim;
    // Selects the direction-only rule for M or B0, but only together with a table number other
    // than 0 in the header; with either one missing, the amplitude counts.
    int isproptv;
    std::string text;
    // Pairs of byte offset and expected value. Bytes not listed go unchecked, so a case names just
    // the components its rule touches.
    std::vector<std::pair<std::size_t, double>> dbl;
    std::vector<std::pair<std::size_t, int>> ints;
    // 0.0 asks for the exact value, though a zero of either sign passes.
    double tol;
};

// Computed with the same rad as the run's settings, not with pi/180, so the phase cases can hold
// 1e-14. They must stand above the table that uses them, since objects at namespace scope in one
// file are initialised in order of definition.
const double c30 = std::cos(30 * t_cntl_rad);
const double s30 = std::sin(30 * t_cntl_rad);

// First bytes of the vectors: harmonic M 32, H0 80, J0 128; transient M 24, H0 48, J0 72; scalar
// B0 16, H0 40. J0's local system is the int at 208 or 112. Example: direction (0... as 3 0 4) has
// length 5, so amplitude 7 gives 4.2 and 5.6, which the phase of 30 degrees then splits into
// cosine and sine parts; as a table material the same line gives just 0.6 and 0.8.
const VectorCase vector_cases[] = {
    // rad is slightly below pi/180, so cos(90 rad) is about 2.7e-8.
    {"harmonic phasor, amplitude 2 phase 90", &as_kind, 0, 0,
     "1 0 0 0 0 0\n1 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 1 2 90\n0 0 0 0 0 0\n",
     {{160, 0.0}, {168, 2.0}}, {}, 1e-7},
    {"harmonic M (0,0,2) amplitude 1.2 phase 90", &as_kind, 0, 0,
     "1 0 0 0 0 0\n1 0 0 0\n0 0 0 2 1.2 90\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n",
     {{32, 0}, {40, 0}, {48, 0}, {56, 0}, {64, 0.0}, {72, 1.2}}, {}, 1e-7},
    {"harmonic J0 along z in the axisymmetric model", &as_kind, 1, 0,
     "1 0 0 0 0 0\n1 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n3 1 0 0 1e6 0\n0 0 0 0 0 0\n",
     {{128, 0}, {136, 0}, {144, 0}, {152, 0}, {160, 1e6}, {168, 0}}, {{208, 0}}, 0.0},
    {"harmonic J0 kept as given in three dimensions", &as_kind, 2, 0,
     "1 0 0 0 0 0\n1 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n3 1 0 0 1e6 0\n0 0 0 0 0 0\n",
     {{128, 1e6}, {160, 0}}, {{208, 3}}, 0.0},
    {"harmonic M of a table material: direction only", &as_kind, 0, 1,
     "1 2 0 0 0 0\n1 0 0 0\n0 3 4 0 7 30\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n",
     {{32, 0.6}, {40, 0}, {48, 0.8}, {56, 0}, {64, 0}, {72, 0}}, {}, 1e-15},
    {"harmonic M of a linear material keeps amplitude and phase", &as_kind, 0, 1,
     "1 0 0 0 0 0\n1 0 0 0\n0 3 4 0 7 30\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n",
     {{32, 4.2 * c30}, {40, 4.2 * s30}, {48, 5.6 * c30}, {56, 5.6 * s30}}, {}, 1e-14},
    {"harmonic zero direction", &as_kind, 0, 0,
     "1 0 0 0 0 0\n1 0 0 0\n0 0 0 0 5 30\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n",
     {{32, 0}, {40, 0}, {48, 0}, {56, 0}, {64, 0}, {72, 0}}, {}, 0.0},
    {"transient M (0,0,2) amplitude 1.2", &at_kind, 0, 0,
     "1 1 0 0\n1 0\n0 0 0 2 1.2\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n",
     {{24, 0}, {32, 0}, {40, 1.2}}, {}, 0.0},
    {"transient M of a table material", &at_kind, 0, 1,
     "1 1 0 0\n1 0\n0 0 0 2 1.2\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n",
     {{24, 0}, {32, 0}, {40, 1.0}}, {}, 0.0},
    {"transient J0 along z in the planar model", &at_kind, 0, 0,
     "1 0 0 0\n1 0\n0 0 0 0 0\n0 0 0 0 0\n2 1 1 0 5\n0 0 0 0\n",
     {{72, 0}, {80, 0}, {88, 5}}, {{112, 0}}, 0.0},
    {"transient H0 direction (0,3,4) amplitude 10", &at_kind, 0, 0,
     "1 0 0 0\n1 0\n0 0 0 0 0\n0 0 3 4 10\n0 0 0 0 0\n0 0 0 0\n",
     {{48, 0}, {56, 6}, {64, 8}}, {}, 1e-14},
    {"scalar B0 of a table material", &sc_kind, 0, 1,
     "1 3\n1 0 0\n0 2 0 0 0.5\n0 0 0 0 0\n0 0\n", {{16, 1}, {24, 0}, {32, 0}}, {}, 0.0},
    {"scalar B0 of a linear model", &sc_kind, 0, 0,
     "1 3\n1 0 0\n0 2 0 0 0.5\n0 0 0 0 0\n0 0\n", {{16, 0.5}, {24, 0}, {32, 0}}, {}, 0.0},
    {"scalar vectors keep z in the planar model", &sc_kind, 0, 0,
     "1 0\n1 0 0\n0 0 0 1 2\n0 1 0 0 3\n0 0\n", {{32, 2}, {40, 3}}, {}, 0.0},
    {"scalar zero direction", &sc_kind, 0, 0,
     "1 0\n1 0 0\n0 0 0 0 0.5\n0 0 0 0 9\n0 0\n",
     {{16, 0}, {24, 0}, {32, 0}, {40, 0}, {48, 0}, {56, 0}}, {}, 0.0},
    // |d|^2 overflows here; the amplitude still comes out whole.
    {"large direction components", &sc_kind, 0, 0,
     "1 0\n1 0 0\n0 1e200 0 0 2\n0 0 -1e300 0 3\n0 0\n",
     {{16, 2}, {24, 0}, {32, 0}, {40, 0}, {48, -3}, {56, 0}}, {}, 1e-15},
};

} // namespace

TEST(PropsProp, SourceVectorRules)
{
    for (const VectorCase& vc : vector_cases) {
        cntl c = base_cntl();
        c.isw_dim = vc.isw_dim;
        c.isproptv = vc.isproptv;
        StepRun r = run_step(vc.kind->id.step, c, vc.text);
        // Only the status is checked, with the log printed on failure: planar and axisymmetric
        // cases with J0 off +z also log a Note, which is not the subject here.
        ASSERT_EQ(r.outcome.status, 0) << vc.what << "\n" << r.outcome.log;
        // One property and the end record. The assertion guards the reads below, whose offsets lie
        // in the first record.
        ASSERT_EQ(r.out.size(), 2 * vc.kind->rec) << vc.what;
        for (auto [off, v] : vc.dbl)
            EXPECT_NEAR(f64_at(r.out, off), v, vc.tol) << vc.what << " at byte " << off;
        for (auto [off, v] : vc.ints)
            EXPECT_EQ(i32_at(r.out, off), v) << vc.what << " at byte " << off;
    }
}

namespace {

// A record is written only once its block is complete, so a stop inside the first block leaves 0
// bytes; the harmonic case that fails on its end line leaves 216, the block before it. The ip in a
// message is the position in its own line, counted from 1, and the limits are inclusive: 10 is the
// largest number allowed for maxprp 10.
const StopCase stop_cases[] = {
    {"harmonic value line with five values", &as_kind.id, "1 0 0 0 0 0\n1 2 3 4 5\n", count_msg,
     "1 2 3 4 5", 0},
    {"harmonic end line with five values", &as_kind.id, std::string(as_kind.block) + "0 0 0 0 0\n",
     count_msg, "0 0 0 0 0", 216},
    {"harmonic vector line without phase", &as_kind.id, "1 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1\n",
     count_msg, "0 0 0 1 1", 0},
    {"transient header in the harmonic form", &at_kind.id, "1 0 0 0 0 0\n", count_msg,
     "1 0 0 0 0 0", 0},
    {"transient vector line with a phase", &at_kind.id, "1 0 0 0\n1 2\n0 0 0 1 1\n0 0 0 1 1 0\n",
     count_msg, "0 0 0 1 1 0", 0},
    {"scalar header with three values", &sc_kind.id, "1 0 0\n", count_msg, "1 0 0", 0},
    {"scalar value line with two values", &sc_kind.id, "1 0\n1 2\n", count_msg, "1 2", 0},
    {"property number above maxprp", &as_kind.id, "11 0 0 0 0 0\n", int_bound_msg(1),
     "11 0 0 0 0 0", 0, "property no. nop \"11\" above 10 at in.txt, line 1"},
    {"table number of the end line above maxprp", &as_kind.id, "0 11 0 0 0 0\n", int_bound_msg(2),
     "0 11 0 0 0 0", 0, "B-H table no. iswtv \"11\" above 10 at in.txt, line 1"},
    {"flag of 2", &as_kind.id, "1 0 0 0 0 2\n", int_bound_msg(6), "1 0 0 0 0 2", 0,
     "per-element file flag \"2\" above 1 at in.txt, line 1"},
    {"transient flag below 0", &at_kind.id, "1 0 -1 0\n", int_bound_msg(3), "1 0 -1 0", 0,
     "per-element file flag \"-1\" below 0 at in.txt, line 1"},
    {"local system above maxprp", &at_kind.id, "1 0 0 0\n1 2\n0 0 0 1 1\n11 0 0 1 1\n",
     int_bound_msg(1), "11 0 0 1 1", 0, "local system lno \"11\" above 10 at in.txt, line 4"},
    {"scalar end line with iswtv below 0", &sc_kind.id, "0 -1\n", int_bound_msg(2), "0 -1", 0,
     "B-H table no. iswtv \"-1\" below 0 at in.txt, line 1"},
    {"double above 1e300", &sc_kind.id, "1 0\n1 2e300 3\n",
     "      Error. double parameter over the limit. ip = 2 \n", "1 2e300 3", 0,
     "material value \"2e300\" above 1e+300 at in.txt, line 2"},
    {"hexadecimal amplitude", &sc_kind.id, "1 0\n1 2 3\n0 0 0 1 0x10\n",
     "      Error. illegal double parameter. ip = 5 \n", "0 0 0 1 0x10", 0,
     "amplitude \"0x10\" is no number: a hexadecimal form (only decimal numbers are read) at "
     "in.txt, line 3"},
};

} // namespace

TEST(PropsProp, LineErrorsStopTheRun)
{
    // Compares the message, the echoed line, the located field where the case has one, and the
    // size of the output.
    expect_stops(stop_cases);
}

TEST(PropsProp, CrLfLinesAreRead)
{
    // The end line carries a CR as well. The size of 176 bytes means one property record and the
    // end record, so the line was recognised as the end.
    StepRun r = run_step(sc_rd_prop_data, base_cntl(), "1 0\r\n1 2 3\r\n0 0 0 1 1\r\n0 0 0 1 1\r\n0 0\r\n");
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.log;
    EXPECT_EQ(r.out.size(), 2 * 88u);
}

// maxprp N admits N - 1 properties: the N-th header must be the end line.
TEST(PropsProp, EndDataWithinMaxprp)
{
    for (const Kind* k : {&as_kind, &at_kind, &sc_kind}) {
        cntl c = base_cntl();
        // One block and the end line just fit: the end line counts as one of the two headers
        // allowed.
        c.maxprp = 2;
        StepRun ok = run_step(k->id.step, c, std::string(k->block) + k->end_line);
        EXPECT_EQ(ok.outcome.status, 0) << k->id.func << ok.outcome.log;
        EXPECT_EQ(ok.out.size(), 2 * k->rec);

        std::string two = std::string(k->block) + k->block;
        two[two.find("\n1 ", 1) + 1] = '2';   // second block numbered 2
        StepRun over = run_step(k->id.step, c, two + k->end_line);
        EXPECT_EQ(over.outcome.status, 1) << k->id.func;
        // Two blocks use up the limit, so the reader gives up before the end line, although the
        // text has one. Both records are already written by then, and no end record follows.
        EXPECT_EQ(over.outcome.log,
                  head_log(k->id.func, k->id.text_name) +
                      end_data_log(std::string("      Error. in ") + k->id.text_name + "(r).\n",
                                   "nop", "maxprp"))
            << k->id.func;
        EXPECT_EQ(over.out.size(), 2 * k->rec) << k->id.func;

        // Here one block alone exceeds the limit. Its record is still written before the stop, so
        // the output holds one record and the status is 1.
        c.maxprp = 1;
        StepRun one = run_step(k->id.step, c, k->block);
        EXPECT_EQ(one.outcome.status, 1) << k->id.func;
        EXPECT_EQ(one.out.size(), k->rec) << k->id.func;
    }
}

TEST(PropsProp, ShortWriteOfARecord)
{
    for (const Kind* k : {&as_kind, &at_kind, &sc_kind}) {
        const std::string text = std::string(k->block) + k->end_line;
        // The first two budgets cut the property's record, at its start and one byte short; the
        // last two cut the end record in the same way. For the harmonic kind they are 0, 215, 216
        // and 431 bytes.
        for (std::size_t budget : {std::size_t{0}, k->rec - 1, k->rec, 2 * k->rec - 1}) {
            StepRun r = run_step(k->id.step, base_cntl(), text, static_cast<long>(budget));
            EXPECT_EQ(r.outcome.status, 1) << k->id.func << " budget " << budget;
            // The tag is "(w)" at each budget, with no field number, unlike in the fixed-condition
            // readers: the message does not tell which record was cut.
            EXPECT_EQ(r.outcome.log, head_log(k->id.func, k->id.text_name) + "      Error. in " +
                                         k->id.tmp_name + "(w).\n")
                << k->id.func << " budget " << budget;
        }
    }
}

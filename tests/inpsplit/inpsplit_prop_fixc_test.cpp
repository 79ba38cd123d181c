// inpsplit's readers of the common property and fixed-condition texts, run
// in process: one text, the records of each analysis kind.
#include <cmath>
#include <string>

#include "dt_readers.hpp"
#include "inpsplit_fixture.hpp"

using namespace inpsplit_test;

namespace {

// What tells the kinds apart in a test: the selector passed to the readers, the file names their
// write errors report, and the size of one property record, which the end record shares.
struct Kind {
    int isw_analysis;
    const char* prop_tmp;
    const char* fixc_tmp;
    std::size_t rec;   // property record size
};

// Kept in the order of isw_analysis, since the expected arrays below are indexed by it. The sizes
// are sums of the fields: the scalar record has 2 integers, 9 doubles and 2 integers, 8 + 72 + 8 =
// 88.
const Kind kinds[] = {
    {0, "sc-prop-struct.tmp", "sc-fixc-data.tmp", 88},
    {1, "at-prop-struct.tmp", "at-fixc-data.tmp", 120},
    {2, "as-prop-struct.tmp", "as-fixc-data.tmp", 216},
};

// The kind goes in as its own argument beside the control record, so one record can serve a loop
// over the three kinds.
ReaderRun run_prop(const cntl& c, int kind, const std::string& text, long budget = -1)
{
    return run_reader([&](FILE* in, FILE* out, FILE* log) { dt_rd_prop_data(c, kind, in, out, log); },
                      text, budget);
}

ReaderRun run_fixc(const cntl& c, int kind, const std::string& text, long budget = -1)
{
    return run_reader([&](FILE* in, FILE* out, FILE* log) { dt_rd_fixc_data(c, kind, in, out, log); },
                      text, budget);
}

const std::string prop_head = reader_head("dt_rd_prop_data", "t-prop-data.txt");
const std::string fixc_head = reader_head("dt_rd_fixc_data", "t-fixc-data.txt");

// A header with number 0 closes the text on its own; no material or direction lines follow it.
const std::string end_block = "0 0 0 0 0 0\n";
// A complete block of property `nop`.
std::string block(int nop)
{
    // Header, material values, then the M, H0 and J0 lines. A direction line holds local system,
    // x, y, z, amplitude and phase in degrees, here a unit z vector of amplitude 1.
    return std::to_string(nop) + " 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1 0\n";
}

// The phasor of amplitude a at phase p degrees, by the control record's
// degree factor.
double re(double a, double p) { return a * std::cos(p * t_cntl_rad); }
// Outputs are compared byte for byte, so the expected phasors must carry the same rounding as the
// stored ones. The sine of 180 degrees does not come out as exactly 0, so a plain 0 in an expected
// record would not match.
double im(double a, double p) { return a * std::sin(p * t_cntl_rad); }

} // namespace

// One block with every rule at work: M of a table material with isproptv 1
// (unit amplitude, phase 0), a zero H0 direction, J0 of a planar model along
// z in system 0.
TEST(InpsplitProp, OneTextEachKindsRecord)
{
    // Of the header, kind 0 stores the first two values, kind 1 the first four and kind 2 all six.
    // Of the material line, kind 0 stores 1.5, 2.5 and 3.5, kind 1 stores 1.5 and 2.5, and kind 2
    // all four.
    const std::string text = "1 2 1 0 1 1\n"
                             "1.5 2.5 3.5 -4.5\n"
                             "2 0 0 2 10 30\n"    // M: (0, 0, 2) -> unit z
                             "1 0 0 0 5 45\n"     // H0: zero direction
                             "4 1 1 0 7 60\n"     // J0: planar, so (0, 0, 7), system 0
                           + end_block;
    cntl c = reader_cntl();
    // With this switch M comes out as (0, 0, 1): its direction (0, 0, 2) is normalised, while
    // amplitude 10 and phase 30 are dropped.
    c.isproptv = 1;

    // Vectors are three doubles in kinds 0 and 1 and three real-imaginary pairs in kind 2. The
    // zero direction leaves H0 zero despite amplitude 5. J0 gives up direction (1, 1, 0) and
    // system 4 for z and 0; kind 1 stores 7 without the phase, kind 2 stores 7 turned by 60
    // degrees.
    const std::string expected[] = {
        Bytes{}.i32(1).i32(2).f64(1.5).f64(0).f64(0).f64(1).zeros(24).f64(2.5).f64(3.5)
            .i32(2).i32(1).zeros(88).s,
        Bytes{}.i32(1).i32(2).i32(1).i32(0).f64(1.5).f64(0).f64(0).f64(1).zeros(24)
            .f64(0).f64(0).f64(7).f64(2.5).i32(2).i32(1).i32(0).i32(0).zeros(120).s,
        Bytes{}.i32(1).i32(2).i32(1).i32(0).i32(1).i32(1).f64(1.5)
            .zeros(32).f64(1).f64(0).zeros(48).zeros(32).f64(re(7, 60)).f64(im(7, 60))
            .f64(2.5).f64(3.5).f64(-4.5).i32(2).i32(1).i32(0).i32(0).zeros(216).s,
    };
    for (const Kind& k : kinds) {
        ReaderRun r = run_prop(c, k.isw_analysis, text);
        EXPECT_EQ(r.outcome.status, 0) << k.prop_tmp << "\n" << r.outcome.log;
        EXPECT_EQ(r.outcome.log, prop_head) << k.prop_tmp;
        EXPECT_EQ(r.out, expected[k.isw_analysis]) << k.prop_tmp;
    }
}

TEST(InpsplitProp, DirectionRules)
{
    // Without isproptv the table material keeps amplitude and phase; a
    // squared length equal to eps_zero is not normalised; in 3-D J0 keeps
    // its direction and system.
    cntl c = reader_cntl();
    c.isw_dim = 2;
    // Both 0.25 and the square of 0.5 are exact in binary, so H0 meets the limit with true
    // equality. It keeps length 0.5 and gives 1.5, where normalising would give 3.
    c.eps_zero = 0.25;
    const std::string text = "1 2 0 0 0 0\n"
                             "1 0 0 0\n"
                             "0 0 0 4 3 90\n"     // M: (0, 0, 4) / 4 * 3 at 90 degrees
                             "0 0.5 0 0 3 0\n"    // H0: |d|^2 = eps_zero: 0.5 * 3
                             "4 0 2 0 7 180\n"    // J0: (0, 2, 0) / 2 * 7 at 180 degrees
                           + end_block;
    // Kind 1 ignores phases: M is 3 despite its 90 degrees, and J0 is +7 despite its 180.
    ReaderRun at = run_prop(c, 1, text);
    EXPECT_EQ(at.out, Bytes{}.i32(1).i32(2).i32(0).i32(0).f64(1).f64(0).f64(0).f64(3)
                          .f64(1.5).f64(0).f64(0).f64(0).f64(7).f64(0).f64(0)
                          .i32(0).i32(0).i32(4).i32(0).zeros(120).s);
    // Kind 2 applies the phases to the same text, so M and J0 differ from the kind 1 record, while
    // H0 with phase 0 stays 1.5.
    ReaderRun as = run_prop(c, 2, text);
    EXPECT_EQ(as.out, Bytes{}.i32(1).i32(2).zeros(16).f64(1)
                          .zeros(32).f64(re(3, 90)).f64(im(3, 90))
                          .f64(1.5).f64(0).zeros(32)
                          // J0 (0, 7, 0): a zero component turned by 180 degrees is -0.
                          .f64(re(0, 180)).f64(im(0, 180)).f64(re(7, 180)).f64(im(7, 180))
                          .f64(re(0, 180)).f64(im(0, 180))
                          .f64(0).f64(0).f64(0).i32(0).i32(0).i32(4).i32(0).zeros(216).s);
}

TEST(InpsplitProp, LimitAdmitsOneBlockLessThanMaxprp)
{
    cntl c = reader_cntl();
    c.maxprp = 3;
    for (const Kind& k : kinds) {
        // Two blocks and the end record use up the limit of 3.
        ReaderRun ok = run_prop(c, k.isw_analysis, block(1) + block(2) + end_block);
        EXPECT_EQ(ok.outcome.status, 0) << k.prop_tmp << "\n" << ok.outcome.log;
        EXPECT_EQ(ok.out.size(), 3 * k.rec) << k.prop_tmp;

        // Number 3 itself is within maxprp, so the stop comes from the count of blocks. The output
        // is as long as in the good run, so status and log are what tell the two apart.
        ReaderRun full = run_prop(c, k.isw_analysis, block(1) + block(2) + block(3) + end_block);
        EXPECT_EQ(full.outcome.status, 1) << k.prop_tmp;
        EXPECT_EQ(full.outcome.log, prop_head + "      Error. in t-prop-data.txt(r).\n"
                                                "             There is no end-data(nop=0),\n"
                                                "             or, maxprp is too small.\n")
            << k.prop_tmp;
        // The block read at the limit is written before the error, as the
        // kinds' own readers do.
        EXPECT_EQ(full.out.size(), 3 * k.rec) << k.prop_tmp;
    }
}

// Every kind reads the harmonic form in full, the scalar kind included,
// though it stores no J0, no flags and no mu''.
TEST(InpsplitProp, EveryKindNeedsTheWholeBlock)
{
    struct Bad {
        const char* what;
        std::string text;
        std::string line;   // echoed
        std::string message;
        std::string form = "";   // the one form's log line
    };
    // A value out of range is reported by its place in the line and, in `form`, by a line naming
    // the field; a wrong count of values has no form line. The end header is checked like the
    // others, hence flag 2 is refused although the number is 0.
    const Bad bad[] = {
        {"header of two values", "1 0\n", "1 0", props_test::count_msg},
        {"three material values", "1 0 0 0 0 0\n1 2 3\n", "1 2 3", props_test::count_msg},
        {"J0 line without its phase", "1 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1\n",
         "0 0 0 1 1", props_test::count_msg},
        {"flag 2 on the end line", "0 0 0 0 0 2\n", "0 0 0 0 0 2", props_test::int_bound_msg(6),
         props_test::form_line("per-element file flag \"2\" above 1", 1)},
        {"J0 system above maxprp", "1 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1 0\n0 0 0 1 1 0\n11 0 0 1 1 0\n",
         "11 0 0 1 1 0", props_test::int_bound_msg(1),
         props_test::form_line("local system lno \"11\" above 10", 5)},
    };
    for (const Bad& b : bad)
        for (const Kind& k : kinds) {
            ReaderRun r = run_prop(reader_cntl(), k.isw_analysis, b.text);
            EXPECT_EQ(r.outcome.status, 1) << b.what << " " << k.prop_tmp;
            EXPECT_EQ(r.outcome.log, prop_head + props_test::stop_log(b.message, b.line) + b.form)
                << b.what << " " << k.prop_tmp;
            // A record goes out after its five lines have been read, so a fault in the last one,
            // J0, still leaves the file empty.
            EXPECT_EQ(r.out, "") << b.what;
        }
}

TEST(InpsplitProp, CrLfAndShortWrite)
{
    // The carriage return must neither count as a further value nor spoil the last one. One block
    // and the end record give 176 bytes.
    std::string crlf = "2 0 0 0 0 0\r\n1 2 3 4\r\n0 0 0 1 1 0\r\n0 0 0 1 1 0\r\n0 0 0 1 1 0\r\n"
                       "0 0 0 0 0 0\r\n";
    ReaderRun r = run_prop(reader_cntl(), 0, crlf);
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.log;
    EXPECT_EQ(r.out.size(), 2 * 88u);

    // The budget holds the first record and 10 bytes more, so the end record is what fails: for
    // kind 0, 98 bytes of the 176 needed.
    for (const Kind& k : kinds) {
        ReaderRun s = run_prop(reader_cntl(), k.isw_analysis, block(1) + end_block,
                               static_cast<long>(k.rec + 10));
        EXPECT_EQ(s.outcome.status, 1) << k.prop_tmp;
        EXPECT_EQ(s.outcome.log, prop_head + "      Error. in " + k.prop_tmp + "(w).\n");
    }
}

TEST(InpsplitFixc, OneTextEachKindsFile)
{
    // An edge line holds two nodes, amplitude, phase, two integers and a coefficient; a node line
    // holds a node, amplitude, phase, an integer and a coefficient. Each list has its own zero
    // line.
    const std::string text = "1 2 3 60 4 5 0.5\n"
                             "0 0 0 0 0 0 0\n"
                             "6 2 90 7 0.25\n"
                             "0 0 0 0 0\n";
    // The fields follow one another without padding, and a list ends in a single integer 0 instead
    // of a zero record. Kind 1 drops the phase; kind 2 stores real and imaginary part in place of
    // the amplitude.
    const std::string expected[] = {
        // The scalar kind has no edge list.
        Bytes{}.i32(6).f64(2).i32(7).f64(0.25).i32(0).s,
        Bytes{}.i32(1).i32(2).f64(3).i32(4).i32(5).f64(0.5).i32(0)
            .i32(6).f64(2).i32(7).f64(0.25).i32(0).s,
        Bytes{}.i32(1).i32(2).f64(re(3, 60)).f64(im(3, 60)).i32(4).i32(5).f64(0.5).i32(0)
            .i32(6).f64(re(2, 90)).f64(im(2, 90)).i32(7).f64(0.25).i32(0).s,
    };
    for (const Kind& k : kinds) {
        ReaderRun r = run_fixc(reader_cntl(), k.isw_analysis, text);
        EXPECT_EQ(r.outcome.status, 0) << k.fixc_tmp << "\n" << r.outcome.log;
        EXPECT_EQ(r.outcome.log, fixc_head);
        EXPECT_EQ(r.out, expected[k.isw_analysis]) << k.fixc_tmp;
    }
}

TEST(InpsplitFixc, ScalarEdgeLinesAreCheckedThenSkipped)
{
    // Several edge lines, none written.
    ReaderRun ok = run_fixc(reader_cntl(), 0,
                            "1 2 3 0 0 0 1\n3 4 1 0 5 6 1\n0 0 0 0 0 0 0\n0 0 0 0 0\n");
    EXPECT_EQ(ok.outcome.status, 0) << ok.outcome.log;
    // These 4 bytes are the end mark of the node list; the skipped edge list leaves no mark of its
    // own.
    EXPECT_EQ(ok.out, Bytes{}.i32(0).s);

    struct Bad {
        std::string text;
        std::string line;
        std::string message;
        std::string form = "";   // the one form's log line
    };
    // Edge lines that the scalar kind discards must still have seven values and node numbers up to
    // 20. The last case shows that the node list starts right after the edge end line: its four
    // values are one short.
    const Bad bad[] = {
        {"1 2 3 0 0 1\n", "1 2 3 0 0 1", props_test::count_msg},
        {"1 21 3 0 0 0 1\n", "1 21 3 0 0 0 1", props_test::int_bound_msg(2),
         props_test::form_line("edge node no. \"21\" above 20", 1)},
        {"0 0 0 0 0 0 0\n0 0 0 0\n", "0 0 0 0", props_test::count_msg},
    };
    for (const Bad& b : bad) {
        ReaderRun r = run_fixc(reader_cntl(), 0, b.text);
        EXPECT_EQ(r.outcome.status, 1) << b.text;
        EXPECT_EQ(r.outcome.log, fixc_head + props_test::stop_log(b.message, b.line) + b.form)
            << b.text;
    }
}

TEST(InpsplitFixc, ListLimits)
{
    const std::string no_edge_end = "      Error. in t-fixc-data.txt(r-a).\n"
                                    "             There is no end-data(n1=0),\n"
                                    "             or, maxedg is too small.\n";
    const std::string edge = "1 2 3 0 0 0 1\n";
    const std::string edge_end = "0 0 0 0 0 0 0\n";
    const std::string node_end = "0 0 0 0 0\n";
    for (const Kind& k : kinds) {
        const char* what = k.fixc_tmp;
        for (int maxedg : {0, 1}) {
            // One edge line is read, and it must be the end line.
            cntl c = reader_cntl();
            c.maxedg = maxedg;
            ReaderRun ok = run_fixc(c, k.isw_analysis, edge_end + node_end);
            EXPECT_EQ(ok.outcome.status, 0) << what << " maxedg " << maxedg;
            // The end line is in the text but lies past the limit, so the error is the same for 0
            // and 1.
            ReaderRun bad = run_fixc(c, k.isw_analysis, edge + edge_end + node_end);
            EXPECT_EQ(bad.outcome.status, 1) << what;
            EXPECT_EQ(bad.outcome.log, fixc_head + no_edge_end) << what << " maxedg " << maxedg;
            // The edge read stays in the eddy-current files.
            EXPECT_EQ(bad.out.size(), k.isw_analysis == 0 ? 0u : k.isw_analysis == 1 ? 32u : 40u)
                << what;
        }

        cntl c = reader_cntl();
        // Both limits count the end line, so 2 admits one entry in each list. Edge nodes 1 and 2
        // still fit a maxnog of 2.
        c.maxedg = 2;
        c.maxnog = 2;
        std::string node = "1 1 0 0 1\n";
        ReaderRun ok = run_fixc(c, k.isw_analysis, edge + edge_end + node + node_end);
        EXPECT_EQ(ok.outcome.status, 0) << what << "\n" << ok.outcome.log;
        // Node 1 stands twice, which keeps its number within the limit; the run stops for want of
        // an end line, not for the repeat.
        ReaderRun bad = run_fixc(c, k.isw_analysis, edge_end + node + node + node_end);
        EXPECT_EQ(bad.outcome.status, 1) << what;
        EXPECT_EQ(bad.outcome.log, fixc_head + "      Error. in t-fixc-data.txt(r-f).\n"
                                               "             There is no end-data(nog=0),\n"
                                               "             or, maxnog is too small.\n")
            << what;
    }
}

TEST(InpsplitFixc, ShortWriteNamesTheKindsFileAndField)
{
    struct Short {
        int kind;
        std::string text;
        long budget;
        std::string tag;
    };
    const std::string edge = "1 2 3 0 4 5 1\n0 0 0 0 0 0 0\n";
    // The tag joins the list, a for edges and f for fixed nodes, with the place of the field that
    // failed; a phasor counts as one field. Each budget ends on a field border. For kind 2, 28
    // bytes hold fields 1 to 4 (4 + 4 + 16 + 4), so a5 fails, and 44 hold the 40-byte edge with
    // its end mark, so f1 fails. Kind 0 writes no edges: 4 bytes hold the node number and f2
    // fails, 12 hold the amplitude too and f3 fails.
    const Short cases[] = {
        {1, edge + "0 0 0 0 0\n", 8, "at-fixc-data.tmp(w-a3)"},
        {2, edge + "0 0 0 0 0\n", 28, "as-fixc-data.tmp(w-a5)"},
        {2, edge + "6 2 0 0 1\n0 0 0 0 0\n", 44, "as-fixc-data.tmp(w-f1)"},
        {0, edge + "6 2 0 0 1\n0 0 0 0 0\n", 4, "sc-fixc-data.tmp(w-f2)"},
        {0, edge + "6 2 0 0 1\n0 0 0 0 0\n", 12, "sc-fixc-data.tmp(w-f3)"},
    };
    for (const Short& s : cases) {
        ReaderRun r = run_fixc(reader_cntl(), s.kind, s.text, s.budget);
        EXPECT_EQ(r.outcome.status, 1) << s.tag;
        EXPECT_EQ(r.outcome.log, fixc_head + "      Error. in " + s.tag + ".\n");
    }
}

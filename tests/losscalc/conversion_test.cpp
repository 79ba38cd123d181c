// The control file and the impressed-field conversion, run in process.
#include <cmath>

#include "losscalc_fixture.hpp"
#include "pw_steps.hpp"

using namespace losscalc_test;

namespace {

// This is 3.1415926 / 180, not full pi. The tests compare bytes and doubles exactly, so a more
// precise constant would make them fail.
const double deg = 0.017453292222222222;

// What a run leaves behind: its exit status and log, and the bytes of its output file.
struct Read {
    selka_test::Outcome outcome;
    std::string out;
};

// Runs fn(in, out, log) on "in.txt" with its output "out.tmp".
Read run_text(const std::string& text, const std::function<void(FILE*, FILE*, FILE*)>& fn)
{
    WorkFolder wf;
    wf.write("in.txt", text);
    // The step runs in a child process, so an exit on an error does not end the test program. For
    // the same reason results must come back through out.tmp; variables set inside fn do not reach
    // the caller.
    selka_test::Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "r");
        FILE* out = std::fopen("out.tmp", "wb");
        fn(in, out, log);
        std::fclose(in);
        std::fclose(out);
    });
    return {o, wf.read("out.tmp")};
}

// maxprp is a parameter so that a test can make the property limit tight.
Read convert_propev(const std::string& text, int maxprp = 10)
{
    pw_cntl pc = base_cntl(2, 0);
    pc.maxprp = maxprp;
    return run_text(text, [&](FILE* in, FILE* out, FILE* log) { pw_rd_propev_data(pc, in, out, log); });
}

const std::string propev_head = "    === in func. pw_rd_propev_data ===\n"
                                "        Now, reading pw-propev-data.txt. \n";

} // namespace

// Each property takes two lines: number and switch, then a leading integer, direction, magnitude
// and phase in degrees. The direction is normalised first: (3, 4, 0) has length 5, giving (0.6,
// 0.8, 0) times 10.
TEST(Conversion, ImpressedFieldsBecomeComplexVectorsAlongUnitDirections)
{
    // (3, 4, 0) x 10 at phase 0 is (6, 8, 0); a zero direction gives zero;
    // (0, 0, 2) x 5 at 30 degrees keeps its magnitude 5 along z. CR LF ends.
    const Read r = convert_propev("1 0\n0 3 4 0 10 0\n2 1\n3 0 0 0 5 90\r\n4 0\n0 0 0 2 5 30\n0 0\n");
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
    EXPECT_EQ(r.outcome.log, propev_head);
    const double c30 = std::cos(30 * deg) * 5, s30 = std::sin(30 * deg) * 5;
    // Compared byte for byte. Records keep the order of the text, the gap at property 3 leaves no
    // record, and a zero record closes the file.
    EXPECT_EQ(r.out, propev(1, 0, {6, 8, 0}, 0) + propev(2, 1, {}, 3) +
                         propev(4, 0, {0, 0, cplx(c30, s30)}, 0) + propev_end());
}

TEST(Conversion, ImpressedFieldErrors)
{
    // Two properties fill the limit of 2 and no end line follows; one message covers both causes.
    const Read no_end = convert_propev("1 0\n0 1 0 0 1 0\n2 0\n0 1 0 0 1 0\n", 2);
    EXPECT_EQ(no_end.outcome.status, 1);
    EXPECT_EQ(no_end.outcome.log, propev_head + "      Error. in pw-propev-data.txt(r).\n"
                                                "             There is no end-data(nop=0),\n"
                                                "             or, maxprp is too small.\n");
    // The second line has five values where six are needed, and the message repeats it.
    const Read fields = convert_propev("1 0\n0 1 0 0 1\n");
    EXPECT_EQ(fields.outcome.status, 1);
    EXPECT_EQ(fields.outcome.log, propev_head + "      Error. no. of parameters is illegal.\n"
                                                "             at line : 0 1 0 0 1\n");
}

TEST(Conversion, ControlFileByKind)
{
    struct Case {
        std::string text;
        pw_cntl want;
    };
    // The phase is given in degrees and the frequency in hertz; the expected record holds radians
    // and 50 * 6.2831852 = 314.15926 rad/s.
    pw_cntl harmonic = base_cntl(2, 2);
    harmonic.mode = 2;
    harmonic.iswtxt = 1;
    harmonic.maxfelm = 5;
    harmonic.maxprp = 3;
    harmonic.eps_zero = 1e-20;
    harmonic.isw_phase = 1;
    harmonic.omega = 50 * 6.2831852;
    harmonic.phase = 90 * deg;
    // The third line's switch is 0, so its 5.0 is ignored and eps_zero keeps its default. For kind
    // 1 the fourth line means previous-step switch and time step.
    pw_cntl transient = base_cntl(1, 2);
    transient.isw_e0vect = 1;
    transient.isw_prev = 1;
    transient.delta_t = 0.25;
    pw_cntl flow = base_cntl(3, 2);
    flow.mode = 1;
    // The front end's layout; kind 3 has no fourth line.
    const std::vector<Case> cases = {
        {"     2     2     1     0\n        5   3\n     1     1e-20\n     1     5.0E+01   90\n",
         harmonic},
        {"1 0 0 1\n10 10\n0 5.0\n1 0.25\n", transient},
        {"3 1 0 0\n10 10\n0 0\n", flow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pw_cntl got;
        const Read r = run_text(c.text, [&](FILE* in, FILE* out, FILE* log) {
            pw_rd_cntl_data(got, in, log);
            // The child fills its own copy of got, so the raw struct is written out and copied
            // back below, once its size is checked.
            std::fwrite(&got, sizeof got, 1, out);
        });
        ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
        ASSERT_EQ(r.out.size(), sizeof got);
        std::memcpy(&got, r.out.data(), sizeof got);
        // Fields are compared one by one, leaving out dimension, which these texts do not carry.
        EXPECT_EQ(got.kind, c.want.kind);
        EXPECT_EQ(got.mode, c.want.mode);
        EXPECT_EQ(got.iswtxt, c.want.iswtxt);
        EXPECT_EQ(got.isw_e0vect, c.want.isw_e0vect);
        EXPECT_EQ(got.maxfelm, c.want.maxfelm);
        EXPECT_EQ(got.maxprp, c.want.maxprp);
        EXPECT_EQ(got.eps_zero, c.want.eps_zero);
        EXPECT_EQ(got.isw_prev, c.want.isw_prev);
        EXPECT_EQ(got.delta_t, c.want.delta_t);
        EXPECT_EQ(got.isw_phase, c.want.isw_phase);
        EXPECT_EQ(got.omega, c.want.omega);
        EXPECT_EQ(got.phase, c.want.phase);
    }
    const Read bad = run_text("4 0 0 0\n", [](FILE* in, FILE*, FILE* log) {
        pw_cntl pc;
        pw_rd_cntl_data(pc, in, log);
    });
    EXPECT_EQ(bad.outcome.status, 1);
    EXPECT_EQ(bad.outcome.log, "      Error. integer parameter over the limit. ip = 1 \n"
                               "             at line : 4 0 0 0\n"
                               "             kind \"4\" outside 0 to 3 at pw-cntl-data.txt, "
                               "line 1.\n");
}

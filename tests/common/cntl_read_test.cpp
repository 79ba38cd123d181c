// Reading the analysis control files into the control record.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "cntl_read.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

// Feeds small control files and a dimension file to t_rd_cntl_data and checks the record it fills,
// the log it writes and the status the run ends with. A reader that refuses its input ends the
// process, so each run goes through run_captured. The read_cntl helper carries the record back out
// of the child, next to the outcome. Tests of accepted files check the status before the record,
// because after a stopped run the record holds nothing that was read. The table of refused files
// checks the status and a piece of the log.
struct Read {
    Outcome outcome;
    cntl c;
};

// Writes the control file of `kind` and a dimension file, reads both in a
// child and hands the record back through a file.
Read read_cntl(t_cntl_kind kind, const std::string& text, const std::string& dim = "0\n")
{
    // The folder has to outlive the child's run, since cntl.bin is read back from it after
    // run_captured returns.
    WorkFolder wf;
    wf.write(t_cntl_file_name(kind), text);
    wf.write("t-dimension-data.txt", dim);
    // What the child changes in memory does not reach the parent, so the lambda cannot simply
    // assign to a captured record. It writes cntl.bin by a relative name, which works because the
    // child runs in wf.path(), the folder the parent reads from.
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        cntl c;
        t_rd_cntl_data(kind, c, log);
        // Reached only when t_rd_cntl_data returns; a refused file ends the child before this, and
        // no record is written. The raw bytes are good only while cntl is trivially copyable: a
        // string or vector member would carry the child's pointers into the parent.
        FILE* out = std::fopen("cntl.bin", "wb");
        std::fwrite(&c, sizeof c, 1, out);
        std::fclose(out);
    });
    Read r{o, cntl{}};
    std::string bytes = wf.read("cntl.bin");
    // Only a whole record is copied. Otherwise r.c keeps its value-initialized state, where a zero
    // may look like a value read, so look at outcome.status first.
    if (bytes.size() == sizeof(cntl))
        std::memcpy(&r.c, bytes.data(), sizeof(cntl));
    return r;
}

const std::string as_head = "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n0 1 50\n";

} // namespace

TEST(CntlRead, HarmonicFile)
{
    Read r = read_cntl(t_cntl_kind::harmonic, as_head + "1 2\n300 1e-9 1.2\n1 1e-10\n");
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
    // The whole log is compared, so an extra note or warning on an accepted file fails the test
    // too.
    EXPECT_EQ(r.outcome.log,
              "    === Now, reading as-cntl-data.txt ===\n"
              "    === Now, reading t-dimension-data.txt ===\n");
    const cntl& c = r.c;
    EXPECT_EQ(c.maxnog, 10);
    EXPECT_EQ(c.maxfelm, 20);
    EXPECT_EQ(c.maxbelm, 0);
    EXPECT_EQ(c.maxprp, 5);
    EXPECT_EQ(c.maxndim, 100);
    EXPECT_EQ(c.maxnzero, 12);
    EXPECT_EQ(c.maxedg, 30);
    EXPECT_EQ(c.iswtxt, 1);
    EXPECT_EQ(c.isproptv, 1);
    EXPECT_EQ(c.iswh0vect, 1);
    EXPECT_EQ(c.iswbelm, 1);
    EXPECT_EQ(c.iswpropcp, 1);
    // The file gives 50 Hz and the record holds the angular frequency: 2 * 3.1415926 * 50 =
    // 314.15926. With more digits of pi the product would be 314.159265..., outside the few units
    // in the last place that EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(c.omega, 314.15926);
    EXPECT_EQ(c.isw_solv, 1);
    // The bound on the option depends on the choice before it: 2 passes here with choice 1, while
    // the error table has it refused with choice 2.
    EXPECT_EQ(c.iopt_solv, 2);
    EXPECT_EQ(c.itmax_solv, 300);
    EXPECT_DOUBLE_EQ(c.eps_solv, 1e-9);
    EXPECT_DOUBLE_EQ(c.acc_solv, 1.2);
    EXPECT_DOUBLE_EQ(c.eps_zero, 1e-10);
    EXPECT_EQ(c.isw_dim, 0);
}

TEST(CntlRead, LinesDependOnSolverChoice)
{
    // Choice 0: no solver line, no library line.
    Read r0 = read_cntl(t_cntl_kind::harmonic, as_head + "0 1\n0 1e-10\n", "1\n");
    ASSERT_EQ(r0.outcome.status, 0) << r0.outcome.log;
    // The last line is "0 1e-10": its leading 0 makes the reader set 1e-60 and pass over the
    // written 1e-10. In HarmonicFile a leading 1 lets the written value through.
    EXPECT_DOUBLE_EQ(r0.c.eps_zero, 1e-60);
    EXPECT_EQ(r0.c.isw_dim, 1);

    // Choice 3: seven lines, any option accepted.
    Read r3 = read_cntl(t_cntl_kind::harmonic,
                        as_head + "3 5\n100 1e-8 0\n0 0\n2 3 0.8\n");
    ASSERT_EQ(r3.outcome.status, 0) << r3.outcome.log;
    EXPECT_EQ(r3.c.iopt_solv, 5);
    EXPECT_EQ(r3.c.lop1, 2);
    EXPECT_EQ(r3.c.lu0sw, 3);
    EXPECT_DOUBLE_EQ(r3.c.rto, 0.8);
}

TEST(CntlRead, TransientAndScalarLines)
{
    Read t = read_cntl(t_cntl_kind::transient,
                       "10 20 0 5 100 12 30 7\n1 1 0 0 0 0 0\n0 0\n2 1\n50 1e-6 1.0\n0 0\n");
    ASSERT_EQ(t.outcome.status, 0) << t.outcome.log;
    EXPECT_EQ(t.c.iswtrans, 0);
    // Without a previous step a step of 0 only drops the time term (a
    // steady solve); a negative one is refused (CntlReadError).
    EXPECT_DOUBLE_EQ(t.c.delta_t, 0.0);
    EXPECT_EQ(t.c.isw_solv, 2);

    // Solver choice 0 again leaves out the solver line, so this file ends after five lines.
    Read s = read_cntl(t_cntl_kind::scalar,
                       "10 20 3 5 100 12\n1 1 0 1 0 1\n0 0.5\n0 0\n0 0\n");
    ASSERT_EQ(s.outcome.status, 0) << s.outcome.log;
    EXPECT_EQ(s.c.maxbelm, 3);
    EXPECT_EQ(s.c.iswpropsg, 1);
    EXPECT_EQ(s.c.iswbelm, 1);
    EXPECT_DOUBLE_EQ(s.c.delta_t, 0.5);
}

struct CntlError {
    t_cntl_kind kind;
    const char* text;
    const char* dim;
    // Searched for as a piece of the log, so it may span several lines, with their indents and
    // line ends, or begin at a later line of the message.
    const char* error;   // first error line
};

// Empty, since the fixture only ties the parameter type to the test.
class CntlReadError : public ::testing::TestWithParam<CntlError> {};

TEST_P(CntlReadError, StopsTheRun)
{
    const CntlError& e = GetParam();
    // For a dimension error, e.text has to be a complete, acceptable control file, or the run
    // stops before it reads e.dim.
    Read r = read_cntl(e.kind, e.text, e.dim);
    EXPECT_EQ(r.outcome.status, 1);
    EXPECT_NE(r.outcome.log.find(e.error), std::string::npos) << r.outcome.log;
}

const char* const count_err = "      Error. no. of parameters is illegal.\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CntlReadError,
    ::testing::Values(
        // Six or nine values on line 1 of the eddy-current files; seven in the scalar one.
        CntlError{t_cntl_kind::harmonic, "1 2 3 4 5 6\n", "0\n", count_err},
        CntlError{t_cntl_kind::harmonic, "1 2 3 4 5 6 7 8 9\n", "0\n", count_err},
        CntlError{t_cntl_kind::scalar, "1 2 3 4 5 6 7\n", "0\n", count_err},
        // A field outside its domain: the reader's line, then the one form
        // with the text and the bound.
        CntlError{t_cntl_kind::harmonic, "0 20 0 5 100 12 30\n", "0\n",
                  "      Error. integer parameter over the limit. ip = 1 \n"
                  "             at line : 0 20 0 5 100 12 30\n"
                  "             node limit maxnog \"0\" below 1 at as-cntl-data.txt, line 1.\n"},
        CntlError{t_cntl_kind::harmonic,
                  "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n0 1 50\n2 2\n", "0\n",
                  "             solver option iopt_solv \"2\" above 1 at as-cntl-data.txt, "
                  "line 4.\n"},
        CntlError{t_cntl_kind::harmonic,
                  "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n0 1 50\n0 0\n0 0\n", "2\n",
                  "      Error. integer parameter over the limit. ip = 1 \n"
                  "             at line : 2\n"
                  "             dimension isw_dim \"2\" above 1 at t-dimension-data.txt, "
                  "line 1.\n"},
        CntlError{t_cntl_kind::harmonic,
                  "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n0 1 50\n3 1\n1 1 1\n0 0\n1 1 0.9\n",
                  "0\n",
                  "             library setting rto \"0.9\" above 0.8 at as-cntl-data.txt, "
                  "line 7.\n"},
        CntlError{t_cntl_kind::harmonic, "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n0 1 50,5\n",
                  "0\n",
                  "      Error. illegal double parameter. ip = 3 \n"
                  "             at line : 0 1 50,5\n"
                  "             frequency (Hz) \"50,5\" is no number: a decimal comma (the "
                  "decimal mark is a point) at as-cntl-data.txt, line 3.\n"},
        CntlError{t_cntl_kind::harmonic, "10 20 0 5 100 12 30\n1 0 1 0 1 0 1\n", "0\n",
                  "      Error. EOF found in data line. \n"},
        // A step from the previous values over no time, or back in time.
        CntlError{t_cntl_kind::scalar, "10 20 3 5 100 12\n1 1 0 1 0 1\n1 0.0\n0 0\n0 0\n", "0\n",
                  "      Error. time step(cntl.delta_t) is zero.\n             at line : 1 0.0\n"
                  "             time step delta_t (s) \"0.0\" not above 0 at sc-cntl-data.txt, "
                  "line 3.\n"},
        CntlError{t_cntl_kind::transient,
                  "10 20 0 5 100 12 30 7\n1 1 0 0 0 0 0\n1 -1\n2 1\n50 1e-6 1.0\n0 0\n", "0\n",
                  "      Error. double parameter over the limit. ip = 2 \n"
                  "             at line : 1 -1\n"
                  "             time step delta_t (s) \"-1\" not above 0 at at-cntl-data.txt, "
                  "line 3.\n"},
        // Back in time without a previous step as well: its sign is a slip.
        CntlError{t_cntl_kind::transient,
                  "10 20 0 5 100 12 30 7\n1 1 0 0 0 0 0\n0 -1\n2 1\n50 1e-6 1.0\n0 0\n", "0\n",
                  "      Error. double parameter over the limit. ip = 2 \n"
                  "             at line : 0 -1\n"
                  "             time step delta_t (s) \"-1\" below 0 at at-cntl-data.txt, "
                  "line 3.\n"},
        CntlError{t_cntl_kind::scalar, "10 20 3 5 100 12\n1 1 0 1 0 1\n0 -0.5\n0 0\n0 0\n",
                  "0\n",
                  "             time step delta_t (s) \"-0.5\" below 0 at sc-cntl-data.txt, "
                  "line 3.\n"}));

TEST(CntlRead, MissingFiles)
{
    WorkFolder wf;
    // Calls the reader directly, because read_cntl writes both files and so cannot leave one out.
    Outcome o = run_captured(wf.path(), [](FILE* log) {
        cntl c;
        t_rd_cntl_data(t_cntl_kind::scalar, c, log);
    });
    EXPECT_EQ(o.status, 1);
    // Equality also shows that the run stops at the first file: the dimension file is not
    // announced.
    EXPECT_EQ(o.log, "    === Now, reading sc-cntl-data.txt ===\n"
                     + selka_test::cant_open_log("sc-cntl-data.txt"));

    // A complete scalar file in the same folder, so that the second run gets past it and fails on
    // the dimension file alone.
    wf.write("sc-cntl-data.txt", "10 20 3 5 100 12\n1 1 0 1 0 1\n0 0.5\n0 0\n0 0\n");
    o = run_captured(wf.path(), [](FILE* log) {
        cntl c;
        t_rd_cntl_data(t_cntl_kind::scalar, c, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find(selka_test::cant_open_log("t-dimension-data.txt")), std::string::npos);
}

TEST(CntlRead, AToleranceNotBelowOneIsNoted)
{
    // 1e6 typed for 1e-6: taken as written, and said.
    for (const char* eps : {"1e6", "1", "0.5"}) {
        SCOPED_TRACE(eps);
        // The tolerance is the second value of the solver line, which is present because the
        // choice is 1.
        Read r = read_cntl(t_cntl_kind::harmonic, as_head + "1 1\n300 " + eps + " 1.0\n0 0\n");
        ASSERT_EQ(r.outcome.status, 0) << r.outcome.log;
        // Both sides are truth values: the note must be there for 1e6 and 1 and absent for 0.5,
        // which makes 1 itself a noted value. The note prints the number read, not its text, hence
        // 1e+06 for 1e6. Wrapping eps in std::string compares characters rather than pointers.
        EXPECT_EQ(r.outcome.log.find("  Note. eps_solv " + std::string(eps == std::string("1e6")
                                                                            ? "1e+06"
                                                                            : eps) +
                                     " is not below 1: the first step of the iteration meets "
                                     "it.\n") != std::string::npos,
                  std::string(eps) != "0.5")
            << r.outcome.log;
    }
}

// inpsplit end to end: the master control file read, and the control files
// written from it.
#include <optional>
#include <utility>
#include <vector>

#include "cntl_read.hpp"
#include "dt_writers.hpp"
#include "inpsplit_road.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "insolv/skylin_files.hpp"
#include "inpsplit_fixture.hpp"
#include "missing_file.hpp"

using namespace inpsplit_test;

namespace {

// Expected lines of the analysis control files for the default MasterCntl.
const std::string limits6 = "10 10 0 5 100 10 ";
// The values are maxnog, maxfelm, maxbelm, maxprp, maxndim and maxnzero, and this longer form adds
// maxedg. A scalar run's sc-cntl-data.txt has the six-value form, since only the harmonic and
// transient files carry an edge limit. Each value is followed by a blank, so the strings end in
// one and the comparisons depend on it.
const std::string limits7 = limits6 + "10 ";
// The order is iswtxt, iswnumb, isproptv, iswpropsg, iswh0vect, iswbelm. The seven-value form
// below has iswj0vect before iswbelm, which the scalar file does without.
const std::string switches6 = "0 1 0 0 0 0 \n";
const std::string switches7 = "0 1 0 0 0 0 0 \n";
// The leading 1 is iswtrans, which is derived and not typed: it is 1 when delta_t is above the
// zero tolerance, as 0.25 is above 1e-10. A step at or below the tolerance makes it 0.
const std::string step_line = "1 2.500000e-01 \n";
const std::string freq_line = "0 0 5.000000e+01 \n";
// The solver and its option come first, then itmax_solv, eps_solv and acc_solv, then the
// zero-tolerance switch with its value. The middle line is absent for the skyline solver, so the
// cases with another solver spell these lines out.
const std::string iccg_lines = "1 1 \n100 1.000000e-08 1.100000e+00 \n1 1.000000e-10 \n";

std::string kind_bytes(int kind, int dim, int subkind)
{
    return Bytes{}.i32(kind).i32(dim).i32(subkind).i32(0).f64(50.0).s;
}

using FileExpect = std::pair<const char*, std::optional<std::string>>;

// One run of inpsplit: the edits replace whole lines of the default master file, numbered from 1,
// and the files are what must hold afterwards. A file that is not listed is not checked, so a row
// names just the outputs its edit bears on.
struct RunCase {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    std::vector<FileExpect> files;
};

// An expectation without a value means that the file must not exist, which is a stronger demand
// than an empty file.
const std::nullopt_t absent = std::nullopt;

const RunCase run_cases[] = {
    {"planar harmonic", {},
     {{"t-kind-struct.tmp", kind_bytes(2, 0, 0)},
      {"t-dimension-data.txt", "0 \n"},
      {"as-cntl-data.txt", limits7 + "\n" + switches7 + freq_line + iccg_lines},
      {"at-cntl-data.txt", absent},
      {"sc-cntl-data.txt", absent},
      {"bh-cntl-data.txt", "2 5 1.000000e-04 1 3 0 \n5.000000e-01 \n"},
      {"at-step-data.txt", absent},   // a harmonic run has no time steps
      {"t-skylin.txt", absent}}},
    {"one value: dimension 2, scalar", {{1, "0"}},
     {{"t-kind-struct.tmp", kind_bytes(0, 2, 0)},
      {"t-dimension-data.txt", "2 \n"},
      {"sc-cntl-data.txt", limits6 + "\n" + switches6 + step_line + iccg_lines},
      {"as-cntl-data.txt", absent},
      {"bh-cntl-data.txt", "0 5 1.000000e-04 1 3 0 \n"},
      {"at-step-data.txt", "1 1 3 3 0 \n-2.000000e+00 \n"}}},
    {"scalar subkind", {{1, "0 1 -7"}},
     {{"t-kind-struct.tmp", kind_bytes(0, 1, -7)}, {"t-dimension-data.txt", "1 \n"}}},
    {"transient 3-D, isw_kelo 2: variant 1 and the nodal flag", {{1, "1 2 2"}},
     {{"t-kind-struct.tmp", kind_bytes(1, 2, 0)},
      {"at-cntl-data.txt", limits7 + "1 \n" + switches7 + step_line + iccg_lines},
      {"bh-cntl-data.txt", "1 5 1.000000e-04 1 3 0 1 \n"},
      {"at-step-data.txt", "1 1 3 3 0 1 \n-2.000000e+00 \n"}}},
    {"harmonic 3-D, isw_kelo 1: variant 0 with the nodal flag", {{1, "2 2 1"}},
     {{"as-cntl-data.txt", limits7 + "\n" + switches7 + freq_line + iccg_lines},
      {"bh-cntl-data.txt", "2 5 1.000000e-04 1 3 0 1 \n5.000000e-01 \n"}}},
    {"transient axisymmetric ignores value 3", {{1, "1 1 99"}},
     {{"t-kind-struct.tmp", kind_bytes(1, 1, 0)},
      {"at-cntl-data.txt", limits7 + "\n" + switches7 + step_line + iccg_lines},
      {"bh-cntl-data.txt", "1 5 1.000000e-04 1 3 0 \n"},
      {"at-step-data.txt", "1 1 3 3 0 \n-2.000000e+00 \n"}}},
    {"itmax_bh 0: no bh-cntl-data.txt, linear steps", {{1, "1 0"}, {10, "0 1e-4 1"}},
     {{"bh-cntl-data.txt", absent}, {"at-step-data.txt", "0 1 3 3 0 \n-2.000000e+00 \n"}}},
    {"nsteps 0: no at-step-data.txt", {{1, "1 0"}, {11, "0 0.25 1 -2"}},
     {{"at-step-data.txt", absent}}},
    // With steps to run such a step is refused (the error cases below).
    {"delta_t equal to the zero tolerance, no steps: iswtrans 0",
     {{1, "1 0"}, {9, "1 0.25"}, {11, "0 0.25 1 -2"}},
     {{"at-cntl-data.txt", limits7 + "\n" + switches7 + "0 2.500000e-01 \n" +
                               "1 1 \n100 1.000000e-08 1.100000e+00 \n1 2.500000e-01 \n"}}},
    {"zero-tolerance switch 0: 1e-60, the value written as read", {{1, "1 0"}, {9, "0 0.25"}},
     {{"at-cntl-data.txt", limits7 + "\n" + switches7 + step_line +
                               "1 1 \n100 1.000000e-08 1.100000e+00 \n0 2.500000e-01 \n"}}},
    {"line 10 with three values: coef_bh 0", {{10, "5 1e-4 1"}},
     {{"bh-cntl-data.txt", "2 5 1.000000e-04 1 3 0 \n0.000000e+00 \n"}}},
    {"switches of line 5 in their places", {{5, "1 0 1 1 0 1 0"}},
     {{"as-cntl-data.txt", limits7 + "\n" + "0 1 1 0 1 1 0 \n" + "1 0 5.000000e+01 \n" +
                               iccg_lines}}},
    {"skyline: no solver line, the work-file list", {{6, "0 1"}},
     {{"as-cntl-data.txt", limits7 + "\n" + switches7 + freq_line + "0 1 \n1 1.000000e-10 \n"},
      {"t-skylin.txt", "1000 2 80 \nt-skylin-1.tmp\nt-skylin-2.tmp\n"}}},
    {"library solver: the library line", {{6, "3 7"}},
     {{"as-cntl-data.txt", limits7 + "\n" + switches7 + freq_line +
                               "3 7 \n100 1.000000e-08 1.100000e+00 \n1 1.000000e-10 \n"
                               "1 2 5.000000e-01 \n"}}},
    {"SCG option 2", {{6, "1 2"}},
     {{"as-cntl-data.txt", limits7 + "\n" + switches7 + freq_line +
                               "1 2 \n100 1.000000e-08 1.100000e+00 \n1 1.000000e-10 \n"}}},
    {"CR LF lines", {{1, "0 0\r"}, {12, "50\r"}},
     {{"t-kind-struct.tmp", kind_bytes(0, 0, 0)}}},
};

} // namespace

TEST(InpsplitCntl, FilesWrittenFromTheMasterControl)
{
    // Each row gets a new folder, so a file left by one run cannot satisfy or spoil the next row's
    // check for an absent file.
    for (const RunCase& rc : run_cases) {
        WorkFolder wf;
        MasterCntl m;
        for (const auto& [line, text] : rc.edits)
            m.set(line, text);
        EXPECT_EQ(run_inpsplit(wf, m), 0) << rc.what << "\n" << wf.read("inpsplit.log");
        for (const auto& [name, content] : rc.files) {
            // This checks both directions, a due file that is missing and an unwanted one that is
            // there. It is an ASSERT so that the content of a missing file is not compared; a
            // failure here also ends the remaining rows.
            ASSERT_EQ(wf.exists(name), content.has_value()) << rc.what << ": " << name;
            if (content) {
                EXPECT_EQ(wf.read(name), *content) << rc.what << ": " << name;
            }
        }
    }
}

TEST(InpsplitCntl, LogOfARunWithoutConversions)
{
    WorkFolder wf;
    // Transient with the skyline solver is chosen because it makes both optional outputs due, the
    // step file and the work-file list. The comparison of the whole log then pins the order of
    // writing as well as the wording.
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(1, "1 0").set(6, "0 0")), 0);
    EXPECT_EQ(wf.read("inpsplit.log"), log_head +
                                           "    === Now, writing t-kind-struct.tmp ===\n"
                                           "    === Now, writing t-dimension-data.txt ===\n"
                                           "    === Now, writing at-cntl-data.txt ===\n"
                                           "    === Now, writing bh-cntl-data.txt ===\n"
                                           "    === Now, writing at-step-data.txt ===\n"
                                           "    === Now, writing t-skylin.txt ===\n"
                                           "    === The end. ===\n");
    EXPECT_EQ(wf.stdout_text(), "");
}

TEST(InpsplitCntl, ControlFilesOfEarlierRunsAreRemoved)
{
    WorkFolder wf;
    // All eight outputs are planted, although the run below writes just three of them. The other
    // five must go, because a solver started later would otherwise take the settings of an earlier
    // run for its own.
    for (const char* name : {"sc-cntl-data.txt", "as-cntl-data.txt", "at-cntl-data.txt",
                             "bh-cntl-data.txt", "at-step-data.txt", "t-skylin.txt",
                             "t-kind-struct.tmp", "t-dimension-data.txt"})
        wf.write(name, "old\n");
    // Transient, linear, no steps, ICCG: only its own control file is due.
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(1, "1 0").set(10, "0 0 0").set(11, "0 0 0 0")),
              0);
    for (const char* name : {"sc-cntl-data.txt", "as-cntl-data.txt", "bh-cntl-data.txt",
                             "at-step-data.txt", "t-skylin.txt"})
        EXPECT_FALSE(wf.exists(name)) << name;
    EXPECT_NE(wf.read("at-cntl-data.txt"), "old\n");
    EXPECT_EQ(wf.read("t-kind-struct.tmp").size(), 24u);
    EXPECT_EQ(wf.read("t-dimension-data.txt"), "0 \n");
}

namespace {

// The edits work as in RunCase, but the run has to fail. The tail is compared together with
// log_head against the complete log, so a row must give everything the reader prints, and any
// extra line fails it.
struct ErrorCase {
    const char* what;
    std::vector<std::pair<int, std::string>> edits;
    std::string log_tail;   // after the reading line
};

// A field outside its domain: the reader's line (kind "integer" or
// "double"), the echo of `text`, then the one form at line `at` of `file`.
std::string outside(const char* kind, int ip, const std::string& text, const std::string& form,
                    int at, const std::string& file = "t-cntl-data.txt")
{
    return "      Error. " + std::string(kind) + " parameter over the limit. ip = " +
           std::to_string(ip) + " \n             at line : " + text + "\n             " + form +
           " at " + file + ", line " + std::to_string(at) + ".\n";
}

// A wrong number of values cannot be pinned on one field, so this message has no name and no file
// position. The rows append the echo of the line themselves.
const std::string count_error = "      Error. no. of parameters is illegal.\n";

std::string zero_step(const std::string& line, const std::string& step,
                      const std::string& why = "not above 0")
{
    return "      Error. time step(cntl.delta_t) is zero.\n             at line : " + line +
           "\n             time step delta_t (s) \"" + step + "\" " + why +
           " at t-cntl-data.txt, line 11.\n";
}

std::string short_step(const std::string& line, const std::string& step, const char* least)
{
    // The same message with a longer reason. With "1e-10" as both step and least, the log says
    // that "1e-10" is not above 1e-10 in a run with steps, so a step equal to the tolerance is
    // refused too.
    return zero_step(line, step,
                     std::string("not above ") + least +
                         " in a run with steps (the solvers take a shorter step for none and "
                         "solve the steady state)");
}

std::string kelo(const std::string& line, const std::string& value, const std::string& why)
{
    // This message is indented by two blanks where the range errors have six. It arises only in
    // 3-D transient and harmonic runs, where 0 to 4 is accepted; an axisymmetric run takes even 99
    // there without complaint.
    return "  Error. isw_kelo is illegal.\n             at line : " + line +
           "\n             nodal variant isw_kelo \"" + value + "\" " + why +
           " at t-cntl-data.txt, line 1.\n";
}

const ErrorCase error_cases[] = {
    {"isw_kelo 5 in a 3-D harmonic analysis", {{1, "2 2 5"}}, kelo("2 2 5", "5", "above 4")},
    {"isw_kelo -1 in a 3-D transient analysis", {{1, "1 2 -1"}}, kelo("1 2 -1", "-1", "below 0")},
    {"kind 3", {{1, "3"}},
     outside("integer", 1, "3", "analysis kind isw_analysis \"3\" above 2", 1)},
    {"dimension 3", {{1, "0 3"}}, outside("integer", 2, "0 3", "dimension isw_dim \"3\" above 2", 1)},
    {"four values on line 1", {{1, "2 0 0 1"}}, count_error + "             at line : 2 0 0 1\n"},
    {"maxnog 0", {{2, "0 10 0 0 5 3"}},
     outside("integer", 1, "0 10 0 0 5 3", "node limit maxnog \"0\" below 1", 2)},
    {"maxprp 0", {{2, "10 10 0 0 0 3"}},
     outside("integer", 5, "10 10 0 0 0 3", "property limit maxprp \"0\" below 1", 2)},
    {"Gauss-Seidel with option 2", {{6, "2 2"}},
     outside("integer", 2, "2 2", "solver option iopt_solv \"2\" above 1", 6)},
    {"skyline with option 2", {{6, "0 2"}},
     outside("integer", 2, "0 2", "solver option iopt_solv \"2\" above 1", 6)},
    {"lop1 4", {{8, "100 1e-8 1.1 4 2 0.5"}},
     outside("integer", 4, "100 1e-8 1.1 4 2 0.5", "library setting lop1 \"4\" above 3", 8)},
    {"rto 0.9", {{8, "100 1e-8 1.1 1 2 0.9"}},
     outside("double", 6, "100 1e-8 1.1 1 2 0.9", "library setting rto \"0.9\" above 0.8", 8)},
    // A negative step where the steps run, and where none does (harmonic).
    {"negative delta_t", {{1, "0 0"}, {11, "3 -0.25 1 -2"}},
     outside("double", 2, "3 -0.25 1 -2", "time step delta_t (s) \"-0.25\" not above 0", 11)},
    {"negative delta_t of a harmonic run", {{11, "3 -0.25 1 -2"}},
     outside("double", 2, "3 -0.25 1 -2", "time step delta_t (s) \"-0.25\" below 0", 11)},
    {"two values on line 10", {{10, "5 1e-4"}}, count_error + "             at line : 5 1e-4\n"},
    {"five values on line 10", {{10, "5 1e-4 1 0.5 1"}},
     count_error + "             at line : 5 1e-4 1 0.5 1\n"},
    {"a conversion switch 2", {{4, "0 0 0 2 0 0 0"}},
     outside("integer", 4, "0 0 0 2 0 0 0", "conversion switch iswcnv_belm \"2\" above 1", 4)},
    // Steps of no time would each solve the steady state.
    {"scalar time steps of 0", {{1, "0 0"}, {11, "3 0.0 0 0.0"}}, zero_step("3 0.0 0 0.0", "0.0")},
    {"transient time steps of 0", {{1, "1 0"}, {11, "3 0 1 -2"}}, zero_step("3 0 1 -2", "0")},
    // A step at or below the zero tolerance the solvers are given (line 9's
    // value, 1e-60 when it is switched off) is taken for none by them.
    {"a transient step at the zero tolerance", {{1, "1 0"}, {11, "3 1e-10 1 -2"}},
     short_step("3 1e-10 1 -2", "1e-10", "1e-10")},
    {"a scalar step below the default tolerance", {{1, "0 0"}, {9, "0 0"}, {11, "3 1e-61 0 0"}},
     short_step("3 1e-61 0 0", "1e-61", "1e-60")},
};

} // namespace

TEST(InpsplitCntl, BadMasterControlStopsTheRun)
{
    for (const ErrorCase& ec : error_cases) {
        WorkFolder wf;
        MasterCntl m;
        for (const auto& [line, text] : ec.edits)
            m.set(line, text);
        EXPECT_EQ(run_inpsplit(wf, m), 1) << ec.what;
        // Equality with the whole log also shows that no "Now, writing" line was printed before
        // the stop.
        EXPECT_EQ(wf.read("inpsplit.log"), log_head + ec.log_tail) << ec.what;
        // Nothing is written before the whole control file is read.
        EXPECT_FALSE(wf.exists("t-kind-struct.tmp")) << ec.what;
    }
}

// A time step of 0 where no step is run: a harmonic run, or a scalar one
// without steps (a steady solve, iswtrans 0). A refused one names the
// file and line.
TEST(InpsplitCntl, ZeroTimeStepOnlyWhereNoStepIsRun)
{
    // Both rows carry a delta_t of 0.0 that must be let through, for different reasons: the
    // harmonic run ignores its three steps, and the scalar one has none to run.
    const struct {
        const char* what;
        MasterCntl m;
        const char* file;   // the control file written
    } cases[] = {
        {"harmonic with steps", MasterCntl{}.set(11, "3 0.0 0 0.0"), "as-cntl-data.txt"},
        {"scalar without steps", MasterCntl{}.set(1, "0 0").set(11, "0 0.0 0 0.0"),
         "sc-cntl-data.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        ASSERT_EQ(run_inpsplit(wf, c.m), 0) << wf.read("inpsplit.log");
        EXPECT_TRUE(wf.exists(c.file));
    }
    // The counterpart: the same scalar run with three steps is refused. Standard error gets the
    // reason as a single line with the name of the log, while the log has the longer form checked
    // in the error cases.
    WorkFolder wf;
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(1, "0 0").set(11, "3 0.0 0 0.0")), 1);
    EXPECT_EQ(wf.stderr_text(),
              "inpsplit: Error. time step delta_t (s) \"0.0\" not above 0 at t-cntl-data.txt, "
              "line 11. (log inpsplit.log)\n");
}

TEST(InpsplitCntl, MissingOrShortMasterControl)
{
    WorkFolder wf;
    EXPECT_EQ(wf.run((bin_dir() / "inpsplit").string()), 1);
    EXPECT_EQ(wf.read("inpsplit.log"), log_head + selka_test::cant_open_log("t-cntl-data.txt"));

    MasterCntl m;
    std::string text = m.text();
    // The last "50" is the twelfth line, so cutting from there leaves eleven whole lines, and the
    // reader meets the end of the file where the frequency should be.
    wf.write("t-cntl-data.txt", text.substr(0, text.rfind("50\n")));
    EXPECT_EQ(wf.run((bin_dir() / "inpsplit").string()), 1);
    std::string eof = log_head + "      Error. EOF found in data line. \n";
    // Only the beginning is compared, so whatever the log says after the EOF message is left open.
    // The folder still has the first run's log, and this check also shows that the new run starts
    // its log afresh.
    EXPECT_EQ(wf.read("inpsplit.log").substr(0, eof.size()), eof);
}

TEST(InpsplitCntl, SkylineWithoutWorkFilesStopsAfterCreatingTheList)
{
    WorkFolder wf;
    wf.write("t-skylin.txt", "old\n");
    // Solver 0 needs the list, and a max_matdiv of 0 leaves it no work files to name. The fault
    // shows only while the list is being written, after four outputs are complete, which makes
    // this a test of the clean-up as well.
    EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(6, "0 0").set(7, "1000 0")), 1);
    // The list found there is no split's: the user's, kept aside.
    EXPECT_EQ(wf.read("t-skylin.txt.user"), "old\n");
    const std::string kept = "  Note. t-skylin.txt was not written by inpsplit as it is now "
                             "(edited or written by hand): kept as t-skylin.txt.user; put it "
                             "back after this step if it is to be used.\n";
    // The Note waits for the end of the run (a copy like the result is
    // dropped without one), here the failure's.
    EXPECT_EQ(wf.read("inpsplit.log"), log_head +
                                           "    === Now, writing t-kind-struct.tmp ===\n"
                                           "    === Now, writing t-dimension-data.txt ===\n"
                                           "    === Now, writing as-cntl-data.txt ===\n"
                                           "    === Now, writing bh-cntl-data.txt ===\n"
                                           "    === Now, writing t-skylin.txt ===\n"
                                           "  Error. max_matdiv <= 0 (for skylin solver) \n" +
                                           kept);
    // The list cut short by the error is gone, and so are the files written
    // whole before it: a failed run leaves none of its outputs.
    for (const char* f : {"t-skylin.txt", "t-kind-struct.tmp", "t-dimension-data.txt",
                          "as-cntl-data.txt", "bh-cntl-data.txt"})
        EXPECT_FALSE(wf.exists(f)) << f;
}

namespace {

// Runs the solvers' control reader in the folder; the record it filled is
// handed back through a file.
struct SolverRead {
    Outcome outcome;
    // Zeroed at the start and left so when the reader stops before the record is stored. Test the
    // outcome's status before relying on these fields.
    cntl c{};
};

SolverRead solver_read(const WorkFolder& wf, t_cntl_kind kind)
{
    SolverRead r;
    r.outcome = run_captured(wf.path(), [&](FILE* log) {
        cntl c;
        t_rd_cntl_data(kind, c, log);
        // The record travels as raw bytes, which is valid only while cntl is trivially copyable. A
        // string or vector member would make the copy back in solver_read undefined.
        FILE* fp = std::fopen("cntl.bin", "wb");
        std::fwrite(&c, sizeof c, 1, fp);
        std::fclose(fp);
    });
    if (wf.exists("cntl.bin")) {
        std::string b = wf.read("cntl.bin");
        // A file of another size is not copied, so the caller sees either a complete record or
        // zeros and no half-filled mixture.
        if (b.size() == sizeof(cntl))
            std::memcpy(&r.c, b.data(), sizeof(cntl));
    }
    return r;
}

struct RoundTrip {
    const char* what;
    t_cntl_kind kind;
    MasterCntl m;
};

} // namespace

TEST(InpsplitCntl, SolversReadTheControlFileBack)
{
    const RoundTrip trips[] = {
        {"harmonic, library solver", t_cntl_kind::harmonic,
         MasterCntl{}.set(5, "1 0 1 1 0 1 0").set(6, "3 1")},
        {"transient axisymmetric, skyline", t_cntl_kind::transient,
         MasterCntl{}.set(1, "1 1").set(5, "0 1 0 1 1 0 0").set(6, "0 1")},
        {"scalar, Gauss-Seidel", t_cntl_kind::scalar,
         MasterCntl{}.set(1, "0 0 3").set(5, "1 1 1 0 1 0 0").set(6, "2 0")},
    };
    for (const RoundTrip& t : trips) {
        WorkFolder wf;
        ASSERT_EQ(run_inpsplit(wf, t.m), 0) << t.what;
        SolverRead r = solver_read(wf, t.kind);
        ASSERT_EQ(r.outcome.status, 0) << t.what << "\n" << r.outcome.log;
        const cntl& c = r.c;
        bool scalar = t.kind == t_cntl_kind::scalar;
        // The dimension comes back from t-dimension-data.txt and not from the control file, so
        // this line tests that the reader takes in both files. Only the transient trip asks for
        // dimension 1.
        EXPECT_EQ(c.isw_dim, t.kind == t_cntl_kind::transient ? 1 : 0) << t.what;
        EXPECT_EQ(c.maxnog, 10) << t.what;
        EXPECT_EQ(c.maxfelm, 10) << t.what;
        EXPECT_EQ(c.maxbelm, 0) << t.what;
        EXPECT_EQ(c.maxprp, 5) << t.what;
        EXPECT_EQ(c.maxndim, 100) << t.what;
        EXPECT_EQ(c.maxnzero, 10) << t.what;
        // The scalar file has no edge limit, so the reader has to leave this at 0 even though the
        // master file gives 10.
        EXPECT_EQ(c.maxedg, scalar ? 0 : 10) << t.what;
        EXPECT_EQ(c.iswtxt, 0) << t.what;
        EXPECT_EQ(c.iswnumb, 1) << t.what;
        // An exact comparison is sound here: the written text 1.000000e-10 denotes the same
        // decimal number as the literal, and both convert to the same double. The same holds for
        // the other values that are compared exactly below.
        EXPECT_EQ(c.eps_zero, 1e-10) << t.what;
        switch (t.kind) {
        case t_cntl_kind::harmonic:
            EXPECT_EQ(c.isproptv, 1);
            EXPECT_EQ(c.iswpropsg, 0);
            EXPECT_EQ(c.iswh0vect, 1);
            EXPECT_EQ(c.iswj0vect, 1);
            EXPECT_EQ(c.iswbelm, 0);
            EXPECT_EQ(c.iswpropep, 1);
            EXPECT_EQ(c.iswpropcp, 0);
            // The reader turns the frequency into an angular one with 2 pi cut to 6.2831852. The
            // tolerance is tight enough to hold it to that: the full value of pi would give a
            // result about 5e-6 higher and fail.
            EXPECT_NEAR(c.omega, 50.0 * 6.2831852, 1e-9);
            EXPECT_EQ(c.isw_solv, 3);
            EXPECT_EQ(c.iopt_solv, 1);
            EXPECT_EQ(c.itmax_solv, 100);
            EXPECT_EQ(c.eps_solv, 1e-8);
            EXPECT_EQ(c.acc_solv, 1.1);
            EXPECT_EQ(c.lop1, 1);
            EXPECT_EQ(c.lu0sw, 2);
            EXPECT_EQ(c.rto, 0.5);
            break;
        case t_cntl_kind::transient:
            EXPECT_EQ(c.isproptv, 0);
            EXPECT_EQ(c.iswpropsg, 1);
            EXPECT_EQ(c.iswh0vect, 0);
            EXPECT_EQ(c.iswj0vect, 1);
            EXPECT_EQ(c.iswbelm, 1);
            EXPECT_EQ(c.iswtrans, 1);
            EXPECT_EQ(c.delta_t, 0.25);
            // The skyline file has no line of iteration settings, so itmax_solv, eps_solv and
            // acc_solv are not looked at in this case.
            EXPECT_EQ(c.isw_solv, 0);
            EXPECT_EQ(c.iopt_solv, 1);
            break;
        case t_cntl_kind::scalar:
            // There is no check of iswj0vect for the scalar kind, because its six-value switch
            // line does not hold it.
            EXPECT_EQ(c.isproptv, 1);
            EXPECT_EQ(c.iswpropsg, 1);
            EXPECT_EQ(c.iswh0vect, 1);
            EXPECT_EQ(c.iswbelm, 1);
            EXPECT_EQ(c.iswtrans, 1);
            EXPECT_EQ(c.delta_t, 0.25);
            EXPECT_EQ(c.isw_solv, 2);
            EXPECT_EQ(c.itmax_solv, 100);
            EXPECT_EQ(c.acc_solv, 1.1);
            break;
        }
    }
}

namespace {

struct LaterReject {
    const char* what;
    t_cntl_kind kind;
    MasterCntl m;
    // Compared with the end of the log only, so the reader may print other lines first.
    std::string log_tail;   // the solver reader's last lines
};

} // namespace

// inpsplit keeps the bounds of the master control file; a solver's control
// reader then stops on what it does not take.
TEST(InpsplitCntl, ValuesTheSolversRejectLater)
{
    const LaterReject cases[] = {
        {"maxndim 0", t_cntl_kind::harmonic, MasterCntl{}.set(3, "0 10 10 1"),
         outside("integer", 5, "10 10 0 5 0 10 10 ", "unknown limit maxndim \"0\" below 1", 1,
                 "as-cntl-data.txt")},
        {"maxnzero 0", t_cntl_kind::scalar, MasterCntl{}.set(1, "0 0").set(3, "100 0 10 1"),
         outside("integer", 6, "10 10 0 5 100 0 ", "row non-zero limit maxnzero \"0\" below 1",
                 1, "sc-cntl-data.txt")},
        {"maxedg 0", t_cntl_kind::transient, MasterCntl{}.set(1, "1 0").set(3, "100 10 0 1"),
         outside("integer", 7, "10 10 0 5 100 10 0 ", "edge limit maxedg \"0\" below 1", 1,
                 "at-cntl-data.txt")},
        {"library value lop1 0", t_cntl_kind::harmonic,
         MasterCntl{}.set(6, "3 1").set(8, "100 1e-8 1.1 0 2 0.5"),
         outside("integer", 1, "0 2 5.000000e-01 ", "library setting lop1 \"0\" below 1", 7,
                 "as-cntl-data.txt")},
        {"library value lu0sw 0", t_cntl_kind::scalar,
         MasterCntl{}.set(1, "0 0").set(6, "3 0").set(8, "100 1e-8 1.1 1 0 0.5"),
         outside("integer", 2, "1 0 5.000000e-01 ", "library setting lu0sw \"0\" below 1", 7,
                 "sc-cntl-data.txt")},
        {"a 3-D model", t_cntl_kind::transient, MasterCntl{}.set(1, "1 2 0"),
         outside("integer", 1, "2 ", "dimension isw_dim \"2\" above 1", 1,
                 "t-dimension-data.txt")},
    };
    for (const LaterReject& lr : cases) {
        WorkFolder wf;
        ASSERT_EQ(run_inpsplit(wf, lr.m), 0) << lr.what;
        SolverRead r = solver_read(wf, lr.kind);
        EXPECT_EQ(r.outcome.status, 1) << lr.what;
        const std::string& log = r.outcome.log;
        // Without this check a log shorter than the tail would make the unsigned subtraction below
        // wrap round, and substr would throw instead of showing the log.
        ASSERT_GE(log.size(), lr.log_tail.size()) << lr.what << "\n" << log;
        EXPECT_EQ(log.substr(log.size() - lr.log_tail.size()), lr.log_tail) << lr.what << "\n"
                                                                            << log;
    }
}

// The skyline solver reads the work-file list back.
TEST(InpsplitCntl, SkylineSolverReadsTheList)
{
    WorkFolder wf;
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(6, "0 0").set(7, "600 3")), 0);
    Outcome o = run_captured(wf.path(), [](FILE* log) {
        t_skylin_data sky;
        t_rd_skylin_txt(sky, log);
        // The values are printed into the log because that is what comes back from run_captured.
        // The number of names has to equal max_matdiv, here 3, and ends_with allows for lines the
        // reader writes itself.
        std::fprintf(log, "%d %d %d", sky.iskylin, sky.max_matdiv, sky.lname);
        for (const std::string& name : sky.flname_sl)
            std::fprintf(log, " %s", name.c_str());
    });
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(o.log.ends_with("600 3 80 t-skylin-1.tmp t-skylin-2.tmp t-skylin-3.tmp")) << o.log;
}

// A control file that could not be written whole is an error, not a short
// file for the solver to stumble on.
TEST(InpsplitCntl, FailedWritesEndTheRun)
{
    WorkFolder wf;
    dt_cntl d;
    // Kind 2 makes the analysis file the harmonic one, which is why the rows below use the name
    // as-cntl-data.txt.
    d.c.isw_analysis = 2;
    struct Case {
        const char* what;
        std::function<void(FILE*, FILE*)> write;
        const char* name;
        long budget;
        // An empty text marks the row that must succeed; the expected status is derived from it.
        std::string log;
    };
    // The budgets are in bytes. The kind record has 24, so 20 stops inside it, and 30 is too short
    // for the control file. The last row gives ample room and shows that the error comes from the
    // short write and not from the set-up.
    const Case cases[] = {
        {"kind record", [&](FILE* fp, FILE* log) { dt_wr_kind_struct(d, fp, log); },
         "t-kind-struct.tmp", 20, "      Error. in t-kind-struct.tmp(w).\n"},
        {"control file", [&](FILE* fp, FILE*) { dt_wr_analysis_cntl(d, fp); },
         "as-cntl-data.txt", 30, "      Error. in as-cntl-data.txt(w).\n"},
        {"control file written whole", [&](FILE* fp, FILE*) { dt_wr_analysis_cntl(d, fp); },
         "as-cntl-data.txt", 1000, ""},
    };
    for (const Case& c : cases) {
        Outcome o = run_captured(wf.path(), [&](FILE* log) {
            // Writing, naming and closing all belong to the case. Stdio may hold bytes back until
            // the stream is closed, so a failed write may come to light only there, and the
            // message needs the name given just before.
            FILE* fp = props_test::budget_sink(static_cast<std::size_t>(c.budget));
            c.write(fp, log);
            t_watch_result(fp, c.name);
            t_close_file(fp, log);
        });
        EXPECT_EQ(o.status, c.log.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(o.log, c.log) << c.what;
    }
}

TEST(InpsplitCntl, LogThatCannotBeCreated)
{
    WorkFolder wf;
    // A directory of that name makes the open fail whatever rights the user has, whereas a
    // read-only file would not stop a test run as root.
    std::filesystem::create_directory(wf.file("inpsplit.log"));
    EXPECT_EQ(run_inpsplit(wf, MasterCntl{}), 1);
    // With no log to write to, the message goes to standard output, which stays empty in a normal
    // run.
    EXPECT_EQ(wf.stdout_text(), "  Error. Can't open inpsplit.log (Is a directory).\n");
    EXPECT_FALSE(wf.exists("t-kind-struct.tmp"));
}

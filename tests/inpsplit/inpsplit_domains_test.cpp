// Every field of "t-cntl-data.txt" just outside its domain stops the split
// before anything is written, naming the file and line; a legal value that
// is almost surely a slip gets a Note and the split goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dt_readers.hpp"
#include "inpsplit_fixture.hpp"

using namespace inpsplit_test;

namespace {

struct Row {
    const char* field;
    int line;
    std::string text;    // the line with the field outside its domain
    std::string error;   // the field, its value and its domain
};

// Line `line` of the default master input with field `field` (1-based)
// replaced by `value`; `what` is the error's name and bound ("<name> below
// <lo>"), the value goes between them.
Row field_row(const char* name, int line, int field, const std::string& value,
              const std::string& what)
{
    std::string out;
    int k = 0;
    std::string word;
    std::istringstream in(MasterCntl{}.lines.at(line - 1));
    while (in >> word) {
        ++k;
        out += (out.empty() ? "" : " ") + (k == field ? value : word);
    }
    // The value stands between the name and its bound.
    const std::size_t bound = std::min(what.find(" below "), what.find(" above "));
    const std::string error = bound == std::string::npos
                                  ? what
                                  : what.substr(0, bound) + " " + value + what.substr(bound);
    return {name, line, out, "Error. " + error + ". ip = " + std::to_string(field)};
}

} // namespace

TEST(InpsplitDomains, AFieldOutsideItsDomainStopsTheSplit)
{
    // what: the field's name and its bound, as the error states them.
    std::vector<Row> rows = {
        {"isw_analysis", 1, "3 0", "Error. analysis kind isw_analysis 3 above 2. ip = 1"},
        {"isw_dim", 1, "2 3", "Error. dimension isw_dim 3 above 2. ip = 2"},
        {"isw_kelo of a 3-D model", 1, "2 2 5", "Error. isw_kelo is illegal."},
        field_row("maxnog", 2, 1, "0", "node limit maxnog below 1"),
        field_row("maxfelm", 2, 2, "0", "element limit maxfelm below 1"),
        field_row("maxbelm", 2, 3, "-1", "boundary-element limit maxbelm below 0"),
        field_row("maxcelm", 2, 4, "-1", "g-element limit maxcelm below 0"),
        field_row("maxprp", 2, 5, "0", "property limit maxprp below 1"),
        field_row("maxtdat", 2, 6, "-1", "table-point limit maxtdat below 0"),
        field_row("maxndim", 3, 1, "-1", "unknown limit maxndim below 0"),
        field_row("maxnzero", 3, 2, "-1", "row non-zero limit maxnzero below 0"),
        field_row("maxedg", 3, 3, "-1", "edge limit maxedg below 0"),
        field_row("iswnumb", 3, 4, "2", "numbering switch iswnumb above 1"),
        {"isw_solv", 6, "4 0", "Error. solver isw_solv 4 above 3. ip = 1"},
        {"iopt_solv of the skyline solver", 6, "0 2",
         "Error. solver option iopt_solv 2 above 1. ip = 2"},
        {"iopt_solv of the CG family", 6, "1 3",
         "Error. solver option iopt_solv 3 above 2. ip = 2"},
        {"iopt_solv of Gauss-Seidel", 6, "2 2", "Error. solver option iopt_solv 2 above 1. ip = 2"},
        {"iopt_solv of the library solvers", 6, "3 -1",
         "Error. solver option iopt_solv -1 below 0. ip = 2"},
        field_row("iskylin", 7, 1, "-1", "skyline values per file iskylin below 0"),
        field_row("max_matdiv", 7, 2, "-1", "skyline work files max_matdiv below 0"),
        field_row("itmax_solv", 8, 1, "-1", "solver iteration limit itmax_solv below 0"),
        field_row("eps_solv", 8, 2, "-1e-08", "solver tolerance eps_solv below 0"),
        field_row("eps_solv not a number", 8, 2, "nan", "illegal double parameter"),
        field_row("acc_solv", 8, 3, "-1.1", "solver acceleration acc_solv below 0"),
        field_row("lop1", 8, 4, "4", "library setting lop1 above 3"),
        field_row("lu0sw", 8, 5, "5", "library setting lu0sw above 4"),
        field_row("rto", 8, 6, "0.81", "library setting rto above 0.8"),
        field_row("isw_zero", 9, 1, "2", "zero tolerance switch isw_zero above 1"),
        field_row("val_zero", 9, 2, "-1e-10", "zero tolerance val_zero below 0"),
        field_row("itmax_bh", 10, 1, "-40", "B-H iteration limit itmax_bh below 0"),
        field_row("eps_bh", 10, 2, "-0.0001", "B-H tolerance eps_bh below 0"),
        field_row("iswconv_bh", 10, 3, "2", "B-H mismatch switch iswconv_bh above 1"),
        field_row("coef_bh", 10, 4, "-0.5", "B-H scale coef_bh below 0"),
        field_row("nsteps", 11, 1, "-1", "step count nsteps below 0"),
        field_row("delta_t", 11, 2, "-0.25", "time step(cntl.delta_t) below 0"),
        field_row("istep_restart", 11, 3, "-1", "restart step istep_restart below 0"),
        field_row("time_start", 11, 4, "inf", "illegal double parameter"),
        {"frequency", 12, "-50", "Error. frequency (Hz) -50 below 0. ip = 1"},
    };
    const char* names[7] = {"lcs", "node", "felm", "belm", "celm", "prop", "fixc"};
    const char* switches[7] = {"isproptv",  "iswpropsg", "iswh0vect", "iswj0vect",
                               "iswbelm",   "iswpropep", "iswpropcp"};
    for (int k = 1; k <= 7; ++k) {
        rows.push_back(field_row(names[k - 1], 4, k, "2",
                                 std::string("conversion switch iswcnv_") + names[k - 1] +
                                     " above 1"));
        rows.push_back(field_row("a file switch of line 5", 5, k, "2",
                                 std::string("switch ") + switches[k - 1] + " above 1"));
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + ": " + r.text);
        WorkFolder wf;
        EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(r.line, r.text)), 1);
        EXPECT_NE(wf.stderr_text().find("at t-cntl-data.txt, line " + std::to_string(r.line) +
                                        ": " + r.text + " (log inpsplit.log)"),
                  std::string::npos)
            << wf.stderr_text();
        EXPECT_NE(wf.stderr_text().find(r.error), std::string::npos) << wf.stderr_text();
        EXPECT_FALSE(wf.exists("t-kind-struct.tmp"));
        EXPECT_FALSE(wf.exists("as-cntl-data.txt"));
    }
}

TEST(InpsplitDomains, ALikelySlipIsNoted)
{
    const struct {
        const char* what;
        MasterCntl m;
        std::string note;   // on standard error, after "inpsplit: Note. "
    } rows[] = {
        {"no solver iteration", MasterCntl{}.set(8, "0 1e-8 1.1 1 2 0.5"),
         "itmax_solv = 0 at t-cntl-data.txt, line 8: the solver stops before its first "
         "iteration."},
        {"a solver tolerance of 1", MasterCntl{}.set(8, "100 1 1.1 1 2 0.5"),
         "eps_solv = 1 at t-cntl-data.txt, line 8: a relative tolerance of 1 or more passes "
         "almost any iterate."},
        {"a solver tolerance of 0", MasterCntl{}.set(8, "100 0 1.1 1 2 0.5"),
         "eps_solv = 0 at t-cntl-data.txt, line 8: no measure falls below 0, the iteration "
         "runs to its limit."},
        {"Gauss-Seidel over-relaxed by 2", MasterCntl{}.set(6, "2 0").set(8, "100 1e-8 2 1 2 0.5"),
         "acc_solv = 2 at t-cntl-data.txt, line 8: Gauss-Seidel with this relaxation does not "
         "converge (it does for 0 < acc_solv < 2)."},
        {"a B-H tolerance of 5 (a percentage)", MasterCntl{}.set(10, "5 5 1 0.5"),
         "eps_bh = 5 at t-cntl-data.txt, line 10: a relative tolerance of 1 or more passes "
         "almost any iterate."},
        {"coef_bh of the square root of 2", MasterCntl{}.set(10, "5 1e-4 1 1.414"),
         "coef_bh = 1.414 at t-cntl-data.txt, line 10: above 1 it scales B and H up before the "
         "table lookup (RMS tables take 0.707106781, amplitudes 1)."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        EXPECT_EQ(run_inpsplit(wf, r.m), 0) << wf.read("inpsplit.log");
        EXPECT_EQ(wf.stderr_text(), "inpsplit: Note. " + r.note + "\n");
        EXPECT_NE(wf.read("inpsplit.log").find("  Note. " + r.note + "\n"), std::string::npos);
    }
    // The skyline solver does not iterate; a linear run has no B-H tolerance.
    WorkFolder wf;
    EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(6, "0 0").set(8, "0 0 0 0 0 0").set(10, "0 0 0")),
              0);
    EXPECT_EQ(wf.stderr_text(), "");
}

// "t-prop-data.txt" line 2: a permeability, a conductivity or a heat
// capacity below 0 is no material, nor an eddy-current kind's permeability
// of 0; the values without a bound of their
// own (a heat source, which may be a sink, and the carried ones) pass.
TEST(InpsplitDomains, AMaterialValueBelowZeroStopsTheConversion)
{
    const std::string vectors = "0 0 0 1 0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n";
    auto text = [&](const std::string& values) {
        return "1 0 0 0 0 0\n" + values + "\n" + vectors + "0 0 0 0 0 0\n";
    };
    const struct {
        int kind;
        std::string values;
        std::string error;   // empty: the block is taken
    } rows[] = {
        {2, "-1.2566e-06 0 0 0", "permeability mu' (H/m) -1.2566e-06 below 0. ip = 1 "},
        {2, "1.2566e-06 -5.8e7 0 0", "conductivity sigma (S/m) -58000000 below 0. ip = 2 "},
        {1, "-1.2566e-06 0 0 0", "permeability mu (H/m) -1.2566e-06 below 0. ip = 1 "},
        {1, "1.2566e-06 -1 0 0", "conductivity sigma (S/m) -1 below 0. ip = 2 "},
        {0, "-45 0 3.6e6 0", "material coefficient -45 below 0. ip = 1 "},
        {0, "45 0 -3.6e6 0", "heat capacity c -3600000 below 0. ip = 3 "},
        {0, "45 -1000 3.6e6 -1", ""},
        {2, "1.2566e-06 5.8e7 -3 -1e-7", ""},
        // An eddy-current kind's permeability gives 1/mu; the scalar
        // kind's coefficient may be 0.
        {2, "0 0 0 0", "permeability mu' (H/m) 0 not above 0. ip = 1 "},
        {1, "0 0 0 0", "permeability mu (H/m) 0 not above 0. ip = 1 "},
        {0, "0 0 0 0", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + ": " + r.values);
        cntl c = reader_cntl();
        c.isw_analysis = r.kind;
        const ReaderRun run = run_reader(
            [&](FILE* in, FILE* out, FILE* log) { dt_rd_prop_data(c, r.kind, in, out, log); },
            text(r.values));
        if (r.error.empty()) {
            EXPECT_EQ(run.outcome.status, 0) << run.outcome.log;
        } else {
            EXPECT_EQ(run.outcome.status, 1);
            EXPECT_TRUE(run.outcome.log.ends_with("      Error. " + r.error +
                                                  "\n             at line : " + r.values + "\n"))
                << run.outcome.log;
        }
    }
}

// A block copied to edit it, its number left: the copy would replace it.
TEST(InpsplitDomains, APropertyGivenTwiceIsRefused)
{
    const std::string block = "1e-6 0 0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n";
    cntl c = reader_cntl();
    c.isw_analysis = 2;
    const ReaderRun run = run_reader(
        [&](FILE* in, FILE* out, FILE* log) { dt_rd_prop_data(c, 2, in, out, log); },
        "2 0 0 0 0 0\n" + block + "1 0 0 0 0 0\n" + block + "2 0 0 0 0 0\n" + block +
            "0 0 0 0 0 0\n");
    EXPECT_EQ(run.outcome.status, 1);
    EXPECT_TRUE(run.outcome.log.ends_with(
        "      Error. property no. 2 is given twice: lines 1 and 11 of t-prop-data.txt.\n"))
        << run.outcome.log;
}

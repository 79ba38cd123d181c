// Every field of "t-cntl-data.txt" just outside its domain stops the split
// before anything is written, in the one form its README row gives; a
// legal value that is almost surely a slip gets a Note and the split goes
// on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dt_readers.hpp"
#include "inpsplit_fixture.hpp"
#include "readme_domains.hpp"

using namespace inpsplit_test;

namespace {

// Where each field of the master input stands: its line and its place.
struct Place {
    const char* field;
    int line;
    int ip;
};

constexpr Place places[] = {
    {"isw_analysis", 1, 1}, {"isw_dim", 1, 2}, {"isw_kelo", 1, 3}, {"isw_subkind", 1, 3},
    {"maxnog", 2, 1}, {"maxfelm", 2, 2}, {"maxbelm", 2, 3}, {"maxcelm", 2, 4},
    {"maxprp", 2, 5}, {"maxtdat", 2, 6}, {"maxndim", 3, 1}, {"maxnzero", 3, 2},
    {"maxedg", 3, 3}, {"iswnumb", 3, 4}, {"iswcnv_lcs", 4, 1}, {"iswcnv_node", 4, 2},
    {"iswcnv_felm", 4, 3}, {"iswcnv_belm", 4, 4}, {"iswcnv_celm", 4, 5},
    {"iswcnv_prop", 4, 6}, {"iswcnv_fixc", 4, 7}, {"isproptv", 5, 1}, {"iswpropsg", 5, 2},
    {"iswh0vect", 5, 3}, {"iswj0vect", 5, 4}, {"iswbelm", 5, 5}, {"iswpropep", 5, 6},
    {"iswpropcp", 5, 7}, {"isw_solv", 6, 1}, {"iopt_solv", 6, 2}, {"iskylin", 7, 1},
    {"max_matdiv", 7, 2}, {"itmax_solv", 8, 1}, {"eps_solv", 8, 2}, {"acc_solv", 8, 3},
    {"lop1", 8, 4}, {"lu0sw", 8, 5}, {"rto", 8, 6}, {"isw_zero", 9, 1}, {"val_zero", 9, 2},
    {"itmax_bh", 10, 1}, {"eps_bh", 10, 2}, {"iswconv_bh", 10, 3}, {"coef_bh", 10, 4},
    {"nsteps", 11, 1}, {"delta_t", 11, 2}, {"istep_restart", 11, 3}, {"time_start", 11, 4},
    {"omega", 12, 1},
};

const Place* place_of(const std::string& field)
{
    for (const Place& p : places)
        if (field == p.field)
            return &p;
    return nullptr;
}

MasterCntl& set_field(MasterCntl& m, const Place& p, const std::string& value)
{
    return m.set(p.line, selka_test::with_field(m.lines.at(p.line - 1), p.ip, value));
}

} // namespace

// Each row of the README's table of "t-cntl-data.txt", a value just
// outside its domain: the one form on standard error, nothing written.
TEST(InpsplitDomains, EachReadmeDomainRowStopsTheSplit)
{
    const auto rows = selka_test::readme_domains("drivers/inpsplit/README.md",
                                                 "\"t-cntl-data.txt\", the master control");
    ASSERT_GE(rows.size(), std::size(places));
    std::set<std::string> documented;
    for (const selka_test::ReadmeDomain& row : rows) {
        SCOPED_TRACE(row.field + ": " + row.domain);
        const Place* at = place_of(row.field);
        ASSERT_NE(at, nullptr) << "no place for the README's field " << row.field;
        EXPECT_EQ(row.line, std::to_string(at->line));
        documented.insert(row.field);
        const selka_test::DomainRange range = selka_test::domain_range(row.domain);
        MasterCntl base;
        if (!range.when.empty()) {
            for (const auto& [field, value] : selka_test::condition_settings(range.when)) {
                const Place* w = place_of(field);
                ASSERT_NE(w, nullptr) << range.when;
                set_field(base, *w, value);
            }
        }
        for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
            SCOPED_TRACE(v.text);
            MasterCntl m = base;
            set_field(m, *at, v.text);
            WorkFolder wf;
            EXPECT_EQ(run_inpsplit(wf, m), 1);
            EXPECT_EQ(wf.stderr_text(), selka_test::domain_stderr("inpsplit", row, v,
                                                                  "t-cntl-data.txt", at->line,
                                                                  "inpsplit.log"));
            EXPECT_FALSE(wf.exists("t-kind-struct.tmp"));
            EXPECT_FALSE(wf.exists("as-cntl-data.txt"));
        }
    }
    for (const Place& p : places)
        EXPECT_TRUE(documented.contains(p.field)) << p.field << " has no README row";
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
        int ip;
        std::string form;   // the one form; empty: the block is taken
    } rows[] = {
        {2, "-1.2566e-06 0 0 0", 1, "permeability mu' (H/m) \"-1.2566e-06\" below 0"},
        {2, "1.2566e-06 -5.8e7 0 0", 2, "conductivity sigma (S/m) \"-5.8e7\" below 0"},
        {1, "-1.2566e-06 0 0 0", 1, "permeability mu (H/m) \"-1.2566e-06\" below 0"},
        {1, "1.2566e-06 -1 0 0", 2, "conductivity sigma (S/m) \"-1\" below 0"},
        {0, "-45 0 3.6e6 0", 1, "material coefficient \"-45\" below 0"},
        {0, "45 0 -3.6e6 0", 3, "heat capacity c (J/(m³ K)) \"-3.6e6\" below 0"},
        {0, "45 -1000 3.6e6 -1", 0, ""},
        {2, "1.2566e-06 5.8e7 -3 -1e-7", 0, ""},
        // An eddy-current kind's permeability gives 1/mu; the scalar
        // kind's coefficient may be 0.
        {2, "0 0 0 0", 1, "permeability mu' (H/m) \"0\" not above 0"},
        {1, "0 0 0 0", 1, "permeability mu (H/m) \"0\" not above 0"},
        {0, "0 0 0 0", 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + ": " + r.values);
        cntl c = reader_cntl();
        c.isw_analysis = r.kind;
        const ReaderRun run = run_reader(
            [&](FILE* in, FILE* out, FILE* log) { dt_rd_prop_data(c, r.kind, in, out, log); },
            text(r.values));
        if (r.form.empty()) {
            EXPECT_EQ(run.outcome.status, 0) << run.outcome.log;
        } else {
            EXPECT_EQ(run.outcome.status, 1);
            EXPECT_TRUE(run.outcome.log.ends_with(
                "      Error. double parameter over the limit. ip = " + std::to_string(r.ip) +
                " \n             at line : " + r.values + "\n" +
                props_test::form_line(r.form, 2)))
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

// Whole satmag runs on nonlinear strips: prescribed H converges in two
// solver runs, prescribed B converges monotonically to the inverse table
// lookup, a linear table needs one run; both builds agree byte for byte.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <cmath>
#include <cstring>

#include "felm_override.hpp"
#include "satmag_steps.hpp"
#include "satmag_fixture.hpp"

using selka_test::WorkFolder;
using namespace satmag_test;

namespace {

// Splits the raw bytes of a tensor file into records. Each is copied out with memcpy, because the
// bytes of a string need not be aligned for the struct. An incomplete record at the end is
// dropped, so callers check the count.
std::vector<as_proptv> tensors(const std::string& bytes)
{
    std::vector<as_proptv> out;
    for (std::size_t at = 0; at + sizeof(as_proptv) <= bytes.size(); at += sizeof(as_proptv)) {
        as_proptv r;
        std::memcpy(&r, bytes.data() + at, sizeof r);
        out.push_back(r);
    }
    return out;
}

} // namespace

// The fixed potential difference sets H to 300 whatever the material is, so only B can be wrong
// after the first run.
TEST(SatmagRun, PrescribedFieldConvergesOnTheSecondRun)
{
    WorkFolder wf;
    Strip s;
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");
    const std::string log = wf.read("satmag.log");
    // The first measure is relative to the solver's B and not to the table's: |0.9 - 1.5| / 1.5 =
    // 0.4, where dividing by 0.9 would give 0.667.
    const std::vector<double> eps = measures(log);
    ASSERT_EQ(eps.size(), 2u) << log;
    // Run 1 used mu(0) = 0.005: B = 1.5 against the table's 0.9 at H = 300.
    EXPECT_NEAR(eps[0], 0.4, 1e-9);
    // The renewed law passes through (300, 0.9) and H has not moved, so the second run meets the
    // table up to rounding.
    EXPECT_LT(eps[1], 1e-10);
    EXPECT_EQ(count_of(log, "      === execute potsolv.exe ===\n"), 2);
    EXPECT_EQ(count_of(wf.stdout_text(), "    === iteration no. "), 2);
    EXPECT_EQ(log.find("Note. eps_bh"), std::string::npos);
    EXPECT_NE(log.find("    === The end. ===\n"), std::string::npos);

    // The table gives 0.8 + 100 * 0.2 / 200 = 0.9 at H = 300, halfway between its points at 200
    // and 400.
    for (const auto& r : road_test::read_eresl<sc_eresl>(wf.read("sc-eresl-struct.tmp"))) {
        EXPECT_NEAR(r.h[0], 300.0, 1e-9 * 300.0);
        EXPECT_NEAR(r.b[0], table_b(saturating, 300.0), 1e-9);
    }
    // One tensor per element and the end record: the law through (300, 0.9)
    // with the interpolated slope.
    const auto tv = tensors(wf.read("sc-proptv-struct.tmp"));
    ASSERT_EQ(tv.size(), 5u);
    // Halfway between the slopes 0.003 and 0.001 this is 0.002. The constant part is then 0.9 -
    // 0.002 * 300 = 0.3, so the law is B = 0.002 H + 0.3.
    const double amu = 0.003 + (0.001 - 0.003) * 0.5;
    EXPECT_NEAR(tv[0].tens[0][0], amu, 1e-15);
    EXPECT_NEAR(tv[0].vect[0], 0.9 - amu * 300.0, 1e-12);
    // The end record is known by its element number 0.
    EXPECT_EQ(tv[4].noe, 0);
}

// Here the fixed vector potential sets B, so H is what moves from run to run until the table's B
// at that H agrees with 0.9.
TEST(SatmagRun, PrescribedFluxDensityFallsToTheInverseLookup)
{
    WorkFolder wf;
    Strip s;
    s.kind = 2;
    s.field = 0.9;
    // The default of 20 iterations is raised so that the tolerance, not the limit, ends the run.
    s.itmax = 200;
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");
    const std::string log = wf.read("satmag.log");
    const std::vector<double> eps = measures(log);
    // At least three measures are needed for the falling order below to say something; fewer would
    // leave one comparison or none.
    ASSERT_GE(eps.size(), 3u);
    ASSERT_LT(eps.size(), 200u) << "no convergence";
    for (std::size_t k = 1; k < eps.size(); ++k)
        EXPECT_LT(eps[k], eps[k - 1]) << "iteration " << k + 1;
    EXPECT_LT(eps.back(), s.eps_bh);

    // H* = 300 where the table gives 0.9; the measure bounds |B_table(H) - B|.
    for (const auto& r : road_test::read_eresl<as_eresl>(wf.read("as-eresl-struct.tmp"))) {
        // The harmonic field is complex, so the amplitude of each component is taken before the
        // two are combined.
        const double h = std::hypot(std::abs(r.h[0]), std::abs(r.h[1]));
        EXPECT_LT(std::abs(table_b(saturating, h) - 0.9) / 0.9, s.eps_bh);
        // Between 200 and 400 the table rises by 0.2 / 200 = 0.001 per A/m. An error of 0.9 *
        // eps_bh in B is therefore 900 * eps_bh in H, which is 300 * 3 * eps_bh.
        EXPECT_NEAR(h, 300.0, 300.0 * 3.0 * s.eps_bh);
    }
}

TEST(SatmagRun, DriverLinesInTheirOrder)
{
    WorkFolder wf;
    Strip s;
    s.itmax = 2;
    // No measure falls below 0, so both iterations take place and the run ends with status 2, the
    // status for a tolerance not reached.
    s.eps_bh = 0.0;
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 2) << wf.read("satmag.log");
    // The driver's own lines and the update's first line; the steps' inner
    // lines and the update's counts and measures are left out.
    std::string driver;
    // Keeps the lines that show the order of the steps. The warning is tested first because its
    // line is cut behind "eps = " (six characters); the measured value after it is not part of
    // this test.
    for (const std::string& l : selka_test::lines_of(wf.read("satmag.log")))
        if (l.starts_with("  Warning. eps_bh"))
            driver += l.substr(0, l.find("eps = ") + 6) + "\n";   // without the value
        else if (l.find("=== func.") != std::string::npos || l.find("=== Now,") != std::string::npos ||
            l.find("Note.") != std::string::npos || l.find("=== iteration") != std::string::npos ||
            l.find("=== execute") != std::string::npos || l.find("=== The end") != std::string::npos ||
            l.find("in func. bh_set_mater") != std::string::npos ||
            l.find("convergence iter") != std::string::npos)
            driver += l + "\n";
    // One iteration's share of the kept lines: the solver runs first, then the update works on its
    // result.
    const std::string iteration = "      === execute potsolv.exe ===\n"
                                  "      === func. bh_set_mater ===\n"
                                  "      === in func. bh_set_mater ===\n";
    // bh_set_mater also stands once before iteration 1, where it prepares the tensors for the
    // first solve. There is thus one more update than there are solver runs.
    EXPECT_EQ(driver, "    === Now, reading bh-cntl-data.txt ===\n"
                      "  Note. eps_bh = 0 at bh-cntl-data.txt, line 1: no measure falls below 0, "
                      "the iteration runs to its limit.\n"
                      "    === Now, reading sc-cntl-data.txt ===\n"
                      "    === Now, reading t-dimension-data.txt ===\n"
                      "    === func. t_rd_lcs_data ===\n"
                      "    === func. t_rd_node_data ===\n"
                      "    === func. t_rd_felm_data ===\n"
                      "    === func. sc_rd_prop_data ===\n"
                      "    === func. sc_rd_fixc_data ===\n"
                      "    === func. bh_rd_prop_struct ===\n"
                      "    === func. bh_rd_table_data ===\n"
                      "  Note. B-H table no. 1: unit flag 0 (A/m and T), largest B = 1.600000e+00 T.\n"
                      "    === func. t_set_felm_cntr ===\n"
                      "    === func. bh_set_mater ===\n"
                      "  Note. Can't open bh-anisocoef-data.tmp.\n"
                      "  Note. Can't open bh-tableh-data.tmp.\n"
                      "      === in func. bh_set_mater ===\n"
                      "    === iteration no. 1 / 2 === \n" +
                          iteration +
                          "      === convergence iter no. === 1 \n"
                          "    === iteration no. 2 / 2 === \n" +
                          iteration +
                          "      === convergence iter no. === 2 \n"
                          "  Warning. eps_bh is not reached in 2 iterations: eps = \n"
                          "    === The end. ===\n");
    EXPECT_TRUE(wf.read("satmag.log").starts_with("\n  KORU-SUITE  <satmag> May.2007\n\n"));
    // Standard output carries the iteration lines and nothing else; all other lines go to the log.
    EXPECT_EQ(wf.stdout_text(), "    === iteration no. 1 / 2 === \n"
                                "    === iteration no. 2 / 2 === \n");
}

TEST(SatmagRun, LinearTableNeedsOneRun)
{
    WorkFolder wf;
    Strip s;
    // B = 0.002 H throughout, so the starting value mu(0) is already the final one and the first
    // measure is only rounding.
    s.table = {{0.0, 0.0, 2e-3}, {1000.0, 2.0, 2e-3}};
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");
    const std::string log = wf.read("satmag.log");
    const std::vector<double> eps = measures(log);
    ASSERT_EQ(eps.size(), 1u) << log;
    EXPECT_LT(eps[0], 1e-12);
    // A two-point table is not renewed after the first run.
    EXPECT_NE(log.find("          no. of element of renwal material === 0 \n"),
              std::string::npos);
}

// Runs the same strip through both programs in separate folders and compares what they leave
// behind. The logs are compared too, so the printed measures must agree to the last digit.
TEST(SatmagRun, BothBuildsGiveTheSameFiles)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        WorkFolder a, b;
        Strip s;
        s.kind = kind;
        // Kinds 1 and 2 read this as B; the default of 300 is meant as an H.
        s.field = 0.9;
        s.itmax = 6;
        write_strip(a, s);
        write_strip(b, s);
        const int status = a.run("satmag");
        // Status 2 is accepted, since six iterations may end before the tolerance is reached. An
        // error would leave too little to compare, so it stops the test here.
        ASSERT_NE(status, 1) << a.read("satmag.log");
        ASSERT_EQ(b.run("satmag-n1"), status) << b.read("satmag.log");
        EXPECT_EQ(a.read("satmag.log"), b.read("satmag.log"));
        const char* tv = kind == 1 ? "at-proptv-struct.tmp" : "as-proptv-struct.tmp";
        EXPECT_EQ(a.read(tv), b.read(tv));
        EXPECT_EQ(a.read("bh-rensmatr-switch.tmp"), b.read("bh-rensmatr-switch.tmp"));
        EXPECT_EQ(a.stdout_text(), b.stdout_text());
    }
}

TEST(SatmagRun, IterationLimitsAndSwitches)
{
    {
        // No iteration: the initial tensors mu(0) I, no solver run.
        WorkFolder wf;
        Strip s;
        s.itmax = 0;
        write_strip(wf, s);
        // Asking for no iteration counts as success, not as a tolerance that was missed.
        ASSERT_EQ(wf.run("satmag"), 0);
        const std::string log = wf.read("satmag.log");
        EXPECT_EQ(log.find("execute"), std::string::npos);
        const auto tv = tensors(wf.read("sc-proptv-struct.tmp"));
        ASSERT_EQ(tv.size(), 5u);
        // The comparison is exact because the value is the table's first mu itself, with nothing
        // computed from it. Both diagonal entries are equal, and the constant part is 0 because
        // the law starts at the origin.
        EXPECT_EQ(tv[0].tens[0][0], 0.005);
        EXPECT_EQ(tv[0].tens[1][1], 0.005);
        EXPECT_EQ(tv[0].vect[0], 0.0);
        EXPECT_FALSE(wf.exists("sc-eresl-struct.tmp"));
    }
    {
        // A zero tolerance is never reached: every run takes place, and the
        // log says the tolerance was not reached.
        WorkFolder wf;
        Strip s;
        s.itmax = 3;
        s.eps_bh = 0.0;
        write_strip(wf, s);
        // Status 2 sets an unconverged run apart from an error, which gives 1.
        ASSERT_EQ(wf.run("satmag"), 2);
        const std::string log = wf.read("satmag.log");
        EXPECT_EQ(count_of(log, "      === execute potsolv.exe ===\n"), 3);
        EXPECT_NE(log.find("  Warning. eps_bh is not reached in 3 iterations"), std::string::npos);
    }
    {
        // isproptv 0: one run, measure 0, empty tensor file.
        WorkFolder wf;
        Strip s;
        s.isproptv = 0;
        write_strip(wf, s);
        ASSERT_EQ(wf.run("satmag"), 0);
        const std::string log = wf.read("satmag.log");
        EXPECT_NE(log.find("  Note. isproptv==0: Non-linear is not available. \n"),
                  std::string::npos);
        EXPECT_EQ(count_of(log, "execute potsolv.exe"), 1);
        // A measure of exactly 0 is below the default tolerance, so the iteration ends after its
        // first run.
        EXPECT_EQ(measures(log), std::vector<double>{0.0});
        EXPECT_TRUE(wf.exists("sc-proptv-struct.tmp"));
        // The file must exist but hold nothing, not even the end record that a nonlinear run
        // writes.
        EXPECT_EQ(wf.read("sc-proptv-struct.tmp"), "");
    }
}

TEST(SatmagRun, FailuresEndTheRun)
{
    {
        // No dimension file: a three-dimensional model, where the planar
        // element types are illegal (the element text reader says so).
        WorkFolder wf;
        write_strip(wf, Strip{});
        std::filesystem::remove(wf.file("t-dimension-data.txt"));
        EXPECT_EQ(wf.run("satmag"), 1);
        const std::string log = wf.read("satmag.log");
        EXPECT_NE(log.find("  Note. Can't open t-dimension-data.txt. \n"
                           "        So, 3D analysis is chosen. \n"),
                  std::string::npos);
        EXPECT_NE(log.find("      Error. finite element type no. is illegal.\n"),
                  std::string::npos) << log;
    }
    {
        // A harmonic table must not be signed.
        WorkFolder wf;
        Strip s;
        s.kind = 2;
        s.field = 0.9;
        write_strip(wf, s);
        std::string t = wf.read("bh-table-data.txt");
        // Only the header is exchanged, setting its third value, iswr, to 1. The points stay as
        // they were and still rise from the origin, so the refusal can only concern the sign
        // switch.
        wf.write("bh-table-data.txt", "1 0 1 0" + t.substr(t.find('\n')));
        EXPECT_EQ(wf.run("satmag"), 1);
        EXPECT_NE(wf.read("satmag.log").find(
                      "      Error. The parameter(iswr) is not available for harmsolv. \n"
                      "             nop = 1 not = 1 \n"),
                  std::string::npos);
    }
    {
        // A solver that fails stops the run before any update.
        WorkFolder wf;
        write_strip(wf, Strip{});
        // The solver option is not a value satmag reads.
        std::string c = wf.read("sc-cntl-data.txt");
        // The second value of the solver line becomes 7, which the solver refuses and satmag
        // passes over. If the line were not found, replace would throw, so the test cannot go on
        // with an unchanged file.
        c.replace(c.find("\n1 1\n"), 5, "\n1 7\n");
        wf.write("sc-cntl-data.txt", c);
        EXPECT_EQ(wf.run("satmag"), 1);
        const std::string log = wf.read("satmag.log");
        EXPECT_NE(log.find("  Error. Can't execute potsolv.exe.\n"), std::string::npos) << log;
        // The six leading spaces matter: the first update, before the iterations, logs the same
        // words behind four spaces and does appear here.
        EXPECT_EQ(log.find("      === func. bh_set_mater ===\n"), std::string::npos);
    }
    {
        // Kind 0 takes exactly six values on line 1 of its control file.
        WorkFolder wf;
        write_strip(wf, Strip{});
        const std::string c = wf.read("sc-cntl-data.txt");
        wf.write("sc-cntl-data.txt", c.substr(0, c.find('\n')) + " 2" + c.substr(c.find('\n')));
        EXPECT_EQ(wf.run("satmag"), 1);
        EXPECT_NE(wf.read("satmag.log").find("      Error. no. of parameters is illegal.\n"),
                  std::string::npos);
    }
    // The dimension file is not in this list because a run without it goes on as
    // three-dimensional.
    for (const char* name : {"bh-cntl-data.txt", "sc-cntl-data.txt", "t-lcs-data.txt",
                             "sc-prop-data.txt", "bh-table-data.txt"}) {
        // A required input that is missing.
        SCOPED_TRACE(name);
        WorkFolder wf;
        write_strip(wf, Strip{});
        std::filesystem::remove(wf.file(name));
        EXPECT_EQ(wf.run("satmag"), 1);
        const std::string log = wf.read("satmag.log");
        // The message must be the last thing in the log, which shows that no later step was
        // started.
        EXPECT_TRUE(log.ends_with(selka_test::cant_open_log(name))) << log;
    }
    if (std::filesystem::exists("/dev/full")) {
        // A prepared file that cannot be flushed at its close.
        WorkFolder wf;
        write_strip(wf, Strip{});
        // The link is there before the run, so opening the file for writing leads to /dev/full,
        // where output fails for lack of space. Buffered output may not notice this until it is
        // flushed.
        std::filesystem::create_symlink("/dev/full", wf.file("bh-prop-iswtv.tmp"));
        EXPECT_EQ(wf.run("satmag"), 1);
        const std::string log = wf.read("satmag.log");
        EXPECT_TRUE(log.ends_with("    === in func. bh_rd_prop_struct ===\n"
                                  "      Error. in bh-prop-iswtv.tmp(w).\n"))
            << log;
    }
}

// Calls the solver step directly, without a model, to see which program each setting picks and
// which old results it deletes first.
TEST(SatmagSolverRun, CommandLinesAndRemovedFiles)
{
    struct Case {
        int kind, dim, nodal;
        const char* program;
        std::vector<std::string> removed;
    };
    // The nodal switch changes the program for kinds 1 and 2 and also the first file removed, from
    // hresl to aresl. For kind 0 it makes no difference.
    const std::vector<Case> table = {
        {0, 2, 0, "potsolv3d.exe", {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp"}},
        {0, 2, 1, "potsolv3d.exe", {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp"}},
        {1, 2, 0, "transolv3d.exe",
         {"at-hresl-struct.tmp", "at-nresl-struct.tmp", "at-eresl-struct.tmp"}},
        {1, 2, 1, "transolv3dn.exe",
         {"atn-aresl-struct.tmp", "at-nresl-struct.tmp", "at-eresl-struct.tmp"}},
        {2, 2, 0, "harmsolv3d.exe",
         {"as-hresl-struct.tmp", "as-nresl-struct.tmp", "as-eresl-struct.tmp"}},
        {2, 2, 1, "harmsolv3dn.exe",
         {"asn-aresl-struct.tmp", "as-nresl-struct.tmp", "as-eresl-struct.tmp"}},
    };
    for (const Case& t : table) {
        SCOPED_TRACE(t.program);
        WorkFolder wf;
        // Old results are planted so that their removal can be seen; kept.tmp, which is not on the
        // list, must survive.
        for (const std::string& f : t.removed)
            wf.write(f, "old");
        wf.write("kept.tmp", "x");
        const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE* log) {
            cntl c;
            c.isw_analysis = t.kind;
            c.isw_dim = t.dim;
            satmag_run_solver(c, t.nodal, satmag_solvers{}, 1, log);
        });
        // The solvers outside the suite are not here to start.
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.log, std::string("      === execute ") + t.program + " ===\n" +
                               "  Error. Can't execute " + t.program + ".\n" + "             " +
                               t.program +
                               " could not be started: no such program beside test_satmag or in "
                               "the folders of PATH\n");
        // The results are gone although no solver ever started, so the removal comes before the
        // start. Results of an earlier run can then not pass for new ones when a solver fails.
        // Comparing the whole set also shows that nothing else was deleted or created.
        EXPECT_EQ(wf.files(), std::set<std::string>{"kept.tmp"});
    }
}

// A driver run again in a finished folder that stops on a control input
// (a typo) leaves none of the earlier run's results under their names: the
// drivers claim them before they read a line, and a failed split takes the
// solvers' results with it. The copies of finished steps a restart reads
// stay.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../satmag/satmag_fixture.hpp"
#include "chain_fixture.hpp"
#include "honest_fixture.hpp"

using namespace chain_test;

namespace {

// The line `line` (1-based) of text with `from` replaced by `to`.
std::string mistype(const std::string& text, int line, const std::string& from,
                    const std::string& to)
{
    std::size_t at = 0;
    for (int k = 1; k < line; ++k)
        at = text.find('\n', at) + 1;
    const std::size_t hit = text.find(from, at);
    EXPECT_LT(hit, text.find('\n', at)) << from << " on line " << line;
    return text.substr(0, hit) + to + text.substr(hit + from.size());
}

satmag_test::Strip strip(int kind)
{
    satmag_test::Strip s;
    s.kind = kind;
    return s;
}

std::string step_copy(const char* pattern, int k)
{
    return tl_test::step_name(pattern, k);
}

struct Row {
    const char* what;
    std::function<void(WorkFolder&)> finished;   // a finished run in the folder
    std::function<void(WorkFolder&)> rerun;      // the typo and the failed rerun(s)
    std::string error_at;                        // on standard error of the last
    std::vector<std::string> gone;
    std::vector<std::string> kept;
};

void satmag_run(WorkFolder& wf, const char* program, int kind)
{
    satmag_test::write_strip(wf, strip(kind));
    ASSERT_EQ(wf.run(program), 0) << wf.log("satmag.log");
}

void satmag_typo(WorkFolder& wf, const char* program)
{
    wf.write("bh-cntl-data.txt", mistype(wf.read("bh-cntl-data.txt"), 1, " 20 ", " 2O "));
    EXPECT_EQ(wf.run(program), 1);
}

// Four steps of the heated strip, then a rerun of steps (restart + 1 ..
// restart + nsteps) whose line `line` of "at-step-data.txt" is mistyped.
void timeloop_run(WorkFolder& wf)
{
    write_heating(wf, 4);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.log("timeloop.log");
}

void timeloop_typo(WorkFolder& wf, int restart, int line)
{
    tl_test::Steps s;
    s.restart = restart;
    s.nsteps = 4 - restart;
    s.t0 = restart;
    s.convert = 0;
    tl_test::write_steps(wf, s);
    const std::string text = wf.read("at-step-data.txt");
    // Line 1 with a letter O for a zero; line 2 with a unit after the time.
    wf.write("at-step-data.txt", line == 1 ? mistype(text, 1, " 0 ", " O ")
                                           : text.substr(0, text.size() - 1) + "s\n");
    EXPECT_EQ(wf.run("timeloop"), 1);
}

std::vector<std::string> copies(int first, int last)
{
    std::vector<std::string> out;
    for (int k = first; k <= last; ++k)
        for (const char* pattern : tl_test::step_files)
            out.push_back(step_copy(pattern, k));
    out.push_back(step_copy("potsolv-%05d.log", last));
    return out;
}

const std::vector<std::string> as_results = honest_test::result_files("as");

} // namespace

TEST(RerunDrivers, ATypoInAControlInputLeavesNoEarlierResult)
{
    const std::vector<std::string> satmag_own = {"bh-table-data.tmp", "bh-prop-iswtv.tmp",
                                                 "t-felm-cntr.tmp"};
    std::vector<std::string> as_all = as_results;
    as_all.insert(as_all.end(), satmag_own.begin(), satmag_own.end());
    as_all.push_back("as-proptv-struct.tmp");
    std::vector<std::string> sc_all = honest_test::result_files("sc");
    sc_all.push_back("sc-proptv-struct.tmp");
    const std::vector<std::string> handed_on = {"sc-npresl-struct.tmp"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Row rows[] = {
        {"satmag-n1, bh-cntl-data.txt line 1",
         [](WorkFolder& wf) { satmag_run(wf, "satmag-n1", 2); },
         [](WorkFolder& wf) { satmag_typo(wf, "satmag-n1"); }, "bh-cntl-data.txt, line 1", as_all,
         {}},
        {"satmag, bh-cntl-data.txt line 1", [](WorkFolder& wf) { satmag_run(wf, "satmag", 2); },
         [](WorkFolder& wf) { satmag_typo(wf, "satmag"); }, "bh-cntl-data.txt, line 1", as_all, {}},
        {"satmag of the scalar kind, bh-cntl-data.txt line 1",
         [](WorkFolder& wf) { satmag_run(wf, "satmag", 0); },
         [](WorkFolder& wf) { satmag_typo(wf, "satmag"); }, "bh-cntl-data.txt, line 1", sc_all, {}},
        {"timeloop from the start, at-step-data.txt line 2", timeloop_run,
         [](WorkFolder& wf) { timeloop_typo(wf, 0, 2); }, "at-step-data.txt, line 2",
         with(copies(1, 4), handed_on), {}},
        // A restart from step 2: the steps up to 2 are the ones it reads.
        {"timeloop from step 2, at-step-data.txt line 2", timeloop_run,
         [](WorkFolder& wf) { timeloop_typo(wf, 2, 2); }, "at-step-data.txt, line 2",
         with(copies(3, 4), handed_on), copies(1, 2)},
        // Line 1 names the steps to run again: without it every copy stays.
        {"timeloop, at-step-data.txt line 1", timeloop_run,
         [](WorkFolder& wf) { timeloop_typo(wf, 2, 1); }, "at-step-data.txt, line 1", handed_on,
         copies(1, 4)},
        // The B-H line of the master input: the split fails, and satmag-n1
        // after it on the missing control file.
        {"inpsplit, t-cntl-data.txt line 10, then satmag-n1",
         [](WorkFolder& wf) { satmag_run(wf, "satmag-n1", 2); },
         [](WorkFolder& wf) {
             wf.write("t-cntl-data.txt",
                      mistype(honest_test::master_cntl, 10, "1e-4", "1e-4.0"));
             EXPECT_EQ(wf.run("inpsplit"), 1);
             EXPECT_NE(wf.stderr_text().find("t-cntl-data.txt, line 10"), std::string::npos)
                 << wf.stderr_text();
             for (const std::string& f : as_results)
                 EXPECT_FALSE(wf.exists(f)) << "after inpsplit: " << f;
             EXPECT_EQ(wf.run("satmag-n1"), 1);
         },
         "bh-cntl-data.txt", as_all, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        r.finished(wf);
        for (const std::string& f : r.gone)
            ASSERT_TRUE(wf.exists(f)) << "the finished run wrote no " << f;
        std::map<std::string, std::string> before;
        for (const std::string& f : r.kept)
            before[f] = wf.read(f);
        r.rerun(wf);
        EXPECT_NE(wf.stderr_text().find(r.error_at), std::string::npos) << wf.stderr_text();
        for (const std::string& f : r.gone)
            EXPECT_FALSE(wf.exists(f)) << f;
        for (const std::string& f : r.kept)
            EXPECT_EQ(wf.exists(f) ? wf.read(f) : "(gone)", before[f]) << f;
    }
}

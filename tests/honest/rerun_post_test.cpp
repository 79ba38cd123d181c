// A rerun of a finished post-processing (or geometry) step that fails
// before it has read anything beyond its first input: a mistyped control
// line, a missing input, a log it cannot open. The earlier run's results are
// gone all the same, so that the next program of the chain (the thermal
// step's modelprep, reswrite, the loop's driver) cannot take them as this
// run's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "post_runs.hpp"

using selka_test::WorkFolder;

namespace {

using post_runs::post_run;

struct Rerun {
    const char* program;
    const char* what;                          // tells two rows of a program apart
    std::vector<std::string> results;          // what the first run wrote, logs left out
    // The rerun's fault: a text input rewritten (nullptr text: removed), or
    // the log made a folder.
    const char* file;
    const char* text;
    std::string stderr_names;                  // what the error line names
};

void write_elmorient(const WorkFolder& wf)
{
    wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
    wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
}

std::function<void(const WorkFolder&)> setup_of(const std::string& program)
{
    if (program == "elmorient")
        return write_elmorient;
    if (program == "gridform")
        return [](const WorkFolder& wf) { wf.write("Model.msh", post_runs::triangle_msh()); };
    return post_run(program).write;
}

const std::vector<std::string> losscalc_results = {"t-lcs-struct.tmp", "pw-setsum-data.tmp",
                                                   "pw-propev-struct.tmp", "pw-felm-resl.txt",
                                                   "pw-eresl-struct.tmp"};
const std::vector<std::string> heatprop_results = {"as-propsg-struct.tmp", "as-proptv-struct.tmp",
                                                   "nsc-propsc-struct.tmp",
                                                   "sc-proptv-struct.tmp"};
const std::vector<std::string> coil_results = {"fort.16", "fort.17", "lintranc.log"};

std::vector<Rerun> reruns()
{
    const char* const folder = "";   // the log made a folder
    return {
        {"losscalc", "line 3 mistyped", losscalc_results, "pw-cntl-data.txt",
         "1 2 1 0\n3 2\n0 0x\n1 0.5\n", "pw-cntl-data.txt, line 3"},
        // Line 1 tells the results; mistyped, the power results go all the same.
        {"losscalc", "line 1 mistyped", {"pw-felm-resl.txt", "pw-eresl-struct.tmp"},
         "pw-cntl-data.txt", "1 2x 1 0\n3 2\n0 0\n1 0.5\n", "pw-cntl-data.txt, line 1"},
        {"losscalc", "control file missing", {"pw-felm-resl.txt", "pw-eresl-struct.tmp"},
         "pw-cntl-data.txt", nullptr, "Can't open pw-cntl-data.txt"},
        {"losscalc", "log not opened", {"pw-felm-resl.txt", "pw-eresl-struct.tmp"},
         "losscalc.log", folder, "losscalc.log"},
        {"reswrite", "losscalc log short", {"losscalcPj.log", "Model_post.pst"},
         "losscalc.log", "line 1\n", "losscalc.log"},
        {"coilcalc", "fort.15 mistyped", coil_results, "fort.15",
         "2.0 1.0 0 1 5O.0 0\n", "fort.15, line 1"},
        {"coilcalc", "log not opened", coil_results, "coilcalc.log", folder,
         "coilcalc.log"},
        {"heatprop", "heatprop.inp mistyped", heatprop_results, "heatprop.inp",
         "1\n1 20 1 2 3 4 0\n2 1OO 5 10 19 44 0\n0 0 0 0 0 0 0\n0\n", "heatprop.inp, line 3"},
        {"heatprop", "log not opened", heatprop_results, "heatprop.log", folder,
         "heatprop.log"},
        // The loop's stop flag: an earlier "converged" must not outlive a
        // failed check.
        {"heatcheck", "heatcheck.inp mistyped", {"endflg.dat"}, "heatcheck.inp", "1,0\n",
         "heatcheck.inp, line 1"},
        {"heatcheck", "previous temperatures missing", {"endflg.dat"},
         "sc-nresl0-struct.tmp", nullptr, "Can't open sc-nresl0-struct.tmp"},
        {"heatcheck", "log not opened", {"endflg.dat"}, "heatcheck.log", folder,
         "heatcheck.log"},
        {"losssum", "power file missing", {"pw-eresl2-struct.tmp"}, "pw-eresl-struct.tmp",
         nullptr, "Can't open pw-eresl-struct.tmp"},
        {"losssum", "log not opened", {"pw-eresl2-struct.tmp"}, "losssum.log", folder,
         "losssum.log"},
        {"powscale", "factor mistyped", {"pw-eresl-struct.tmp"}, "AnaP.csv", "2x\n",
         "AnaP.csv, line 1"},
        {"gridform", "mesh mistyped", {"Model.geo"}, "Model.msh",
         "TITL\nt\nMSIZ\n    1,    x,    1\n", "Model.msh, line 4"},
        {"elmorient", "element line mistyped", {"n-felm-data.txt"}, "t-felm-data.txt",
         "1 2O3 1\n1 3 2\n0 0 0\n", "t-felm-data.txt, line 1"},
    };
}

const std::string first_run = "the first run's\n";

} // namespace

TEST(RerunPost, AFailedRerunLeavesNoEarlierResult)
{
    for (const Rerun& r : reruns()) {
        SCOPED_TRACE(std::string(r.program) + ": " + r.what);
        WorkFolder wf;
        setup_of(r.program)(wf);
        ASSERT_EQ(wf.run(r.program), 0) << wf.stderr_text();
        for (const std::string& out : r.results) {
            ASSERT_TRUE(wf.exists(out)) << out;
            wf.write(out, first_run);
        }
        if (r.text == nullptr) {
            std::filesystem::remove(wf.file(r.file));
        } else if (*r.text == '\0') {
            std::filesystem::remove(wf.file(r.file));
            std::filesystem::create_directory(wf.file(r.file));
        } else {
            wf.write(r.file, r.text);
        }
        EXPECT_EQ(wf.run(r.program), 1);
        EXPECT_NE(wf.stderr_text().find(r.stderr_names), std::string::npos) << wf.stderr_text();
        // Gone, or this run's own (coilcalc's "fort.16" holds its banner).
        for (const std::string& out : r.results)
            if (wf.exists(out)) {
                EXPECT_NE(wf.read(out), first_run) << out;
            }
        for (const std::string& out : r.results)
            if (out != "fort.16" && out != "fort.17") {
                EXPECT_FALSE(wf.exists(out)) << out;
            }
    }
}

// A run of the totals alone reads the power file of an earlier run: a
// mistyped line after the first keeps it, as the input it is.
TEST(RerunPost, TotalsAloneKeepThePowersTheyRead)
{
    WorkFolder wf;
    post_run("losscalc").write(wf);
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.stderr_text();
    const std::string powers = wf.read("pw-eresl-struct.tmp");
    const std::string table = wf.read("pw-felm-resl.txt");
    wf.write("pw-cntl-data.txt", "1 1 0 0\n3 2\n0 0x\n1 0.5\n");
    EXPECT_EQ(wf.run("losscalc"), 1);
    EXPECT_NE(wf.stderr_text().find("pw-cntl-data.txt, line 3"), std::string::npos)
        << wf.stderr_text();
    EXPECT_EQ(wf.read("pw-eresl-struct.tmp"), powers);
    EXPECT_EQ(wf.read("pw-felm-resl.txt"), table);
    // Mended, the totals alone run on them.
    wf.write("pw-cntl-data.txt", "1 1 0 0\n3 2\n0 0\n1 0.5\n");
    EXPECT_EQ(wf.run("losscalc"), 0) << wf.stderr_text();
    EXPECT_EQ(wf.read("pw-eresl-struct.tmp"), powers);
}

// Memory that runs out in a rerun's first allocations (every allocation
// from the n-th on fails, with the allocator of tests/nomem loaded) once
// the run holds the folder: it ends 1, and the earlier results are gone.
// The first allocation may be the hold's own, before which nothing of the
// folder is touched.
TEST(RerunPost, MemoryOutInTheFirstAllocationsLeavesNoEarlierResult)
{
    const std::filesystem::path shim = selka_test::bin_dir().parent_path() / "tests" /
                                       "libnomem_shim.so";
    if (!std::filesystem::exists(shim))
        GTEST_SKIP() << "no allocator shim (a sanitizer build)";
    std::set<std::string> done;
    for (const Rerun& r : reruns()) {
        // One row a program; losscalc's conversions go once line 1 of its
        // control file is read.
        if (std::string(r.what) == "line 3 mistyped" || !done.insert(r.program).second)
            continue;
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        setup_of(r.program)(wf);
        ASSERT_EQ(wf.run(r.program), 0) << wf.stderr_text();
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            for (const std::string& out : r.results)
                wf.write(out, first_run);
            const int status = wf.run(r.program, {},
                                      {"LD_PRELOAD=" + shim.string(),
                                       "SELKA_NOMEM_FROM=" + std::to_string(n)});
            ASSERT_EQ(status, 1) << wf.stderr_text();
            for (const std::string& out : r.results)
                if (wf.exists(out)) {
                    EXPECT_NE(wf.read(out), first_run) << out;
                }
        }
    }
}

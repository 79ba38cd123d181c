// The post-processing programs: a complete run writes exactly its outputs,
// and a rerun that fails on an input cut short leaves none of the first
// run's results, which the next program of the chain would take as its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "post_runs.hpp"

using post_runs::PostRun;
using selka_test::WorkFolder;

namespace {

// The input of each program cut short for the rerun, by `bytes` from its
// end: some are read before any output is begun, some while one is written.
struct Cut {
    const char* file;
    std::size_t bytes;
};

Cut cut_of(const PostRun& p)
{
    const std::string name = p.program;
    if (name == "losscalc" || name == "coilcalc" || name == "reswrite")
        return {"t-felm-vole.tmp", 6};
    if (name == "heatprop")
        return {"heatprop.inp", 4};
    if (name == "heatcheck")
        return {"sc-nresl0-struct.tmp", 6};
    if (name == "losssum")
        return {"pw-eresl1-struct.tmp", 6};
    if (name == "powscale")
        return {"pw-eresl-structd.tmp", 6};
    if (name == "probeval")
        return {"post.pst", 50};
    if (name == "probeheat")
        return {"Temp.pst", 7};
    return {"Model.pin", 4};
}

const std::string first_run = "the first run's\n";

} // namespace

TEST(StalePost, ACompleteRunWritesItsOutputs)
{
    for (const PostRun& p : post_runs::post_runs()) {
        SCOPED_TRACE(p.program);
        WorkFolder wf;
        p.write(wf);
        const std::set<std::string> inputs = wf.files();
        ASSERT_EQ(wf.run(p.program, p.args), 0) << wf.stderr_text();
        EXPECT_EQ(wf.stderr_text(), "");
        // Besides the record of what the files were made from.
        std::set<std::string> written = wf.files_besides(inputs);
        written.erase("made-from.txt");
        EXPECT_EQ(written, std::set<std::string>(p.outputs.begin(), p.outputs.end()));
    }
}

TEST(StalePost, AFailedRerunLeavesNoEarlierResult)
{
    for (const PostRun& p : post_runs::post_runs()) {
        SCOPED_TRACE(p.program);
        WorkFolder wf;
        p.write(wf);
        ASSERT_EQ(wf.run(p.program, p.args), 0) << wf.stderr_text();
        // The first run's results, marked.
        for (const std::string& out : p.outputs)
            wf.write(out, first_run);
        const Cut cut = cut_of(p);
        const std::string bytes = wf.read(cut.file);
        ASSERT_GT(bytes.size(), cut.bytes) << cut.file;
        wf.write(cut.file, bytes.substr(0, bytes.size() - cut.bytes));
        EXPECT_EQ(wf.run(p.program, p.args), 1) << cut.file;
        EXPECT_NE(wf.stderr_text().find(cut.file), std::string::npos) << wf.stderr_text();
        // Each result is gone, or this run's own (complete, or coilcalc's
        // banner); a log is this run's.
        for (const std::string& out : p.outputs)
            EXPECT_NE(wf.read(out), first_run) << out;
        // Results written while the input ran short are not left behind.
        for (const char* partial : {"pw-eresl2-struct.tmp", "pw-eresl-struct.tmp", "out.csv",
                                    "Model.field", "Temp.field"})
            if (std::string(p.program) != "losscalc" &&
                std::find(p.outputs.begin(), p.outputs.end(), partial) != p.outputs.end()) {
                EXPECT_FALSE(wf.exists(partial)) << partial;
            }
    }
}

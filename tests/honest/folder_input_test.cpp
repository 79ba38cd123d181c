// A folder where an input file belongs: opened, it reads as an empty file,
// which some programs took for an empty list and ended 0 with results of
// nothing. Every input a post-processing program (or elmorient) cannot do
// without is refused with exit status 1 and a line naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "post_runs.hpp"

using post_runs::PostRun;
using selka_test::WorkFolder;

namespace {

void make_folder(const WorkFolder& wf, const std::string& name)
{
    std::filesystem::remove(wf.file(name));
    std::filesystem::create_directory(wf.file(name));
}

} // namespace

TEST(FolderInput, EveryInputOfThePostProgramsIsRefused)
{
    for (const PostRun& p : post_runs::post_runs()) {
        WorkFolder probe;
        p.write(probe);
        for (const std::string& input : probe.files()) {
            SCOPED_TRACE(std::string(p.program) + ": " + input);
            WorkFolder wf;
            p.write(wf);
            // Only the inputs the run cannot do without (the fixtures
            // write some for other analysis kinds).
            std::filesystem::remove(wf.file(input));
            if (wf.run(p.program, p.args) == 0)
                continue;
            p.write(wf);
            make_folder(wf, input);
            EXPECT_EQ(wf.run(p.program, p.args), 1);
            EXPECT_NE(wf.stderr_text().find(input), std::string::npos) << wf.stderr_text();
        }
    }
}

// The inputs the runs above took as empty lists: the open error itself.
TEST(FolderInput, ControlFilesGiveTheOpenError)
{
    struct Case {
        const char* program;
        const char* input;
        const char* line;   // on standard error
    };
    const Case cases[] = {
        {"coilcalc", "fort.15", "Error. Can't open fort.15."},
        {"probeval", "ctl.txt", "** error,can't open input file : ctl.txt"},
        {"probeheat", "ctl.txt", "** error,can't open input file : ctl.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        for (const PostRun& p : post_runs::post_runs())
            if (std::string(p.program) == c.program) {
                WorkFolder wf;
                p.write(wf);
                make_folder(wf, c.input);
                EXPECT_EQ(wf.run(p.program, p.args), 1);
                EXPECT_NE(wf.stderr_text().find(c.line), std::string::npos) << wf.stderr_text();
                for (const std::string& out : p.outputs) {
                    if (p.log == nullptr || out != p.log) {
                        EXPECT_FALSE(wf.exists(out)) << out;
                    }
                }
            }
    }

    for (const char* input : {"t-felm-data.txt", "t-node-data.txt"}) {
        SCOPED_TRACE(input);
        WorkFolder wf;
        wf.write("t-felm-data.txt", "0\n");
        wf.write("t-node-data.txt", "0\n");
        make_folder(wf, input);
        EXPECT_EQ(wf.run("elmorient"), 1);
        EXPECT_NE(wf.stderr_text().find(std::string("Can't open ") + input), std::string::npos)
            << wf.stderr_text();
    }
}

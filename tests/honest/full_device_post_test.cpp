// Every output of every post-processing program, logs included, in turn on
// a full device (a link to /dev/full): the run ends with status 1 and names
// the file, never with a result that looks complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "post_runs.hpp"

using post_runs::PostRun;
using selka_test::WorkFolder;

TEST(FullDevicePost, EveryOutputOfEveryProgram)
{
    for (const PostRun& p : post_runs::post_runs())
        for (const std::string& out : p.outputs) {
            SCOPED_TRACE(std::string(p.program) + ": " + out);
            WorkFolder wf;
            p.write(wf);
            std::filesystem::create_symlink("/dev/full", wf.file(out));
            EXPECT_EQ(wf.run(p.program, p.args), 1);
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(err.rfind(std::string(p.program) + ": ", 0), 0u) << err;
            // losssum's log line spells its output as it always has.
            const std::string named =
                out == "pw-eresl2-struct.tmp" ? "pw-ersl2-struct.tmp" : out;
            EXPECT_NE(err.find(named), std::string::npos) << err;
        }
}

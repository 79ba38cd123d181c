// timeloop's own outputs, in turn on a full device (a link to /dev/full):
// the run ends with status 1, its log included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chain_fixture.hpp"

using namespace chain_test;

TEST(FullDevice, EveryOutputOfTimeloop)
{
    const char* const outputs[] = {"timeloop.log",       "t-anatime-struct.tmp",
                                   "sc-npresl-struct.tmp", "sc-prop-struct.tmp",
                                   "t-felms-struct.tmp", "sc-fixc-data.tmp"};
    for (const char* out : outputs) {
        SCOPED_TRACE(out);
        WorkFolder wf;
        write_heating(wf, 2);
        // Built from the start values before the first step: the solver
        // would refuse a device that reads as a list without records.
        if (std::string(out) == "sc-npresl-struct.tmp")
            wf.write("sc-nresl-struct-00000.tmp",
                     tl_test::uniform_nresl(selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), 20.0));
        std::filesystem::create_symlink("/dev/full", wf.file(out));
        EXPECT_EQ(wf.run("timeloop"), 1);
        const std::string err = wf.stderr_text();
        EXPECT_EQ(err.rfind("timeloop: Error. in ", 0), 0u) << err;
        EXPECT_NE(err.find(std::string(out) + "(w)."), std::string::npos) << err;
    }
}

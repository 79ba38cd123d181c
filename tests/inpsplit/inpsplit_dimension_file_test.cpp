// "t-dimension-data.txt" has two writers, modelprep ("%d\n") and inpsplit
// ("%d \n"): inpsplit keeps the bytes it found when they hold the code it
// writes, so that modelprep run again on unchanged inputs leaves the file
// as the solver read it, and the road's later steps go on.
#include <string>

#include "../road/road_run.hpp"
#include "inpsplit_fixture.hpp"

using namespace inpsplit_test;

TEST(InpsplitDimensionFile, TheBytesFoundAreKeptWhenTheyHoldTheCode)
{
    const struct {
        const char* found;   // nullptr: none
        const char* dim;     // line 1 of the master
        const char* written;
    } rows[] = {
        {nullptr, "2 0", "0 \n"},    {"0\n", "2 0", "0\n"},     {"0 \r\n", "2 0", "0 \r\n"},
        {"1\n", "2 0", "0 \n"},      {"0\n", "2 1", "1 \n"},     {"00\n", "2 0", "0 \n"},
        {"0\n\n", "2 0", "0 \n"},    {"-0\n", "2 0", "0 \n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.found != nullptr ? r.found : "none");
        WorkFolder wf;
        if (r.found != nullptr)
            wf.write("t-dimension-data.txt", r.found);
        ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(1, r.dim)), 0) << wf.read("inpsplit.log");
        EXPECT_EQ(wf.read("t-dimension-data.txt"), r.written);
    }
}

// The road: modelprep, inpsplit and satmag-n1 run, then modelprep again on
// the same inputs: losscalc takes satmag-n1's results.
TEST(InpsplitDimensionFile, ModelprepAgainOnUnchangedInputsKeepsTheSolversResults)
{
    selka_test::WorkFolder out;
    const auto dir = road_test::run_road(out);
    std::string err;
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"modelprep", "0", "0"}, {"inpsplit"}, {"satmag-n1"},
          {"modelprep", "0", "0"}})
        ASSERT_EQ(road_test::run_in(out, dir, step, err), 0) << step.front() << ": " << err;
    EXPECT_EQ(road_test::run_in(out, dir, {"losscalc"}, err), 0) << err;
}

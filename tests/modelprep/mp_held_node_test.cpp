// The node a planar electromagnetic run holds at A = 0: only where nothing
// else fixes the potential's level. A conductor free to carry eddy current
// fixes it; holding a node then forces a current filament there.
#include <gtest/gtest.h>

#include "mp_fixture.hpp"
#include "mp_goldens.hpp"

using namespace mp_test;

namespace {

// The tiny model at 60 degrees takes column 0 of both materials: copper
// (5e7 S/m) in the coil regions 1 and 3, steel without conductivity in
// region 2; region 1 carries the voltage flag, region 3 has no elements.
// At 100 degrees the steel takes its 6e6 S/m column.
TEST(ModelprepHeldNode, HeldOnlyWhereThePotentialsLevelIsFree)
{
    const std::string free_coil = "1,COIL,1,2,0,0";
    const std::string steel_coil = "1,COIL,2,2,0,0";
    const struct {
        const char* what;
        std::string ana;
        const char* mode;
        bool held;
    } cases[] = {
        {"every conductor in a voltage region", tiny_ana(), "0", true},
        {"a conductor outside any voltage region", replace(tiny_ana(), "1,COIL,1,2,1,0", free_coil),
         "0", false},
        {"the same at frequency 0", replace(replace(tiny_ana(), "1,COIL,1,2,1,0", free_coil), "50.0\n", "0.0\n"),
         "0", true},
        {"the same for coil 1 at its 60 Hz", replace(tiny_ana(), "1,COIL,1,2,1,0", free_coil), "1", false},
        {"the same for coil 2 at its 0 Hz",
         replace(replace(tiny_ana(), "1,COIL,1,2,1,0", free_coil), "2,2,4.0,70.0", "2,2,4.0,0.0"), "2",
         true},
        {"no element conducts (copper only in the region without elements)",
         replace(tiny_ana(), "1,COIL,1,2,1,0", steel_coil), "0", true},
        {"the steel conducts at its 100-degree column",
         replace(tiny_ana("2DIM planar model", 100.0), "1,COIL,1,2,1,0", steel_coil), "0", false},
        {"copper and hot steel, both in voltage regions",
         replace(tiny_ana("2DIM planar model", 100.0), "2,BILL,2,1,0,1", "2,BILL,2,1,1,1"), "0", true},
        {"axisymmetric: no node held", replace(tiny_ana("AXIS"), "1,COIL,1,2,1,0", steel_coil), "0",
         false},
        {"thermal: no node held", tiny_ana(), "-1", false},
    };
    for (const auto& c : cases) {
        WorkFolder wf;
        write_tiny(wf, c.ana);
        ASSERT_EQ(run_modelprep(wf, {"0", c.mode}), 0) << c.what << "\n" << wf.stderr_text();
        // Node 1 is the first of the four corners farthest from the centre.
        EXPECT_EQ(wf.read("t-fixc-data.txt"), c.held ? golden_fixc_em : golden_fixc_none) << c.what;
    }
}

TEST(ModelprepHeldNode, LaterStepTakesTheColumnsOfItsTemperatures)
{
    // Step 1 gives the billet's nodes 150 degrees: the steel's 6e6 S/m
    // column, outside any voltage region, fixes the level.
    WorkFolder wf;
    write_tiny(wf, tiny_ana("2DIM planar model", 20.0));
    wf.write("sc-npresl-struct.tmp", nresl_records({{2, 150.0}, {3, 150.0}, {5, 150.0}}));
    ASSERT_EQ(run_modelprep(wf, {"1", "0"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_none);
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_em);
}

} // namespace

// The temperatures of a step above 0 ("sc-npresl-struct.tmp"): taken by
// node number, each thermal node once; a file that does not hold them so
// ends the run before any output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

// Both regions thermal: nodes 1..5, the quadrilateral (1 2 5 4) of copper
// and the triangle (2 3 5) of steel.
std::string all_thermal() { return replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"); }

const std::vector<std::pair<int, double>> in_order = {
    {1, 20.0}, {2, 100.0}, {3, 200.0}, {4, 20.0}, {5, 150.0}};

} // namespace

TEST(ModelprepTemps, EachThermalNodeOnceInAnyOrder)
{
    struct Row {
        const char* what;
        std::string ana;
        std::vector<std::pair<int, double>> recs;
        std::size_t cut = 0;     // bytes left of the file (0: whole)
        const char* error = "";  // in the line on standard error; "": the run goes through
        bool absent = false;     // no file: the step before was not run here
    };
    const std::vector<std::pair<int, double>> shuffled = {
        {3, 200.0}, {5, 150.0}, {1, 20.0}, {4, 20.0}, {2, 100.0}};
    std::vector<std::pair<int, double>> twice = in_order;
    twice.insert(twice.begin() + 2, {2, 100.0});
    std::vector<std::pair<int, double>> left_out = in_order;
    left_out.erase(left_out.begin() + 3);
    const Row rows[] = {
        {"in node order", all_thermal(), in_order},
        {"in another order", all_thermal(), shuffled},
        {"a thermal node left out", all_thermal(), left_out, 0,
         "Error. in sc-npresl-struct.tmp(r). no record of node no. 4."},
        {"a thermal node twice", all_thermal(), twice, 0,
         "Error. in sc-npresl-struct.tmp(r). two records of node no. 2."},
        // Only the triangle is thermal: node 1 is no node of that model.
        {"a node outside the thermal model", tiny_ana(), {{1, 20.0}, {2, 100.0}, {3, 200.0}, {5, 150.0}},
         0, "Error. in sc-npresl-struct.tmp(r). node no. 1 is no node of the model."},
        {"cut in its third record", all_thermal(), in_order, 40,
         "Error. sc-npresl-struct.tmp ends before its end record (record 3)."},
        {"without its end record", all_thermal(), in_order, 80,
         "Error. sc-npresl-struct.tmp ends before its end record (record 6)."},
        {"absent", all_thermal(), in_order, 0,
         "Error. Can't open sc-npresl-struct.tmp. Step 1 takes the temperatures the thermal run "
         "of step 0 left (modelprep 0 -1, inpsplit and timeloop), and none is here.",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        write_tiny(wf, r.ana);
        std::string bytes = nresl_records(r.recs);
        if (r.cut > 0)
            bytes.resize(r.cut);
        if (!r.absent)
            wf.write("sc-npresl-struct.tmp", bytes);
        const int status = run_modelprep(wf, {"1", "-1"});
        const std::string err = wf.stderr_text();
        if (*r.error != '\0') {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err, std::string("modelprep: ") + r.error + "\n");
            EXPECT_FALSE(wf.exists("t-cntl-data.txt"));
            EXPECT_FALSE(wf.exists("sc-proptv-struct.tmp"));
            continue;
        }
        ASSERT_EQ(status, 0) << err;
        // Thermal conductivity at the mean of the element's nodes: the
        // quadrilateral at 72.5 between copper's 400 (20) and 390 (100),
        // the triangle at 150 between steel's 45 (100) and 40 (200).
        const std::string tv = wf.read("sc-proptv-struct.tmp");
        ASSERT_EQ(tv.size(), 3 * 104u);
        EXPECT_NEAR(selka_test::f64_at(tv, 8), 400.0 - 10.0 * 52.5 / 80.0, 1e-12);
        EXPECT_NEAR(selka_test::f64_at(tv, 104 + 8), 42.5, 1e-12);
    }
}

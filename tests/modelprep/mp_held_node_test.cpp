// The node a planar electromagnetic run holds at A = 0: only where nothing
// else fixes the potential's level. A conductor free to carry eddy current
// fixes it; holding a node then forces a current filament there. Where a
// node is held, nothing but that node returns a net coil current: the run
// writes its files, warns and ends with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mp_fixture.hpp"
#include "mp_goldens.hpp"

using namespace mp_test;

namespace {

// The tiny model at 60 degrees takes column 0 of both materials: copper
// (5e7 S/m) in the coil regions 1 and 3, steel (2e6 S/m) in region 2;
// region 1 carries the voltage flag, region 3 has no elements. "Cold"
// steel has no conductivity at its column 0 and 6e6 S/m at 100 degrees.
const std::string cold_steel = replace(tiny_prop, "1,20.0,2.0e6", "1,20.0,0.0");
const std::string free_coil = "1,COIL,1,2,0,0";
const std::string steel_coil = "1,COIL,2,2,0,0";

// Coil 1's 2.5 A/m² on the 10 x 10 mm quadrilateral: 2.5e-4 A.
const double coil_1 = 2.5 * 1e-4;

// The triangle (10 x 10 mm / 2) moved to region 3, coil 2, whose -5 A/m²
// return coil 1's current; region 2 keeps no element.
const std::vector<MshElem> go_and_return = {{204, 1, {1, 2, 5, 4}}, {203, 3, {2, 3, 5}}};
std::string return_coil(const std::string& ana) { return replace(ana, "2,2,4.0,", "2,2,-5.0,"); }

TEST(ModelprepHeldNode, HeldOnlyWhereThePotentialsLevelIsFreeAndThenTheCoilsMustSumTo0)
{
    const std::string at_0_hz = replace(tiny_ana(), "50.0\n", "0.0\n");
    // Coil 2's J0 typed to five digits: -4.9998 A/m2 on 5e-5 m2 leaves 1e-8
    // A of 4.9999e-4 A, 2e-5 of it, which is rounding; -4.998 leaves 1e-7 A,
    // 2.0004e-4 of the 4.999e-4 A, which is not.
    const std::string five_digits = replace(return_coil(at_0_hz), "-5.0,", "-4.9998,");
    const std::string four_digits = replace(return_coil(at_0_hz), "-5.0,", "-4.998,");
    // -4.999 leaves 5e-8 A, 1.0001e-4 of the 4.9995e-4 A: just over.
    const std::string just_over = replace(return_coil(at_0_hz), "-5.0,", "-4.999,");
    const struct {
        const char* what;
        std::string ana;
        const char* mode;
        bool held;
        double net = 0.0;   // the net current warned of (0: none, status 0)
        std::string prop = tiny_prop;
        std::vector<MshElem> elems = tiny_elems;
        double gross = coil_1;   // the coils' currents summed in size
        bool coil_noted = false;   // coil 1 conducts and carries its current freely
    } cases[] = {
        {"the steel at 50 Hz outside any voltage region", tiny_ana(), "0", false},
        {"the same for coil 1 at its 60 Hz", tiny_ana(), "1", false},
        {"every conductor in a voltage region, the coil's current unreturned",
         replace(tiny_ana(), "2,BILL,2,1,0,1", "2,BILL,2,1,1,1"), "0", true, coil_1},
        {"the copper coil at 50 Hz outside any voltage region, no other conductor",
         replace(tiny_ana(), "1,COIL,1,2,1,0", free_coil), "0", false, 0.0, cold_steel,
         tiny_elems, coil_1, true},
        {"the same at frequency 0", replace(at_0_hz, "1,COIL,1,2,1,0", free_coil), "0", true,
         coil_1, cold_steel},
        {"coil 1 alone at 0 Hz", replace(tiny_ana(), "1,1,2.5,60.0", "1,1,2.5,0.0"), "1", true,
         coil_1},
        {"coil 2, without elements, alone at 0 Hz: no current",
         replace(tiny_ana(), "2,2,4.0,70.0", "2,2,4.0,0.0"), "2", true},
        {"a go and a return coil at 0 Hz", return_coil(at_0_hz), "0", true, 0.0, tiny_prop,
         go_and_return},
        {"the return coil alone at 0 Hz", replace(return_coil(at_0_hz), "-5.0,70.0", "-5.0,0.0"),
         "2", true, -coil_1, tiny_prop, go_and_return},
        {"go and return of J0 typed to five digits", five_digits, "0", true, 0.0, tiny_prop,
         go_and_return},
        {"go and return that differ in the fourth digit", four_digits, "0", true, 1e-7,
         tiny_prop, go_and_return, 4.999e-4},
        {"go and return just over the rounding", just_over, "0", true, 5e-8, tiny_prop,
         go_and_return, 4.9995e-4},
        {"no element conducts (copper only in the region without elements)",
         replace(tiny_ana(), "1,COIL,1,2,1,0", steel_coil), "0", true, coil_1, cold_steel},
        {"cold steel conducts at its 100-degree column",
         replace(tiny_ana("2DIM planar model", 100.0), "1,COIL,1,2,1,0", steel_coil), "0", false,
         0.0, cold_steel, tiny_elems, coil_1, true},
        {"axisymmetric: no node held, the coil's current unchecked",
         replace(tiny_ana("AXIS"), "1,COIL,1,2,1,0", steel_coil), "0", false, 0.0, cold_steel},
        {"thermal: no node held", replace(tiny_ana(), "2,BILL,2,1,0,1", "2,BILL,2,1,1,1"), "-1",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf, c.ana);
        wf.write("Prop.csv", c.prop);
        wf.write("Model.msh", selka_test::msh_text(tiny_nodes, c.elems));
        const int status = run_modelprep(wf, {"0", c.mode});
        const std::string err = wf.stderr_text();
        // Node 1 is the first of the four corners farthest from the centre.
        EXPECT_EQ(wf.read("t-fixc-data.txt"), c.held ? golden_fixc_em : golden_fixc_none);
        // A region without elements gets its note first, the status unchanged.
        const std::string notes = tiny_notes(c.elems);
        ASSERT_EQ(err.substr(0, notes.size()), notes) << err;
        std::string warning = err.substr(notes.size());
        // The copper coil without the voltage flag above frequency 0 is
        // named next: its eddy current is free.
        if (c.coil_noted) {
            const std::string note = "modelprep: Note. region 1 \"COIL\" of Ana.csv (line 4) "
                                     "conducts and has no voltage flag";
            ASSERT_EQ(warning.rfind(note, 0), 0u) << err;
            warning = warning.substr(warning.find('\n') + 1);
        }
        if (c.net == 0.0) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(warning, "");
            continue;
        }
        // The files are written as in a run without the warning.
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(wf.exists("as-propsg-struct.tmp"));
        EXPECT_EQ(warning.rfind("modelprep: Warning. the coils of the run carry a net current of ",
                                0),
                  0u)
            << err;
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 2) << err;
        EXPECT_NE(warning.find(" A (J0 of Ana.csv times the area of each coil element): a go and "
                               "a return coil must carry equal current, and node 1, held at A = "
                               "0, takes the rest back, so the field is wrong.\n"),
                  std::string::npos)
            << err;
        const std::size_t at = warning.find("current of ");
        const double net = std::strtod(warning.c_str() + at + 11, nullptr);
        EXPECT_NEAR(net, c.net, 1e-5 * std::fabs(c.net)) << err;
        // The second line sets it against the coils' currents summed in size.
        const std::string second = warning.substr(warning.find('\n') + 1);
        const std::string head = "modelprep: the net current is ";
        ASSERT_EQ(second.rfind(head, 0), 0u) << second;
        char* end = nullptr;
        const double part = std::strtod(second.c_str() + head.size(), &end);
        EXPECT_NEAR(part, 100.0 * std::fabs(c.net) / c.gross, std::fabs(c.net) / c.gross)
            << second;
        // A share over the threshold never reads as the threshold.
        EXPECT_NE(std::string(second.c_str() + head.size(), const_cast<const char*>(end)), "0.01")
            << second;
        const std::string of = " % of the ";
        ASSERT_EQ(std::string(end, of.size()), of) << second;
        EXPECT_NEAR(std::strtod(end + of.size(), nullptr), c.gross, 1e-5 * c.gross) << second;
        EXPECT_NE(second.find(" A the coils carry in all (the sum of |J0 x area| over their "
                              "elements); up to 0.01 % passes as the rounding of typed "
                              "values.\n"),
                  std::string::npos)
            << second;
    }
}

TEST(ModelprepHeldNode, LaterStepTakesTheColumnsOfItsTemperatures)
{
    // Step 1 gives the billet's nodes 150 degrees: the cold steel's 6e6 S/m
    // column, outside any voltage region, fixes the level. At 20 degrees
    // nothing does, and nothing returns the coil's current.
    WorkFolder wf;
    write_tiny(wf, tiny_ana("2DIM planar model", 20.0));
    wf.write("Prop.csv", cold_steel);
    wf.write("sc-npresl-struct.tmp", nresl_records({{2, 150.0}, {3, 150.0}, {5, 150.0}}));
    ASSERT_EQ(run_modelprep(wf, {"1", "0"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_none);
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 2) << wf.stderr_text();
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_em);
}

} // namespace

// Whole runs on the tiny model: every file of both modes, byte for byte
// (texts) or field by field (struct files).
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "mp_fixture.hpp"
#include "mp_goldens.hpp"

using namespace mp_test;
using selka_test::Bytes;
using selka_test::f64_at;
using selka_test::i32_at;

namespace {

const std::set<std::string> inputs = {"Ana.csv", "Prop.csv", "Model.msh", "pw-eresl-struct.tmp"};

std::set<std::string> with_inputs(std::set<std::string> names)
{
    names.insert(inputs.begin(), inputs.end());
    return names;
}

const std::set<std::string> both_modes = {
    "t-dimension-data.txt", "ch-curr-data.txt", "g-celm-data.txt", "t-lcs-data.txt",
    "bh-table-data.txt",    "t-cntl-data.txt",  "t-fixc-data.txt", "t-node-data.txt",
    "t-felm-data.txt",      "t-prop-data.txt",  "g-belm-data.txt"};

void expect_common_texts(const WorkFolder& wf)
{
    EXPECT_EQ(wf.read("t-dimension-data.txt"), "0\n");
    EXPECT_EQ(wf.read("ch-curr-data.txt"), "         0        0        0        0        0\n");
    EXPECT_EQ(wf.read("g-celm-data.txt"), "0 0 0\n");
    EXPECT_EQ(wf.read("t-lcs-data.txt"), "0 0 0\n");
    EXPECT_EQ(wf.read("bh-table-data.txt"), golden_bh);
}

// The control files at coil 1's 60 Hz differ from those at 50 Hz in the
// frequency alone.
std::string at_60_hz(const std::string& text)
{
    return replace(text, "5.00000E+01", "6.00000E+01");
}

// An electromagnetic run of the tiny model at frequency freq.
void expect_em_run(const WorkFolder& wf, double freq)
{
    std::set<std::string> names = both_modes;
    names.insert({"pw-cntl-data.txt", "pw-propev-data.txt", "pw-setsum-data.txt", "fort.15",
                  "as-propsg-struct.tmp", "t-volt-data.txt"});
    EXPECT_EQ(wf.files(), with_inputs(names));
    expect_common_texts(wf);
    EXPECT_EQ(wf.read("t-cntl-data.txt"), freq == 50.0 ? golden_cntl_em50 : at_60_hz(golden_cntl_em50));
    // Planar, the steel conducting outside any voltage region: its eddy
    // current fixes the level, no node is held.
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_none);
    EXPECT_EQ(wf.read("t-node-data.txt"), golden_node_all);
    // 60 degrees lies midway between columns 20 and 100: column 0.
    EXPECT_EQ(wf.read("t-felm-data.txt"), golden_felm_em);
    EXPECT_EQ(wf.read("g-belm-data.txt"), "0 0 0\n");
    EXPECT_EQ(wf.read("pw-cntl-data.txt"), freq == 50.0 ? golden_pw_cntl50 : at_60_hz(golden_pw_cntl50));
    EXPECT_EQ(wf.read("pw-propev-data.txt"), "     0     0\n");
    EXPECT_EQ(wf.read("pw-setsum-data.txt"), golden_setsum);
    EXPECT_EQ(wf.read("fort.15"), freq == 50.0 ? "2.500000 1.000000 0 2 50.000000 0\n"
                                               : "2.500000 1.000000 0 2 60.000000 0\n");
    EXPECT_EQ(wf.read("t-volt-data.txt"), golden_volt);
    // At 60 degrees, halfway between the first two columns: copper from 5e7
    // to 4e7, steel from 2e6 to 6e6.
    Bytes sg;
    for (auto [noe, sigma] : {std::pair{1, 4.5e7}, {2, 4.0e6}}) {
        sg.i32(noe).i32(1);
        for (int k = 0; k < 9; ++k)
            sg.f64(k % 4 == 0 ? sigma : 0.0);
    }
    sg.zeros(80);
    EXPECT_EQ(wf.read("as-propsg-struct.tmp"), sg.s);
}

TEST(ModelprepGolden, ElectromagneticAllCoils)
{
    WorkFolder wf;
    write_tiny(wf);
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0);
    expect_em_run(wf, 50.0);
    EXPECT_EQ(wf.read("t-prop-data.txt"), golden_prop_em0);
    EXPECT_EQ(wf.stdout_text(), "");
}

TEST(ModelprepGolden, ElectromagneticCoilOne)
{
    WorkFolder wf;
    write_tiny(wf);
    ASSERT_EQ(run_modelprep(wf, {"0", "1"}), 0);
    // Coil 1's frequency; the second coil (region 3) carries no current.
    expect_em_run(wf, 60.0);
    // Region 3's three blocks lose the 4.0 A of coil 2.
    EXPECT_EQ(wf.read("t-prop-data.txt"), replace_all(golden_prop_em0, "4.00000E+00", "0.00000E+00"));
}

// The struct files of a thermal run of the tiny model: the triangle
// (element 2) alone, its edge 5-2 against the coil the one boundary edge.
void expect_thermal_structs(const WorkFolder& wf, double kappa, double cap, double q, double tm)
{
    std::string tv = wf.read("sc-proptv-struct.tmp");
    ASSERT_EQ(tv.size(), 2 * 104u);
    EXPECT_EQ(i32_at(tv, 0), 2);
    EXPECT_EQ(i32_at(tv, 4), 1);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(f64_at(tv, 8 + 8 * k), k % 4 == 0 && k < 9 ? kappa : 0.0, 1e-12 * kappa) << k;
    EXPECT_EQ(tv.substr(104), std::string(104, '\0'));

    std::string sc = wf.read("sc-propsc-struct.tmp");
    ASSERT_EQ(sc.size(), 2 * 80u);
    EXPECT_EQ(i32_at(sc, 0), 2);
    EXPECT_EQ(i32_at(sc, 4), 1);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(f64_at(sc, 8 + 8 * k), q) << k;
    EXPECT_NEAR(f64_at(sc, 72), cap, 1e-12 * cap);
    EXPECT_EQ(sc.substr(80), std::string(80, '\0'));

    std::string be = wf.read("sc-belm-struct.tmp");
    ASSERT_EQ(be.size(), 2 * 160u);
    const int ints[12] = {1, 102, 1, 5, 2, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(i32_at(be, 4 * k), ints[k]) << k;
    EXPECT_EQ(be.substr(48, 96), std::string(96, '\0'));
    double ta = 25.0 + 273.0;
    double h = 0.8 * 5.67e-8 * (ta * ta + tm * tm) * (ta + tm);
    EXPECT_NEAR(f64_at(be, 144), h, 1e-12 * h);
    EXPECT_EQ(f64_at(be, 152), 25.0);
    EXPECT_EQ(be.substr(160), std::string(160, '\0'));
}

void expect_thermal_texts(const WorkFolder& wf)
{
    expect_common_texts(wf);
    EXPECT_EQ(wf.read("t-fixc-data.txt"), golden_fixc_none);   // also for "2DIM"
    EXPECT_EQ(wf.read("t-node-data.txt"), golden_node_th);      // nodes 1 and 4 left out
    EXPECT_EQ(wf.read("t-felm-data.txt"), golden_felm_th);
    EXPECT_EQ(wf.read("t-prop-data.txt"), golden_prop_th);
    EXPECT_EQ(wf.read("g-belm-data.txt"), golden_belm_th);
    EXPECT_EQ(wf.read("at-tfunc-data.txt"), "0 0.0 0.0 0.0\n");
}

TEST(ModelprepGolden, ThermalStepZero)
{
    WorkFolder wf;
    write_tiny(wf);
    ASSERT_EQ(run_modelprep(wf, {"0", "-1"}), 0);
    std::set<std::string> names = both_modes;
    names.insert({"at-tfunc-data.txt", "sc-npresl-struct.tmp", "sc-nresl-struct-00000.tmp",
                  "sc-proptv-struct.tmp", "sc-propsc-struct.tmp", "sc-belm-struct.tmp"});
    EXPECT_EQ(wf.files(), with_inputs(names));
    expect_thermal_texts(wf);
    // Segment 1: time step 0.5 at time 0.
    EXPECT_EQ(wf.read("t-cntl-data.txt"), golden_cntl_th0);
    std::string nodes = nresl_records({{2, 60.0}, {3, 60.0}, {5, 60.0}});
    EXPECT_EQ(wf.read("sc-npresl-struct.tmp"), nodes);
    EXPECT_EQ(wf.read("sc-nresl-struct-00000.tmp"), nodes);
    // Steel at 60: halfway between columns 20 and 100; heat from pj of
    // element 2; radiation at the initial temperature.
    expect_thermal_structs(wf, 50.0 + 0.5 * (45.0 - 50.0), 3.8e6 + 0.5 * 0.2e6, 2.0e6,
                           60.0 + 273.0);
}

TEST(ModelprepGolden, ThermalStepThreeFromTheLastTemperatures)
{
    WorkFolder wf;
    write_tiny(wf);
    std::string nodes = nresl_records({{2, 150.0}, {3, 180.0}, {5, 210.0}});
    wf.write("sc-npresl-struct.tmp", nodes);
    ASSERT_EQ(run_modelprep(wf, {"3", "-1"}), 0);
    std::set<std::string> names = both_modes;
    names.insert({"at-tfunc-data.txt", "sc-npresl-struct.tmp", "sc-proptv-struct.tmp",
                  "sc-propsc-struct.tmp", "sc-belm-struct.tmp"});
    EXPECT_EQ(wf.files(), with_inputs(names));
    expect_thermal_texts(wf);
    EXPECT_EQ(wf.read("sc-npresl-struct.tmp"), nodes);
    // Step 3 opens segment 2 (time step 1.0, heat off) at 3 x 0.5.
    EXPECT_EQ(wf.read("t-cntl-data.txt"),
              replace(golden_cntl_th0, "         1  5.00000E-01        0  0.00000E+00\n",
                      "         1  1.00000E+00        3  1.50000E+00\n"));
    // The triangle at the mean 180: between columns 100 and 200 at 0.8;
    // edge 5-2 at (210 + 150) / 2.
    expect_thermal_structs(wf, 45.0 + 0.8 * (40.0 - 45.0), 4.0e6 + 0.8 * 0.5e6, 0.0,
                           180.0 + 273.0);
}

} // namespace

namespace {

// A time step of 0 in a segment of no steps and a boundary value of 0 are
// no slip: the thermal step runs as before, the edge without exchange.
TEST(ModelprepGolden, ZeroStaysAllowedWhereItRunsNoWrongStep)
{
    const double tm = 60.0 + 273.0, ta = 25.0 + 273.0;
    const double radiation = 0.8 * 5.67e-8 * (ta * ta + tm * tm) * (ta + tm);
    const struct {
        const char* what;
        std::string ana;
        double h;   // the edge's coefficient
    } cases[] = {
        {"a segment of no steps and no time first",
         replace(tiny_ana(), "\n2\n3,0.5,0,1\n", "\n3\n0,0.0,0,1\n3,0.5,0,1\n"), radiation},
        {"a heat-transfer coefficient of 0", replace(tiny_ana(), "0,0.8\n", "1,0.0\n"), 0.0},
        {"an emissivity of 0", replace(tiny_ana(), "0,0.8\n", "0,0.0\n"), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf, c.ana);
        ASSERT_EQ(run_modelprep(wf, {"0", "-1"}), 0) << wf.stderr_text();
        EXPECT_EQ(wf.stderr_text(), tiny_notes(tiny_elems));
        EXPECT_EQ(wf.read("t-cntl-data.txt"), golden_cntl_th0);
        const std::string be = wf.read("sc-belm-struct.tmp");
        ASSERT_EQ(be.size(), 2 * 160u);
        EXPECT_NEAR(f64_at(be, 144), c.h, 1e-12 * c.h);
    }
}

} // namespace

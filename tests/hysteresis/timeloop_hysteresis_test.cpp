// timeloop with hysteresis tables over a few steps: a permiter double hands
// back prepared element fields; the per-step branch tables and histories
// are read back from the files.
#include <gtest/gtest.h>

#include <cstring>

#include "../timeloop/timeloop_fixture.hpp"

using namespace tl_test;

namespace {

Model body()
{
    return selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1);
}

// Table 1 with hysteresis in x only (virgin B = 0.75 H, hhmax 2, slope
// column 0.7), and its y and z curves; the end header.
const char* tables =
    "1 0 0 0 0 0 0 1\n"
    "1 2 0.25\n"
    "1 -2 -1.5 0.7 -1.5\n1 -1 -0.75 0.7 0.3\n1 0 0 0.7 1.25\n1 1 0.75 0.7 1.45\n"
    "1 2 1.5 0.7 1.5\n0 0 0 0 0\n"
    "0 2 0.25\n1 -2 -1 0.5\n1 2 1 0.5\n0 0 0 0\n"
    "0 2 0.25\n1 -2 -1 0.5\n1 2 1 0.5\n0 0 0 0\n"
    "0 0 0 0\n";

// One step's fields: element 1 and 2, H along x.
std::string hresl(double h1, double h2)
{
    return i32(1) + f64(h1) + f64(0.1) + f64(0.0) + i32(2) + f64(h2) + f64(0.0) + f64(0.0);
}

// A history record of both elements, x direction only.
std::string record(const std::vector<double>& e1, const std::vector<double>& e2)
{
    std::string s = i32(1) + i32(0) + i32(static_cast<int>(e1.size()));
    for (double v : e1)
        s += f64(v);
    s += i32(2) + i32(0) + i32(static_cast<int>(e2.size()));
    for (double v : e2)
        s += f64(v);
    return s;
}

void write_run(WorkFolder& wf, const Programs& p, int restart, int nsteps, int maxtdat)
{
    const Model m = body();
    write_model(wf, m, Heat{}, 1.0);
    // Property 1 names table 1.
    wf.write("sc-prop-data.txt", "1 1\n1 0 1\n0 0 0 1 0\n0 1 0 0 0\n0 0\n");
    Steps s;
    s.nonlinear = 1;
    s.restart = restart;
    s.nsteps = nsteps;
    s.maxtdat = maxtdat;
    s.t0 = restart;
    write_steps(wf, s);
    wf.write("at-tfunc-data.txt", "0 0 0 0\n");
    wf.write("bh-cntl-data.txt", "0 20 1e-4 0 0 0\n");
    wf.write("hs-tableh-data.txt", tables);
    wf.write("nresl.bin", uniform_nresl(m, 1.0));
    p.script("permiter", count_calls("permiter") +
                             "cp bh-tableh-data.tmp tableh-$n.bin\n"
                             "cp nresl.bin sc-nresl-struct.tmp\n"
                             "cp hresl-$n.bin hs-fehys-hresl.tmp\n");
}

struct Block {
    std::vector<double> h, b, s;
};

// The blocks of element noe in "bh-tableh-data.tmp" bytes.
std::vector<Block> blocks_of(const std::string& bytes, int noe)
{
    size_t at = 0;
    auto get_i = [&] {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    };
    auto get_d = [&] {
        double v = 0;
        std::memcpy(&v, bytes.data() + at, 8);
        at += 8;
        return v;
    };
    while (at < bytes.size()) {
        const int e = get_i();
        const int ntabl = get_i();
        std::vector<Block> out(ntabl);
        for (Block& bl : out) {
            const int n = get_i();
            for (int i = 0; i < n; ++i) {
                bl.h.push_back(get_d());
                bl.b.push_back(get_d());
                bl.s.push_back(get_d());
            }
        }
        if (e == noe)
            return out;
    }
    ADD_FAILURE() << "no element " << noe;
    return {};
}

} // namespace

TEST(TimeloopHysteresis, ThreeStepsBuildBranchesFromTheGrowingHistory)
{
    WorkFolder wf;
    Programs p;
    write_run(wf, p, 0, 3, 30);
    wf.write("hresl-1.bin", hresl(1.0, 0.5));
    wf.write("hresl-2.bin", hresl(-0.5, 0.5));
    wf.write("hresl-3.bin", hresl(0.8, 0.5));
    // A history of an earlier run must not count on a fresh start.
    wf.write("hs-record-data.org", record({1.9}, {1.9}));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    const std::string log = wf.read("timeloop.log");
    EXPECT_NE(log.find("        Note. This table data is for hysteresis. not = 1\n"),
              std::string::npos);
    // The hysteresis table leaves only its header for the nonlinear solver.
    EXPECT_EQ(wf.read("bh-table-data.txt"), " 1 0 1 0 1 0 0 1 \n 0 0 0 0 0 0 0 0 \n");

    // Step 1: no history, the table curves with their slope column.
    const auto b1 = blocks_of(wf.read("tableh-1.bin"), 1);
    ASSERT_EQ(b1.size(), 3u);
    EXPECT_EQ(b1[0].h, (std::vector<double>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(b1[0].s, (std::vector<double>(5, 0.7)));
    EXPECT_EQ(b1[1].b, (std::vector<double>{-1, 1}));
    // Step 2: the branch of the history (1.0): 17 points, the virgin curve
    // beyond |H| = 1; y and z keep the table curves.
    const auto b2 = blocks_of(wf.read("tableh-2.bin"), 1);
    ASSERT_EQ(b2[0].h.size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        if (std::fabs(b2[0].h[i]) >= 1.0) {
            EXPECT_NEAR(b2[0].b[i], 0.75 * b2[0].h[i], 1e-12);
        }
        EXPECT_GT(b2[0].s[i], 0.0);
    }
    EXPECT_EQ(b2[2].s, (std::vector<double>{0.5, 0.5}));
    // Step 3: the history (1.0, -0.5), knees (-1, -0.5, 1): 2 + 6 divisions
    // and 4 on each virgin part.
    const auto b3 = blocks_of(wf.read("tableh-3.bin"), 1);
    EXPECT_EQ(b3[0].h.size(), 17u);
    EXPECT_NE(b3[0].b, b2[0].b);

    // Histories: element 2's field did not move, element 1's grew.
    EXPECT_EQ(wf.read("hs-record-data-00001.org"), record({1.0}, {0.5}));
    EXPECT_EQ(wf.read("hs-record-data-00002.org"), record({1.0, -0.5}, {0.5}));
    EXPECT_EQ(wf.read("hs-record-data-00003.org"), record({1.0, -0.5, 0.8}, {0.5}));
    EXPECT_EQ(wf.read("hs-record-data.org"), wf.read("hs-record-data-00003.org"));
    EXPECT_FALSE(wf.exists("hs-record-data.tmp"));
    EXPECT_NE(log.find("    Note. Can't open bh-anisocoef-hrefer.tmp.\n"), std::string::npos);
}

TEST(TimeloopHysteresis, RestartedHistoryGrownToTheLimitStopsAtTheRenewal)
{
    WorkFolder wf;
    Programs p;
    write_run(wf, p, 5, 2, 20);
    wf.write("sc-nresl-struct-00005.tmp", wf.read("nresl.bin"));
    std::vector<double> rising;
    for (int i = 1; i <= 19; ++i)
        rising.push_back(0.05 * i);
    wf.write("hs-record-data-00005.org", record(rising, {0.5}));
    wf.write("hresl-1.bin", hresl(1.0, 0.5));
    wf.write("hresl-2.bin", hresl(1.1, 0.5));
    EXPECT_EQ(p.run(wf), 1);
    // The restart took step 5's history; step 6 filled it to maxtdat, step
    // 7 still built its branch and then could not grow it.
    rising.push_back(1.0);
    EXPECT_EQ(wf.read("hs-record-data-00006.org"), record(rising, {0.5}));
    rising.pop_back();
    EXPECT_EQ(wf.read("hs-record-data-00005.org"), record(rising, {0.5}));
    EXPECT_TRUE(wf.exists("tableh-2.bin"));
    const std::string log = wf.read("timeloop.log");
    EXPECT_TRUE(log.ends_with("      Error. in hs-record-data.org(r-nstep).\n"
                              "             nstep exceed the limit. \n"
                              "             noe = 1  k = 0 \n"))
        << log;
}

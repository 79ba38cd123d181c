// The whole circuit file of circuit/README.md runs as it stands: circdrv
// numbers one branch current that drives one region, and circmat and circvec
// give R + j omega L and the source voltage. The two ways a newcomer writes
// it wrong (the branch constants on a line of their own, a bare "0" as the
// end line) stop circdrv at that line.
#include <gtest/gtest.h>

#include <cmath>

#include "circ_fixtures.hpp"
#include "readme_block.hpp"

using namespace circ_test;
using selka_test::WorkFolder;

namespace {

std::string example()
{
    return selka_test::readme_block("circuit/README.md", "t-volt-data.txt");
}

// The README's model: axisymmetric, harmonic, 50 Hz.
void write_inputs(WorkFolder& wf, const std::string& volt)
{
    cntl_lines cl;
    cl.dim = 1;
    cl.freq = "50.0";
    wf.write("t-cntl-data.txt", cl.text());
    wf.write("t-volt-data.txt", volt);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(CircuitReadme, WholeExampleGivesTheBranchImpedanceAndSource)
{
    const std::string volt = example();
    ASSERT_FALSE(volt.empty()) << "circuit/README.md has no t-volt-data.txt block";
    WorkFolder wf;
    write_inputs(wf, volt);
    ASSERT_EQ(wf.run("circdrv"), 0) << wf.log("circdrv.log");
    // maxvlt, then nvoltg, nvoltv, nvoltve, nvoltm: one current driving a region.
    const std::string d2 = wf.read("t-volt-data2.tmp");
    EXPECT_EQ(i32_at(d2, 0), 10);
    EXPECT_EQ(i32_at(d2, 4), 0);
    EXPECT_EQ(i32_at(d2, 8), 1);
    EXPECT_EQ(i32_at(d2, 12), 1);
    EXPECT_EQ(i32_at(d2, 16), 0);

    ASSERT_EQ(wf.run("circmat"), 0) << wf.log("circmat.log");
    ASSERT_EQ(wf.run("circvec"), 0) << wf.log("circvecr.log");
    const std::string mat = wf.read("t-voltc-matrix.tmp");
    const std::string vec = wf.read("t-voltc-vector.tmp");
    ASSERT_EQ(mat.size(), 4u + 16u);
    ASSERT_EQ(vec.size(), 4u + 16u);
    // R = 0.05 ohm, omega L = 2 pi 50 * 1e-3 ohm (the suite's pi has eight
    // digits); V = 100 V at phase 0.
    EXPECT_NEAR(f64_at(mat, 4), 0.05, 1e-12);
    EXPECT_NEAR(f64_at(mat, 12), 2.0 * M_PI * 50.0 * 1.0e-3, 1e-7);
    EXPECT_NEAR(f64_at(vec, 4), 100.0, 1e-12);
    EXPECT_NEAR(f64_at(vec, 12), 0.0, 1e-12);
}

TEST(CircuitReadme, MisreadLayoutsStopAtTheLine)
{
    const std::string volt = example();
    ASSERT_FALSE(volt.empty());
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"novlt alone on its line",
         replaced(volt, "1 100.0 0.0 0.05", "1\n100.0 0.0 0.05"), "1\n"},
        {"a bare 0 as the end line", replaced(volt, "0 0 0 0 0 0 0 0\n", "0\n"), "0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_inputs(wf, c.text);
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_TRUE(has(wf.log("circdrv.log"), std::string("      Error. no. of parameters is illegal.\n"
                                                           "             at line : ") +
                                                   c.line))
            << wf.log("circdrv.log");
        EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
    }
}

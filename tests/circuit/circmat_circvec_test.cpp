// circmat and circvec after circdrv: the circuit matrix and source vector.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "circ_fixtures.hpp"

using namespace circ_test;
using selka_test::WorkFolder;

namespace {

using cplx = std::complex<double>;

// Grad group 1 on region 1; branch 1 drives region 2, from node 0 to node 1
// (R 2, L 0.01, C 1e-3, 10 V at 90 degrees); branch 2 from node 1 to node 2
// (R 1, L 0.02, 5 V at 30 degrees); branch 3 from node 2 to node 3 (R 3),
// node 3 being the ground. Unknowns: grad 0, branches 1..3, nodes 4..5.
const std::string circuit = "5\n1 -1 1\n2 1 0\n1 1\n0 0 0 1 1\n0 0\n0 0 0\n"
                            "1 10.0 90.0 2.0 0.01 1e-3 0.0 1.0\n0 1\n"
                            "2 5.0 30.0 1.0 0.02 0.0 0.0 1.0\n1 2\n"
                            "3 0.0 0.0 3.0 0.0 0.0 0.0 1.0\n2 3\n" +
                            end_branches;

// Reads n complex values that follow a 4-byte count, 16 bytes each: the real part of value k is at
// 4 + 16k, the imaginary part 8 bytes on. The size check does not stop the test, so the loop also
// tests the length. A short file gives fewer than n values, and callers must look at the size
// before they index.
std::vector<cplx> values(const std::string& file, std::size_t n)
{
    EXPECT_EQ(file.size(), 4 + 16 * n);
    std::vector<cplx> v;
    for (std::size_t k = 0; k < n && 4 + 16 * k + 16 <= file.size(); ++k)
        v.emplace_back(f64_at(file, 4 + 16 * k), f64_at(file, 12 + 16 * k));
    return v;
}

// Runs circdrv first, because circmat and circvec read the unknown file it writes. A failed ASSERT
// returns from this function alone; the calling test goes on.
void prepare(WorkFolder& wf, const cntl_lines& cl, const std::string& volt)
{
    wf.write("t-cntl-data.txt", cl.text());
    wf.write("t-volt-data.txt", volt);
    ASSERT_EQ(wf.run("circdrv"), 0) << wf.log("circdrv.log");
}

// The frequency is passed as text and goes into the control file as given.
cntl_lines at_freq(const char* f)
{
    cntl_lines cl;
    cl.freq = f;
    return cl;
}

// The tolerance is absolute near 0 and relative for large values: 1e-12 for a wanted 0, 1.1e-11
// for a wanted 10.
void expect_near(cplx got, cplx want, const char* what)
{
    EXPECT_NEAR(got.real(), want.real(), 1e-12 * (1 + std::abs(want.real()))) << what;
    EXPECT_NEAR(got.imag(), want.imag(), 1e-12 * (1 + std::abs(want.imag()))) << what;
}

} // namespace

// Branch rows R + j(omega L - 1/(omega C)) with -1 / +1 at their first and
// second nodes; node rows the transpose; the grad row and column stay zero.
TEST(Circmat, MatrixOfImpedancesAndIncidences)
{
    WorkFolder wf;
    prepare(wf, at_freq("50.0"), circuit);
    ASSERT_EQ(wf.run("circmat"), 0) << wf.log("circmat.log");
    std::string m = wf.read("t-voltc-matrix.tmp");
    ASSERT_EQ(i32_at(m, 0), 6);
    // The order is 1 group + 3 branches + 2 nodes = 6, hence 36 entries.
    std::vector<cplx> f = values(m, 36);

    // The short pi is the one the programs use. The exact value would move omega by about 5e-6,
    // far outside the tolerance of expect_near.
    const double omega = 2.0 * 3.1415926 * 50.0;
    std::vector<cplx> want(36);
    // Rows and columns count from 0 here and from 1 in the log, so at(1, 1) is fmat(2,2). The
    // entries are stored row by row.
    auto at = [&](int r, int c) -> cplx& { return want[static_cast<std::size_t>(r * 6 + c)]; };
    // At 50 Hz the inductive part is 3.1415926 and the capacitive part 3.1830989, which leaves the
    // -4.150632e-02 seen in the log.
    at(1, 1) = {2.0, omega * 0.01 - 1.0 / (omega * 1e-3)};
    // Branch 1 starts at node 0, which has no unknown, so it has just the +1 at its second node.
    at(1, 4) = at(4, 1) = 1.0;
    at(2, 2) = {1.0, omega * 0.02};
    at(2, 4) = at(4, 2) = -1.0;
    at(2, 5) = at(5, 2) = 1.0;
    at(3, 3) = 3.0;
    // Node 3 is the ground and has no column, which leaves branch 3 with the -1 at node 2 alone.
    at(3, 5) = at(5, 3) = -1.0;
    for (std::size_t k = 0; k < 36 && k < f.size(); ++k)
        expect_near(f[k], want[k], ("entry " + std::to_string(k)).c_str());

    std::string log = wf.log("circmat.log");
    EXPECT_EQ(log.substr(0, 92), "\n  KORU-SUITE and SELKA-SUITE  <circmat> Mar.2005\n\n"
                                 "    === Now, reading t-cntl-data.txt ===\n");
    EXPECT_TRUE(has(log, "            node = 2  ium = 2 \n"
                         "\n"
                         "        ... allocate pointer for fmatr and fmati. \n"
                         "    === Now, writeing t-voltc-matrix.tmp ===\n"
                         "        fmat(1,1) = 0.000000e+00, 0.000000e+00 \n"));
    EXPECT_TRUE(has(log, "        fmat(2,2) = 2.000000e+00, -4.150632e-02 \n"
                         "        fmat(2,3) = 0.000000e+00, 0.000000e+00 \n"
                         "        fmat(2,4) = 0.000000e+00, 0.000000e+00 \n"
                         "        fmat(2,5) = 1.000000e+00, 0.000000e+00 \n"));
    EXPECT_TRUE(has(log, "        fmat(6,6) = 0.000000e+00, 0.000000e+00 \n"
                         "    === The end. ===\n"));
}

// At frequency 0 the inductive term vanishes and the capacitive one is
// skipped rather than divided by zero.
TEST(Circmat, FrequencyZeroSkipsTheCapacitiveTerm)
{
    WorkFolder wf;
    prepare(wf, at_freq("0.0"), circuit);
    ASSERT_EQ(wf.run("circmat"), 0);
    std::vector<cplx> f = values(wf.read("t-voltc-matrix.tmp"), 36);
    ASSERT_EQ(f.size(), 36u);
    // Entry 7 is row 1, column 1 of the 6 by 6 matrix. Branch 1 has a capacitance, yet its plain
    // resistance is expected; entry 14 is the same place for branch 2.
    EXPECT_EQ(f[7], cplx(2.0, 0.0));
    EXPECT_EQ(f[14], cplx(1.0, 0.0));
    // A division by omega = 0 would show up here as an infinite or undefined entry.
    for (const cplx& z : f)
        EXPECT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
}

TEST(CircmatCircvec, GradPhiOnlyGivesZeros)
{
    WorkFolder wf;
    // Two grad groups give order 2, so the matrix has 4 entries and the vector 2. Comparing bytes
    // also rules out a negative zero, whose sign bit is set.
    prepare(wf, at_freq("50.0"), "100\n1 -1 1\n2 -1 2\n0 0 0\n" + end_branches);
    ASSERT_EQ(wf.run("circmat"), 0);
    ASSERT_EQ(wf.run("circvec"), 0);
    std::string zeros4(4 * 16, '\0');
    EXPECT_EQ(wf.read("t-voltc-matrix.tmp"), bytes().i32(2).s + zeros4);
    EXPECT_EQ(wf.read("t-voltc-vector.tmp"), bytes().i32(2).s + std::string(2 * 16, '\0'));
}

TEST(Circvec, SourceVoltagesAsPhasors)
{
    WorkFolder wf;
    prepare(wf, at_freq("50.0"), circuit);
    ASSERT_EQ(wf.run("circvec"), 0) << wf.log("circvecr.log");
    std::string v = wf.read("t-voltc-vector.tmp");
    ASSERT_EQ(i32_at(v, 0), 6);
    std::vector<cplx> f = values(v, 6);
    ASSERT_EQ(f.size(), 6u);
    // 90 degrees is stored as 1.5707963 rad: a real part of about 2.7e-7 V.
    EXPECT_NEAR(f[1].real(), 0.0, 1e-6);
    EXPECT_NEAR(f[1].imag(), 10.0, 1e-12);
    // Degrees are turned into radians with 3.1415926 / 180, so 30 degrees
    // lands within 5e-8 V of the exact phasor.
    const double phi = 30.0 * 0.017453292222222222;
    // The phasor is formed with the same rounded angle, so the tight tolerance applies. The next
    // two checks use the exact 30 degrees and need the wider one: the angle is off by about 9e-9
    // rad, which at 5 V moves the result by at most 4.5e-8.
    expect_near(f[2], {5.0 * std::cos(phi), 5.0 * std::sin(phi)}, "30 degrees");
    EXPECT_NEAR(f[2].real(), 5.0 * std::sqrt(3.0) / 2.0, 5e-8);
    EXPECT_NEAR(f[2].imag(), 2.5, 5e-8);
    // Sources stand in the rows of the branches. The grad and node rows are 0, and so is branch 3,
    // whose voltage is given as 0.
    EXPECT_EQ(f[0], cplx(0.0, 0.0));
    EXPECT_EQ(f[3], cplx(0.0, 0.0));
    EXPECT_EQ(f[4], cplx(0.0, 0.0));
    EXPECT_EQ(f[5], cplx(0.0, 0.0));
    std::string log = wf.log("circvecr.log");
    EXPECT_EQ(log.substr(0, 51), "\n  KORU-SUITE and SELKA-SUITE  <circvec> Mar.2005\n\n");
    EXPECT_TRUE(has(log, "        ... allocate pointer for fvecr and fveci. \n"
                         "    === Now, writeing t-voltc-vector.tmp ===\n"
                         "        fvec(1) = 0.000000e+00, 0.000000e+00 \n"
                         "        fvec(2) = 2.679490e-07, 1.000000e+01 \n"
                         "        fvec(3) = 4.330127e+00, 2.500000e+00 \n"));
    EXPECT_TRUE(has(log, "        fvec(6) = 0.000000e+00, 0.000000e+00 \n"
                         "    === The end. ===\n"));
    // The program logs to circvecr.log, not to a file of its own name.
    EXPECT_FALSE(wf.exists("circvec.log"));
}

TEST(CircmatCircvec, OnlyTheTimeHarmonicKindIsAccepted)
{
    for (const char* prog : {"circmat", "circvec"}) {
        SCOPED_TRACE(prog);
        WorkFolder wf;
        cntl_lines cl;
        // circdrv takes the transient kind, so prepare succeeds and the refusal comes from the
        // program under test.
        cl.kind = 1;
        prepare(wf, cl, circuit);
        EXPECT_EQ(wf.run(prog), 1);
        std::string log = wf.log(std::string(prog) == "circmat" ? "circmat.log" : "circvecr.log");
        EXPECT_TRUE(has(log, "    === Now, reading t-cntl-data.txt ===\n"
                             "      Error. isw_analysis not available.\n"
                             "             at line : 1 0\n"
                             "             analysis kind isw_analysis \"1\" is not 2: circmat "
                             "and circvec couple a harmonic analysis at t-cntl-data.txt, "
                             "line 1.\n"))
            << log;
        EXPECT_FALSE(wf.exists("t-voltc-matrix.tmp"));
        EXPECT_FALSE(wf.exists("t-voltc-vector.tmp"));
    }
}

TEST(CircmatCircvec, MissingUnknownFile)
{
    for (const char* prog : {"circmat", "circvec"}) {
        WorkFolder wf;
        // circdrv is left out on purpose here: the control file is good and the unknown file is
        // absent.
        wf.write("t-cntl-data.txt", cntl_lines().text());
        EXPECT_EQ(wf.run(prog), 1);
        std::string log = wf.log(std::string(prog) == "circmat" ? "circmat.log" : "circvecr.log");
        EXPECT_TRUE(has(log, "    === Now, reading t-volt-data2.tmp ===\n"
                             "  Error. Can't open t-volt-data2.tmp.\n"))
            << log;
    }
}

// Unknown files not written by circdrv: every number is checked before it
// is used as an index into the matrix.
TEST(Circmat, UnknownFileErrors)
{
    // The five counts every unknown file starts with, 20 bytes: limit, groups, branches, coupled
    // branches, nodes.
    auto head = [](int maxvlt, int g, int v, int ve, int m) {
        return bytes().i32(maxvlt).i32(g).i32(v).i32(ve).i32(m);
    };
    // Takes the bytes by value and returns them with one 72-byte branch record added, so a case
    // can chain it onto head() and go on with the node list.
    auto edge = [](bytes b, int novlt, int iuv, int n1, int n2) {
        b.i32(novlt).i32(iuv);
        for (int k = 0; k < 7; ++k)
            b.f64(1.0);
        return b.i32(n1).i32(n2);
    };
    // Each file breaks one rule. With counts -1 and 2 the total is still positive, so the negative
    // count needs a check of its own. The cut at 40 bytes falls after 20 of counts, 4 of list end,
    // 8 of numbers and one constant. In the last case two records fill the limit of 2 and no
    // closing 0 follows.
    struct Case {
        std::string file;
        std::string lines;
    } cases[] = {
        {bytes().i32(3).i32(1).s, "      Error. in t-volt-data2.tmp(r:nvoltv).\n"},
        {head(3, 0, 0, 0, 0).s, "      Error. nvolt <= 0.\n"},
        {head(3, 0, 1, 2, 0).s, "      Error. nvoltve over the limit.\n"},
        {head(3, -1, 2, 0, 0).s, "      Error. nvoltg over the limit.\n"},
        {head(3, 0, 1, 0, 0).i32(0).i32(4).s,
         "      Error. in t-volt-data2.tmp(r:novlt).\n"
         "             novlt over the limit. novlt = 4 \n"},
        {edge(head(3, 0, 1, 0, 0).i32(0), 1, 2, 0, 0).s, "      Error. iuv over the limit.\n"},
        {edge(head(3, 0, 1, 0, 0).i32(0), 1, 1, 0, 9).s,
         "      Error. in t-volt-data2.tmp(r:icon).\n"
         "             node over the limit. node = 9 \n"},
        {edge(head(3, 0, 1, 0, 1).i32(0), 1, 1, 0, 1).i32(0).i32(1).i32(2).s,
         "      Error. ium over the limit.\n"},
        {edge(head(2, 0, 1, 0, 0).i32(0), 1, 1, 0, 0).s.substr(0, 40),
         "      Error. in t-volt-data2.tmp(r:constv).\n"},
        {head(2, 1, 0, 0, 0).i32(1).i32(1).i32(2).i32(1).s,
         "      Error. in t-volt-data2.tmp(r).\n"
         "             There is no end-data(ngrad=0),\n"
         "             or, maxvlt is too small.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        WorkFolder wf;
        wf.write("t-cntl-data.txt", cntl_lines().text());
        // The file is written directly, without circdrv, which would not produce such contents.
        wf.write("t-volt-data2.tmp", c.file);
        EXPECT_EQ(wf.run("circmat"), 1);
        EXPECT_TRUE(has(wf.log("circmat.log"), c.lines)) << wf.log("circmat.log");
        EXPECT_FALSE(wf.exists("t-voltc-matrix.tmp"));
    }
}

// A branch record whose two nodes are one node (circdrv rejects such
// input): its incidences cancel instead of both reading +1.
TEST(Circmat, BranchAtOneNodeHasNoIncidence)
{
    // The counts are 2 branches and 1 node, none of the branches coupled, so the matrix has order
    // 3. The last 0 closes an empty grad list.
    bytes b;
    b.i32(3).i32(0).i32(2).i32(0).i32(1).i32(0);
    for (int novlt : {1, 2}) {
        b.i32(novlt).i32(novlt);
        // The resistance of 5 is the one constant that enters the matrix; with no inductance or
        // capacitance the diagonal stays real.
        for (double c : {0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 1.0})
            b.f64(c);
        b.i32(1).i32(novlt == 1 ? 1 : 0);
    }
    // Closes the branch list, gives node 1 the node unknown 1, closes that list and adds an empty
    // diode part.
    b.i32(0).i32(1).i32(1).i32(0).i32(0).i32(0).f64(0.0);
    WorkFolder wf;
    wf.write("t-cntl-data.txt", cntl_lines().text());
    wf.write("t-volt-data2.tmp", b.s);
    ASSERT_EQ(wf.run("circmat"), 0) << wf.log("circmat.log");
    std::vector<cplx> f = values(wf.read("t-voltc-matrix.tmp"), 9);
    ASSERT_EQ(f.size(), 9u);
    // Entry k is row k / 3, column k % 3. Entries 2 and 6 join branch 1 to the node, where -1 and
    // +1 must add to 0; entries 5 and 7 do so for branch 2, which keeps its -1.
    EXPECT_EQ(f[0], cplx(5.0, 0.0));
    EXPECT_EQ(f[2], cplx(0.0, 0.0));   // branch 1, both ends at node 1
    EXPECT_EQ(f[6], cplx(0.0, 0.0));
    EXPECT_EQ(f[5], cplx(-1.0, 0.0));  // branch 2 leaves node 1
    EXPECT_EQ(f[7], cplx(-1.0, 0.0));
}

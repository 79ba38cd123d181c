// The information and result writers of both kit builds: whole files
// against hand-written texts with a fixed clock, overflowing fields, and a
// file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit2_support.hpp"
#include "kit_probe.hpp"
#include "kit_writers.hpp"
#include "work_folder.hpp"

using kit2::InFolder;
using selka_test::WorkFolder;

namespace {

// The name takes the time down to the minute, ZQ0510141230.dat, while the first line of the file
// also shows the seconds, 12:30:05.
selka::kit::ClockTime fixed_clock() { return {2005, 10, 14, 12, 30, 5}; }

// One row per build. The banners are the sole part of the expected files that differs between
// builds; numbers and labels are shared.
struct Build {
    const char* name;
    // The banners of the build, in the order the writers write them.
    const char* sns_solver;
    const char* sns_inner;
    const char* sns_input;
    const char* sns_output;
    // The grid writer's banners end in 19 stars where the sparse writer's end in 20, so the two
    // sets can't be merged.
    const char* sst_inner;
    const char* sst_input;
    const char* sst_output;
};

const Build builds[] = {
    {"orx", "******************* Solver Infomation ********************",
     "******************* Inner Parameters ********************",
     "******************* Input Parameters ********************",
     "****************** Output Parameters ********************",
     "******************* Inner Parameters *******************",
     "******************* Input Parameters *******************",
     "****************** Output Parameters *******************"},
    {"zcg", "******************* Solver Infomation            ********************",
     "******************* Inner Parameters                      ********************",
     "******************* Input Parameters                      ********************",
     "****************** Output Parameters                      ********************",
     "******************* Inner Parameters                      *******************",
     "******************* Input Parameters                      *******************",
     "****************** Output Parameters                      *******************"},
};

// Writes one complete sparse file, input part then result part, with values chosen to touch the
// edges of the printed fields.
void write_sns(const KitProbe& k)
{
    const float req = 1e-6f, ini = 2.5f;
    // Fields are seven wide with four decimals: -9.5000 just fits, while 100.0000 and -10.0000
    // need eight and print as stars. 99.99994 rounds down to 99.9999 and still fits. The thirteen
    // values not listed are zero.
    float dop[20] = {0.5f, 1.25f, 100.0f, -10.0f, -9.5f, 0.0001f, 99.99994f};
    int lop[20];
    for (int i = 0; i < 20; ++i)
        lop[i] = i + 1;
    // A negative value in the last place checks the sign within the three-character field.
    lop[19] = -5;
    const int md = 100, nd = 90, ms = 1000, ns = 800, mstep = 500, mrc = 5, madi = 3, lpmw = 1;
    // Two fields of ten characters in one string, the algorithm and then the version; the 10
    // passed at the end of the call is the length of one field, not of the whole text.
    const char name[] = "RCSOR     1.2.3     ";
    k.set_info_clock(fixed_clock);
    k.inptprmw_sns(nullptr, nullptr, &req, &ini, dop, &md, &nd, &ms, &ns, nullptr, nullptr,
                   nullptr, &mstep, &mrc, &madi, &lpmw, nullptr, lop, name, 10);
    // The clock matters only while the input writer runs, so it is taken away before the results
    // are written.
    k.set_info_clock(nullptr);
    // Both arrays hold ties to fix the choice of position: the maximum 3 is reported at 2, not 4,
    // and the residual 0.5 at 1, not 3. The residual -1 shows that the scan compares signed
    // values, not magnitudes.
    const float x[4] = {1, 3, -2, 3}, r[4] = {0.5f, -1, 0.5f, 0.25f};
    // A norm of 0.001 gives a logarithm of exactly -3 in the printed digits.
    const float rnorm = 0.001f, cpu = 1.5f;
    const int n4 = 4, nstp = 12, lpew = 3;
    k.resltw_sns(x, &rnorm, nullptr, r, &cpu, &n4, nullptr, &nstp, &lpew);
}

} // namespace

TEST(KitWriters, SparseFileNamedByTheClock)
{
    for (const Build& b : builds) {
        const KitProbe& k = kit_probe(b.name);
        // A new folder for each build, since both write a file of the same name.
        WorkFolder wf;
        {
            // The inner block ends the stay in the folder before its contents are listed and read.
            InFolder in(wf.path());
            write_sns(k);
        }
        // Comparing the whole set also catches a stray file such as fort.10, which would mean that
        // the results missed the named file.
        ASSERT_EQ(wf.files(), std::set<std::string>{"ZQ0510141230.dat"}) << b.name;
        // The widths are part of the check: mstep=00500 is padded with zeros to five digits and
        // md=000000100 to nine.
        const std::string expected = std::string("2005/10/14   12:30:05\n") + b.sns_solver +
                                     "\n"
                                     "Matrix Format : Sparse\n"
                                     "    Algorithm : RCSOR     \n"
                                     "      Version : 1.2.3     \n" +
                                     b.sns_inner +
                                     "\n"
                                     "mstep=00500, mrc=05, madi=03, lpmw=01\n"
                                     "lop=  1  2  3  4  5  6  7  8  9 10\n"
                                     "     11 12 13 14 15 16 17 18 19 -5\n"
                                     "dop= 0.5000 1.2500**************-9.5000\n"
                                     "     0.000199.9999 0.0000 0.0000 0.0000\n"
                                     "     0.0000 0.0000 0.0000 0.0000 0.0000\n"
                                     "     0.0000 0.0000 0.0000 0.0000 0.0000\n"
                                     "\n" +
                                     b.sns_input +
                                     "\n"
                                     "md=000000100;  nd=000000090;  ms=000001000;  ns=000000800\n"
                                     "Required Residual Norm =  1.000000E-06\n"
                                     " Initial Residual Norm =  2.500000E+00\n"
                                     "\n" +
                                     b.sns_output +
                                     "\n"
                                     "nstp=   12,  lpew=    3\n"
                                     "Consumed CPU-time =      1.500(s)\n"
                                     "Final Residual Norm =  1.000000E-03\n"
                                     "      log_10(||r||) = -3.000000E+00\n"
                                     "       Residual Max =  5.000000E-01 (i=000000001)\n"
                                     "          Max Value =  3.000000E+00 (i=000000002)\n"
                                     "      Minimun Value = -2.000000E+00 (i=000000003)\n";
        EXPECT_EQ(wf.read("ZQ0510141230.dat"), expected) << b.name;
    }
}

TEST(KitWriters, GridFileWithItsPositionsAndOverflows)
{
    for (const Build& b : builds) {
        const KitProbe& k = kit_probe(b.name);
        WorkFolder wf;
        // Declared after the folder object, so it is destroyed first and the folder is left before
        // it goes away.
        InFolder in(wf.path());
        // Declared 1000 x 2 x 1, active 1000 x 1 x 1: the residual scan takes
        // the whole declared grid, the solution scan the active box.
        const int mdi = 1000, mdj = 2, mdk = 1, ni = 1000, nj = 1, nk = 1;
        // The first index runs fastest: element (i, j, 1) is at (i - 1) + 1000 * (j - 1), so
        // r[1002] is (3, 2, 1) and x[1500] is (501, 2, 1).
        std::vector<float> x(2000, 0.0f), r(2000, 0.0f);
        // Position 1000 doesn't fit the three digits of the i field, so the expected line shows
        // i=***.
        x[999] = 7.0f;     // (1000, 1, 1)
        // Larger than the 7 above: if the solution scan took the declared grid, 99 would be
        // reported as the maximum.
        x[1500] = 99.0f;   // outside the active box
        x[4] = -1.0f;      // (5, 1, 1)
        r[1002] = 2.0f;    // (3, 2, 1)
        // A zero norm is passed on purpose; its logarithm is expected as -Infinity in the file,
        // not as an error.
        const float req = 1e-6f, ini = 1.0f, rnorm = 0.0f;
        // Five digits is the limit of both result counters: nstp = 100000 turns into stars, while
        // lpew = 99999 still prints.
        const int mstep = 100, mrc = 10, madi = 2, lpmw = 0, nstp = 100000, lpew = 99999;
        k.inptprmw_sst(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &req,
                       &ini, &mdi, &mdj, &mdk, &ni, &nj, &nk, &mstep, &mrc, &madi, &lpmw,
                       nullptr);
        k.resltw_sst(x.data(), &rnorm, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, r.data(), &mdi, &mdj, &mdk, &ni, &nj, &nk, &nstp, &lpew);
        const std::string expected = std::string(b.sst_inner) +
                                     "\n"
                                     "mstep=00100, mrc=10, madi=02, lpmw=00\n"
                                     "\n" +
                                     b.sst_input +
                                     "\n"
                                     "mdi,mdj,mdk=1000   2   1;  ni,nj,nk=1000   1   1\n"
                                     "Required Residual Norm = 1.000000E-06\n"
                                     " Initial Residual Norm = 1.000000E+00\n"
                                     "\n" +
                                     b.sst_output +
                                     "\n"
                                     "nstp=*****,  lpew=99999\n"
                                     "Final Residual Norm =  0.000000E+00\n"
                                     "      log_10(||r||) =     -Infinity\n"
                                     "       Residual Max =  2.000000E+00 (i=003, j=002, k=001)\n"
                                     "          Max Value =  7.000000E+00 (i=***, j=001, k=001)\n"
                                     "      Minimun Value = -1.000000E+00 (i=005, j=001, k=001)\n";
        EXPECT_EQ(wf.read("rcvinfo.dat"), expected) << b.name;
    }
}

// With no unknowns the scans have nothing to compare, so their starting values come through: the
// lowest float for a maximum, the largest for a minimum, and position 0.
TEST(KitWriters, EmptyRangesReportTheSingleLimits)
{
    const KitProbe& k = kit_probe("orx");
    WorkFolder wf;
    InFolder in(wf.path());
    const float rnorm = 1.0f, cpu = 0.0f, none = 0.0f;
    const int zero = 0;
    k.resltw_sns(&none, &rnorm, nullptr, &none, &cpu, &zero, nullptr, &zero, &zero);
    // No input writer connected channel 10: it went to its default file.
    const std::vector<std::string> lines = selka_test::lines_of(wf.read("fort.10"));
    // Banner, counters, CPU time, norm, logarithm and three extremes make eight lines; the blank
    // line before the banner in a full file belongs to the input writer. ASSERT guards the
    // indexing below.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], "       Residual Max = -3.402823E+38 (i=000000000)");
    EXPECT_EQ(lines[7], "      Minimun Value =  3.402823E+38 (i=000000000)");
}

TEST(KitWriters, AFileThatCannotBeWrittenIsReportedAndTheProcessGoesOn)
{
    // A folder in the file's place cannot be opened for writing, whoever runs.
    WorkFolder wf;
    // Both names must be blocked beforehand, the second being the one that fixed_clock produces.
    std::filesystem::create_directory(wf.file("rcvinfo.dat"));
    std::filesystem::create_directory(wf.file("ZQ0510141230.dat"));
    const selka_test::Outcome out = selka_test::run_captured(wf.path(), [](FILE* log) {
        // Collects the writers' messages so that they can be copied to the log and compared as one
        // text.
        kit2::LogCapture cap;
        const float v = 1.0f, dop[20] = {};
        const int one = 1, lop[20] = {};
        inptprmw_sst(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &v, &v, &one,
                     &one, &one, &one, &one, &one, &one, &one, &one, &one, nullptr);
        // Without the fixed clock the sparse writer would pick a name from the current time and
        // miss the folder put in its way.
        selka::kit::set_info_clock(fixed_clock);
        inptprmw_sns(nullptr, nullptr, &v, &v, dop, &one, &one, &one, &one, nullptr, nullptr,
                     nullptr, &one, &one, &one, &one, nullptr, lop, "ab", 1);
        std::fputs(cap.text().c_str(), log);
        // Reached only if both failed opens returned to the caller; a writer that ended the
        // process would leave this line out of the log.
        std::fputs("still running\n", log);
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.log, " (inptprmw_sst) E20300; cannot open rcvinfo.dat\n"
                       " (inptprmw_sns) E20300; cannot open ZQ0510141230.dat\n"
                       "still running\n");
    // The writer must not have replaced the folder with a file of its own.
    EXPECT_TRUE(std::filesystem::is_directory(wf.file("rcvinfo.dat")));
}

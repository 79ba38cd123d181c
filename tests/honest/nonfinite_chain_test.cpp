// A value that is not a finite number, read from a file another program
// wrote or computed from huge inputs, stops the run where it is read or
// before it is written: exit 1, one standard-error line naming the file and
// the field, no "nan" in the log and no output of the program left behind.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "chain_fixture.hpp"
#include "struct_bytes.hpp"

using namespace chain_test;
using selka_test::Bytes;

namespace {

struct Row {
    const char* what;
    const char* program;
    std::function<void(WorkFolder&)> setup;
    std::string error;                    // on standard error, after "<program>: Error. "
    std::vector<std::string> not_written;
    const char* log;
};

void circuit_with_nan_constant(WorkFolder& wf)
{
    write_coil(wf, "as");
    ASSERT_EQ(wf.run("circdrv"), 0);
    patch_f64(wf, "t-volt-data2.tmp", branch1_const + 2 * 8, not_a_number);   // the resistance
}

const double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(NonFiniteChain, StopsWhereReadOrBeforeWritten)
{
    const Row rows[] = {
        {"circmat, a NaN branch constant", "circmat", circuit_with_nan_constant,
         "in t-volt-data2.tmp(r:constv). a value is not a finite number.",
         {"t-voltc-matrix.tmp"}, "circmat.log"},
        {"circvec, a NaN branch constant", "circvec", circuit_with_nan_constant,
         "in t-volt-data2.tmp(r:constv). a value is not a finite number.",
         {"t-voltc-vector.tmp"}, "circvecr.log"},
        {"harmsolv, whose circmat stops", "harmsolv",
         [](WorkFolder& wf) {
             circuit_with_nan_constant(wf);
             std::filesystem::remove(wf.file("t-volt-data.txt"));
         },
         "Can't execute circmat.exe.",
         {"as-node-resl.txt", "t-femc-solution.tmp", "t-voltc-solution.tmp"}, "harmsolv.log"},
        {"circmat, omega L overflows", "circmat",
         [](WorkFolder& wf) {
             coil_test::CoilBranch b = coil_branch();
             b.L = 1e300;
             write_coil(wf, "as", b);
             std::string cntl = coil_test::master_cntl(2, 50.0);
             cntl.replace(cntl.rfind("50.000000"), 9, "1e10");
             wf.write("t-cntl-data.txt", cntl);
             ASSERT_EQ(wf.run("circdrv"), 0);
         },
         "in t-voltc-matrix.tmp(w:fmatr,fmati). a value is not a finite number.",
         {"t-voltc-matrix.tmp"}, "circmat.log"},
        {"transolv, a NaN in the step's circuit matrix", "transolv",
         [](WorkFolder& wf) {
             ASSERT_TRUE(prepare_transient_coil(wf));
             wf.write("t-voltr-matrix.tmp", Bytes{}.i32(1).f64(not_a_number).s);
         },
         "in t-voltr-matrix.tmp(r:fmatr). a value is not a finite number.",
         {"at-node-resl.txt", "t-voltr-solution.tmp", "t-voltr-result.txt"}, "transolv.log"},
        {"transolv, a finite circuit source whose fields overflow", "transolv",
         [](WorkFolder& wf) {
             ASSERT_TRUE(prepare_transient_coil(wf));
             coil_test::write_voltr_system(wf, 2.0, -1e308);
         },
         "in at-eresl-struct.tmp(w). a value is not a finite number.",
         {"at-felm-resl.txt", "at-eresl-struct.tmp"}, "transolv.log"},
        {"transolv, an infinite charge of the previous step", "transolv",
         [](WorkFolder& wf) {
             ASSERT_TRUE(prepare_transient_coil(wf));
             wf.write("t-voltp-solution.tmp", Bytes{}.i32(1).f64(0.0).i32(1).f64(inf).s);
         },
         "in t-voltp-solution.tmp(r:chg_vlt). a value is not a finite number.",
         {"at-node-resl.txt", "t-voltr-solution.tmp", "t-voltr-result.txt"}, "transolv.log"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        r.setup(wf);
        EXPECT_EQ(wf.run(r.program), 1);
        // The program's own line comes last (a program it started may say more).
        const std::string err = wf.stderr_text();
        const std::string last = err.substr(err.rfind('\n', err.size() - 2) + 1);
        EXPECT_EQ(last.rfind(std::string(r.program) + ": Error. " + r.error, 0), 0u) << err;
        EXPECT_TRUE(wf.exists(r.log)) << r.log;
        EXPECT_EQ(wf.read(r.log).find("nan"), std::string::npos);
        for (const std::string& f : r.not_written)
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}

// timeloop hands the circuit state of a step to the next: a NaN in the
// step's circuit solution stops it before the state file is written.
TEST(NonFiniteChain, TimeloopStopsOnANanCircuitState)
{
    WorkFolder wf;
    tl_test::Programs p;
    p.script("circmatr", "exit 0\n");
    p.script("circvecr", "exit 0\n");
    p.script("potsolv", "\"$REAL/potsolv\" || exit 1\ncp voltr.bin t-voltr-solution.tmp\n");
    write_heating(wf, 2);
    wf.write("t-volt-data2.tmp", Bytes{}.i32(2).i32(0).i32(1).i32(0).i32(0).s);
    wf.write("voltr.bin", Bytes{}.i32(1).f64(not_a_number).i32(1).f64(0.0).s);
    EXPECT_EQ(p.run(wf), 1);
    EXPECT_EQ(wf.stderr_text(), "timeloop: Error. in t-voltr-solution.tmp(r:fsolr). a value is "
                                "not a finite number. (log timeloop.log)\n");
    EXPECT_FALSE(wf.exists("t-voltp-solution.tmp"));
    EXPECT_FALSE(wf.exists("sc-node-resl-00002.txt"));
}

// A diode table whose last two points share one current would give the
// diode's straight line an infinite slope: refused where the table is read,
// naming the two points, in the circuit text and in circdrv's unknown file.
TEST(NonFiniteChain, DiodeTableOfOneCurrentIsRefusedWhereRead)
{
    coil_test::CoilBranch b = coil_branch();
    b.diode_sign = 1;
    b.eps = 1e-6;
    const std::vector<std::pair<double, double>> rising = {
        {-10.0, -1e-5}, {0.0, 0.0}, {0.6, 0.5}, {0.8, 3.0}, {1.0, 20.0}};
    {
        WorkFolder wf;
        b.table = rising;
        b.table.back().second = 3.0;
        write_coil(wf, "at", b);
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_NE(wf.read("circdrv.log").find("             Table data for diod is illegal.\n"
                                              "             Table no. === 1 \n"
                                              "             Data no. === 5 \n"),
                  std::string::npos);
        EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
    }
    {
        WorkFolder wf;
        b.table = rising;
        write_coil(wf, "at", b);
        coil_test::write_voltr_system(wf, 2.0, 1.0);
        ASSERT_EQ(wf.run("circdrv"), 0);
        // The last current (before the table list's end) becomes the one before it.
        const std::string d2 = wf.read("t-volt-data2.tmp");
        patch_f64(wf, "t-volt-data2.tmp", d2.size() - 4 - 8, 3.0);
        EXPECT_EQ(wf.run("transolv"), 1);
        EXPECT_EQ(wf.stderr_text(), "transolv: Error. in t-volt-data2.tmp(r:v-i for diode). Table "
                                    "data for diod is illegal. Table no. === 1 Data no. === 4 "
                                    "and 5 (log transolv.log)\n");
        EXPECT_FALSE(wf.exists("t-voltr-solution.tmp"));
        EXPECT_FALSE(wf.exists("at-node-resl.txt"));
    }
}

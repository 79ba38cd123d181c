// Harmonic runs with a coupled circuit: a massive (grad-phi) conductor next
// to a source coil carries no net current, and the console program and the
// library build run the circuit programs alike.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;

namespace {

constexpr double h = 0.002;   // element size

// A strip of 10 x 4 squares, like a slot: a go coil (property 2) in the
// two left columns, a return coil (property 3) in the three right ones, a
// conductor (property 1) between them; A = 0 at both ends.
void write_case(const WorkFolder& wf)
{
    Model m = selka_test::strip_model(10, 4, 0.0, 10 * h, 4 * h);
    for (auto& e : m.elems) {
        const int col = (e.noe - 1) % 10;
        e.nop = col < 2 ? 2 : col < 7 ? 1 : 3;
    }
    m.props[0].sigma = 5.0e6;
    selka_test::ModelProp go{2}, back{3};
    go.j0 = 1.0e6;
    back.j0 = -1.0e6;
    m.props.push_back(go);
    m.props.push_back(back);
    for (int row = 0; row <= 4; ++row) {
        m.fixes.push_back({row * 11 + 1, 0.0, 0.0});
        m.fixes.push_back({row * 11 + 11, 0.0, 0.0});
    }
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    wf.write("as-cntl-data.txt", "56 41 0 4 56 20 2\n1 1 0 0 0 0 0\n0 0 50\n1 1\n"
                                 "2000 1e-13 1.0\n0 0\n");
    wf.write("t-dimension-data.txt", "0\n");
    // The master control file the circuit programs read, and the circuit:
    // property 1 is grad-phi group 1, no branches.
    wf.write("t-cntl-data.txt", "2 0\n56 41 0 0 4 3\n56 20 2 1\n0 0 0 0 0 0 0\n"
                                "0 0 0 0 0 0 0\n1 1\n1000 2\n2000 1e-13 1.0 1 1 0.5\n"
                                "0 1e-10\n0 1e-4 1 0.5\n0 0.25 1 0\n50\n");
    wf.write("t-volt-data.txt", "  100\n  1  -1   1\n  0   0   0\n"
                                "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
}

// Sum of Jz times the element area over the conductor, from the table; with
// `magnitude`, the sum of |Jz| times the area.
std::complex<double> conductor_current(const std::string& table, bool magnitude)
{
    std::istringstream in(table);
    std::string line;
    std::complex<double> sum = 0.0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::vector<double> v;
        double x;
        while (f >> x)
            v.push_back(x);
        if (v.size() == 8 && v[1] == 1.0)
        {
            const std::complex<double> j(v[4], v[7]);
            sum += (magnitude ? std::complex<double>(std::abs(j)) : j) * h * h;
        }
    }
    return sum;
}

// The last line of the check section: group, total current (re, im), ...
std::complex<double> total_current(const std::string& table)
{
    const std::size_t at = table.rfind("        ");
    std::istringstream f(table.substr(at));
    double g, re, im;
    f >> g >> re >> im;
    return {re, im};
}

} // namespace

TEST(CoupledRoad, MassiveConductorCarriesNoNetCurrent)
{
    WorkFolder wf;
    write_case(wf);
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
    const std::string log = wf.log("harmsolv.log");
    EXPECT_NE(log.find("    === execute circdrv.exe ===\n"), std::string::npos);
    EXPECT_NE(log.find("    === execute circmat.exe ===\n"), std::string::npos);
    EXPECT_NE(log.find("    === func. t_solve_voltc ===\n"), std::string::npos);

    const std::string table = wf.read("as-felm-resl.txt");
    ASSERT_NE(table.find("=== check print total current for grad-fai condition ==="),
              std::string::npos);
    const double magnitude = conductor_current(table, true).real();
    EXPECT_GT(magnitude, 0.1);
    EXPECT_LT(std::abs(total_current(table)), 1e-8 * magnitude);

    // Without the circuit the same conductor carries a net eddy current.
    WorkFolder plain;
    write_case(plain);
    std::filesystem::remove(plain.file("t-volt-data.txt"));
    ASSERT_EQ(plain.run("harmsolv"), 0);
    const std::string plain_table = plain.read("as-felm-resl.txt");
    EXPECT_EQ(plain_table.find("check print total current"), std::string::npos);
    EXPECT_GT(std::abs(conductor_current(plain_table, false)), 0.1 * magnitude);
}

TEST(CoupledRoad, LibraryBuildRunsTheCircuitEntriesLikeTheConsole)
{
    WorkFolder console;
    write_case(console);
    ASSERT_EQ(console.run("harmsolv"), 0);
    WorkFolder library;
    write_case(library);
    ASSERT_EQ(library.run(SELKA_ENTRY_HOST,
                          {(selka_test::bin_dir() / "libharmsolv-n1.so").string(),
                           "main_harmsolv_n1"}),
              0)
        << library.read("harmsolv.log");
    EXPECT_EQ(library.log("harmsolv.log"), console.log("harmsolv.log"));
    for (const char* name : {"t-volt-data1.tmp", "t-volt-data2.tmp", "t-voltc-matrix.tmp",
                             "t-voltc-solution.tmp", "t-voltc-result.txt", "as-felm-resl.txt",
                             "as-nresl-struct.tmp", "as-felm-struct.org"})
        EXPECT_EQ(library.read(name), console.read(name)) << name;
}

// The solver programs convert their property and fixed-condition texts when
// the control record asks for text conversion (iswtxt 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "work_folder.hpp"

using selka_test::bin_dir;
using selka_test::WorkFolder;

namespace {

// Runs the real solver programs on a small text model and checks the binary property and
// fixed-condition files they make from it. The table of programs holds the input texts and
// expected bytes for each solver; write_inputs lays them in a fresh folder, the program runs
// there, and its log and files are compared. The other tests start from the same inputs and change
// one thing: the library build in place of the program, a text removed, or the switch turned off.
std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string f64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

struct Program {
    const char* name;
    const char* log;
    const char* cntl_file;
    const char* cntl_text;           // iswtxt 1, iswnumb 1
    const char* prefix;              // "as", "at", "sc"
    const char* prop_text;
    const char* fixc_text;
    // One property record followed by an all-zero end record of the same size: 216 + 216 bytes for
    // "as", 120 + 120 for "at", 88 + 88 for "sc".
    std::string prop_bytes;          // expected, by hand
    std::string fixc_bytes;
};

const Program programs[] = {
    {"harmsolv", "harmsolv.log", "as-cntl-data.txt",
     "10 10 0 5 100 10 10\n1 1 0 0 0 0 0\n0 0 50\n1 1\n100 1e-8 1.1\n0 1e-10\n", "as",
     "2 0 0 0 0 0\n4e-7 5e7 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 1 3 0\n0 0 0 0 0 0\n",
     "0 0 0 0 0 0 0\n3 0.5 0 0 1\n0 0 0 0 0\n",
     i32(2) + zeros(20) + f64(4e-7) + zeros(96) + zeros(32) + f64(3) + f64(0) + f64(5e7) +
         zeros(16) + zeros(16) + zeros(216),
     i32(0) + i32(3) + f64(0.5) + f64(0) + i32(0) + f64(1) + i32(0)},
    {"transolv", "transolv.log", "at-cntl-data.txt",
     "10 10 0 5 100 10 10\n1 1 0 0 0 0 0\n0 0.1\n2 0\n100 1e-8 1.1\n0 1e-10\n", "at",
     "2 0 0 0\n4e-7 5e7\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 1 3\n0 0 0 0\n",
     "1 2 0.5 0 0 1\n0 0 0 0 0 0\n3 0.5 0 1\n0 0 0 0\n",
     i32(2) + zeros(12) + f64(4e-7) + zeros(48) + zeros(16) + f64(3) + f64(5e7) + zeros(16) +
         zeros(120),
     i32(1) + i32(2) + f64(0.5) + i32(0) + i32(0) + f64(1) + i32(0) + i32(3) + f64(0.5) +
         i32(0) + f64(1) + i32(0)},
    {"potsolv", "potsolv.log", "sc-cntl-data.txt",
     "10 10 0 5 100 10\n1 1 0 0 0 0\n0 0\n1 1\n100 1e-8 1.0\n0 1e-10\n", "sc",
     "2 0\n1.5 0 0\n0 0 0 0 0\n1 0 2 0 4\n0 0\n", "3 0.5 0 1\n0 0 0 0\n",
     i32(2) + i32(0) + f64(1.5) + zeros(24) + f64(0) + f64(4) + f64(0) + zeros(16) + i32(0) +
         i32(1) + zeros(88),
     i32(3) + f64(0.5) + i32(0) + f64(1) + i32(0)},
};

std::string name_of(const Program& p, const char* what)
{
    return std::string(p.prefix) + what;
}

// The inputs of a text conversion: the control record, the dimension, the
// property and fixed-condition texts, and a model the run solves whole (a
// failed run removes what it converted): a unit square of property 2, with
// the local system 1 the scalar property names.
void write_inputs(const WorkFolder& wf, const Program& p)
{
    wf.write(p.cntl_file, p.cntl_text);
    wf.write("t-dimension-data.txt", "0\n");
    wf.write("t-lcs-data.txt", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n");
    wf.write("t-node-data.txt", "       1 0  0.0000000E+00  0.0000000E+00  0.0000000E+00\n"
                                "       2 0  1.0000000E+00  0.0000000E+00  0.0000000E+00\n"
                                "       3 0  1.0000000E+00  1.0000000E+00  0.0000000E+00\n"
                                "       4 0  0.0000000E+00  1.0000000E+00  0.0000000E+00\n"
                                "0 0 0 0 0\n");
    // The last number, property 2, must match the number that opens each prop_text.
    wf.write("t-felm-data.txt", "1 204 2\n1 2 3 4\n0 0 0\n");
    wf.write(name_of(p, "-prop-data.txt"), p.prop_text);
    wf.write(name_of(p, "-fixc-data.txt"), p.fixc_text);
}

// The block is searched for as one string, so the property text must be read before the fixed
// conditions, with no other log line between them.
std::string conversion_log(const Program& p)
{
    std::string s;
    for (const char* what : {"prop", "fixc"}) {
        std::string func = std::string(p.prefix) + "_rd_" + what + "_data";
        s += "    === func. " + func + " ===\n    === in func. " + func + " ===\n" +
             "        Now, reading " + p.prefix + "-" + what + "-data.txt. \n";
    }
    return s;
}

} // namespace

TEST(PropsConversion, EachSolverConvertsItsTexts)
{
    for (const Program& p : programs) {
        WorkFolder wf;
        write_inputs(wf, p);
        EXPECT_EQ(wf.run((bin_dir() / p.name).string()), 0) << p.name;
        std::string log = wf.log(p.log);
        EXPECT_NE(log.find(conversion_log(p)), std::string::npos) << p.name << "\n" << log;
        EXPECT_EQ(wf.read(name_of(p, "-prop-struct.tmp")), p.prop_bytes) << p.name;
        EXPECT_EQ(wf.read(name_of(p, "-fixc-data.tmp")), p.fixc_bytes) << p.name;
    }
}

TEST(PropsConversion, HarmonicLibraryBuildConverts)
{
    // This must stay the harmsolv row: the library, its entry and the file compared below are
    // named outright.
    const Program& p = programs[0];
    WorkFolder wf;
    write_inputs(wf, p);
    EXPECT_EQ(wf.run(SELKA_ENTRY_HOST,
                     {(bin_dir() / "libharmsolv-n1.so").string(), "main_harmsolv_n1", "1"}),
              0);
    // The host's exit status alone does not show what the entry returned, so its printed value is
    // checked as well.
    EXPECT_NE(wf.stdout_text().find("entry returned 0"), std::string::npos) << wf.stdout_text();
    EXPECT_NE(wf.log(p.log).find(conversion_log(p)), std::string::npos);
    EXPECT_EQ(wf.read("as-prop-struct.tmp"), p.prop_bytes);
}

TEST(PropsConversion, MissingTextStopsTheRun)
{
    for (const Program& p : programs) {
        for (const char* what : {"-prop-data.txt", "-fixc-data.txt"}) {
            WorkFolder wf;
            write_inputs(wf, p);
            std::string missing = name_of(p, what);
            std::filesystem::remove(wf.file(missing));
            EXPECT_EQ(wf.run((bin_dir() / p.name).string()), 1) << missing;
            std::string log = wf.log(p.log);
            std::string want = "  Error. Can't open " + missing + ".\n";
            // A log shorter than the wanted line would wrap the unsigned difference below and make
            // substr throw.
            ASSERT_GE(log.size(), want.size()) << missing;
            EXPECT_EQ(log.substr(log.size() - want.size()), want) << missing << "\n" << log;
        }
    }
}

TEST(PropsConversion, NoConversionWithoutTheSwitch)
{
    for (const Program& p : programs) {
        WorkFolder wf;
        write_inputs(wf, p);
        std::string cntl = p.cntl_text;
        cntl[cntl.find('\n') + 1] = '0';   // iswtxt 0
        wf.write(p.cntl_file, cntl);
        wf.run((bin_dir() / p.name).string());
        // Absent files alone would prove little, since a failed run removes what it converted; the
        // log shows that no conversion began. The exit status is not checked.
        EXPECT_EQ(wf.log(p.log).find("_rd_prop_data"), std::string::npos) << p.name;
        EXPECT_FALSE(wf.exists(name_of(p, "-prop-struct.tmp"))) << p.name;
        EXPECT_FALSE(wf.exists(name_of(p, "-fixc-data.tmp"))) << p.name;
    }
}

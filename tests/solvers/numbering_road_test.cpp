// The numbering, matrix index and element records as the solver programs run
// them, from the text inputs of a small model to the struct files.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <string>

#include "fem2d_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using fem2d_test::Bytes;
using fem2d_test::Kind;
using selka_test::bin_dir;
using selka_test::WorkFolder;

namespace {

// Each row describes one solver program and drives the tests: write_inputs builds its text inputs,
// the program runs in a fresh work folder, and its exit code, log and struct files are checked.
// The expected bytes and log lines are built here by hand from the same small square, so a change
// to square() also needs changes in node_bytes, index_bytes, felm_bytes and numbering_lines.
struct Program {
    Kind kind;
    const char* program;
    const char* library;   // "" for none
    const char* entry;
    const char* log;
    const char* cntl_file;
    // Ends with its own newline, because write_inputs appends the switch line straight after it.
    const char* cntl_head;   // line 1
    const char* cntl_tail;   // after the switch line
    int switches;
};

// Initialisers go by position in Program. The scalar row has one switch fewer and no library, so
// the library test skips it.
const Program programs[] = {
    {Kind::harmonic, "harmsolv", "libharmsolv-n1.so", "main_harmsolv_n1", "harmsolv.log",
     "as-cntl-data.txt", "10 10 0 5 10 10 10\n", "0 0 50\n1 1\n100 1e-8 1.1\n0 1e-10\n", 7},
    {Kind::transient, "transolv", "libtransolv-n1.so", "main_transolv_n1", "transolv.log",
     "at-cntl-data.txt", "10 10 0 5 10 10 10\n", "0 0.1\n2 0\n100 1e-8 1.1\n0 1e-10\n", 7},
    {Kind::scalar, "potsolv", "", "", "potsolv.log", "sc-cntl-data.txt", "10 10 0 5 10 10\n",
     "0 0\n1 1\n100 1e-8 1.0\n0 1e-10\n", 6},
};

// The unit square as two triangles, node 1 fixed; mu = 0.5 keeps the
// reluctivity exact, the scalar material has the coefficient 2, Q 3, c 4.
selka_test::Model square()
{
    selka_test::Model m;
    // Corners run counterclockwise, and both triangles share the diagonal from node 1 to node 3.
    // Nodes 2 and 4 share no element.
    m.nodes = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}};
    m.elems = {{1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 3, 4}}};
    selka_test::ModelProp p{1};
    p.mu = 0.5;
    p.tcoef = 2.0;
    p.q = 3.0;
    p.cap = 4.0;
    m.props = {p};
    m.fixes = {{1, 0.0, 0.0}};
    return m;
}

void write_inputs(const WorkFolder& wf, const Program& p, int iswtxt, int iswnumb)
{
    std::string sw = std::to_string(iswtxt) + " " + std::to_string(iswnumb);
    // Starts at 2 because two switches are already in the string; with 7 switches and arguments 1,
    // 1 the line is "1 1 0 0 0 0 0".
    for (int k = 2; k < p.switches; ++k)
        sw += " 0";
    wf.write(p.cntl_file, p.cntl_head + sw + "\n" + p.cntl_tail);
    wf.write("t-dimension-data.txt", "0\n");
    selka_test::write_mesh(wf, square());
    selka_test::write_props_and_fixc(wf, square(), fem2d_test::prefix(p.kind));
}

std::string node_bytes(Kind kind)
{
    Bytes b;
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The fixed node 1 gets -1 in place of an unknown number; nodes 2, 3 and 4 get 1, 2 and 3.
    for (int k = 0; k < 4; ++k)
        fem2d_test::node_record(b, kind, k + 1, xy[k][0], xy[k][1], k == 0 ? -1 : k, 0.0, 0.0,
                                1.0);
    fem2d_test::node_end(b, kind);
    return b.s;
}

// Unknowns 1, 2, 3 on nodes 2, 3, 4: rows (0, 1), (1, 2), (2).
std::string index_bytes()
{
    Bytes b;
    // After the leading 3, each row is its length and then its columns from the diagonal on: 2 (0
    // 1), 2 (1 2), 1 (2). Column 2 is missing from row 0 because nodes 2 and 4 share no element. A
    // final 3 closes the file.
    for (int w : {3, 2, 0, 1, 2, 1, 2, 1, 2, 3})
        b.i32(w);
    return b.s;
}

std::string felm_bytes(Kind kind)
{
    Bytes b;
    const int nodes[2][3] = {{1, 2, 3}, {1, 3, 4}};
    for (int e = 0; e < 2; ++e) {
        b.i32(e + 1).i32(203).i32(1);
        // The record has 20 node slots; a triangle fills three and the rest must be zero.
        for (int k = 0; k < 20; ++k)
            b.i32(k < 3 ? nodes[e][k] : 0);
        // Pads the 23 integers, 92 bytes, to 96 so that the doubles start on an 8-byte boundary.
        b.zeros(4);
        if (kind == Kind::harmonic) {
            // The 3 by 3 material matrix in row order, each value followed by a zero imaginary
            // part. The diagonal 2.0 is 1 / mu for mu = 0.5.
            for (double v : {2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 795774.7290339301})
                b.f64(v).f64(0.0);
            b.zeros(3 * 48 + 16 + 8);   // nu M, H0, J0, sigma, third value, flags
        } else if (kind == Kind::transient) {
            for (double v : {2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 1.0 / 1.25663704e-6})
                b.f64(v);
            b.zeros(3 * 24 + 8 + 8);    // nu M, H0, J0, sigma, flag, padding
        } else {
            for (double v : {2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0})
                b.f64(v);
            b.zeros(2 * 24).f64(3.0).f64(4.0);
        }
    }
    // One all-zero record ends the file, as long as an element record: 96 + 144 + 168 = 408 bytes
    // for harmonic, 96 + 72 + 88 = 256 for transient, 96 + 72 + 64 = 232 for scalar.
    b.zeros(kind == Kind::harmonic ? 408 : kind == Kind::transient ? 256 : 232);
    return b.s;
}

std::string step(const std::string& name)
{
    return "    === func. " + name + " ===\n    === in func. " + name + " ===\n";
}

std::string numbering_lines(Kind kind)
{
    const std::string p = kind == Kind::harmonic ? "eas" : kind == Kind::transient ? "eat" : "esc";
    std::string s;
    if (kind != Kind::scalar)
        s += step(p + "_check_node_data");
    // The blank after the 3 is part of the expected log text.
    return s + step(p + "_set_node_struct") + "      ndim(total no. of unknown) = 3 \n" +
           step(p + "_set_matrix_index") + step("t_set_felm_cntr");
}

std::string felm_lines(Kind kind)
{
    const std::string p = kind == Kind::harmonic ? "eas" : kind == Kind::transient ? "eat" : "esc";
    return step(p + "_set_felm_struct");
}

// Compares whole files byte for byte, so padding and even the sign of a zero count. The index file
// has the same name for every kind.
void expect_files(const WorkFolder& wf, Kind kind, const std::string& what)
{
    EXPECT_EQ(wf.read(fem2d_test::name(kind, "node-struct.tmp")), node_bytes(kind)) << what;
    EXPECT_EQ(wf.read("t-matrix-index.tmp"), index_bytes()) << what;
    EXPECT_EQ(wf.read(fem2d_test::name(kind, "felm-struct.tmp")), felm_bytes(kind)) << what;
}

} // namespace

TEST(NumberingRoad, SolversNumberAndBuildTheElementRecords)
{
    for (const Program& p : programs) {
        WorkFolder wf;
        write_inputs(wf, p, 1, 1);
        ASSERT_EQ(wf.run(p.program), 0) << p.program << "\n" << wf.log(p.log);
        const std::string log = wf.log(p.log);
        // The two parts are searched as one string, so the element step must follow the numbering
        // with no other log line between.
        const std::size_t at = log.find(numbering_lines(p.kind) + felm_lines(p.kind));
        EXPECT_NE(at, std::string::npos) << p.program << "\n" << log;
        expect_files(wf, p.kind, p.program);

        // iswnumb 0: the numbering of the earlier run stays, the element
        // records are made again.
        // The index of the first run stays as it is.
        const std::string earlier_index = wf.read("t-matrix-index.tmp");
        // Without this, two empty reads would compare equal below and prove nothing.
        ASSERT_FALSE(earlier_index.empty());
        // Emptied so that the final comparison can pass only if the second run writes the records
        // again.
        wf.write(fem2d_test::name(p.kind, "felm-struct.tmp"), "");
        write_inputs(wf, p, 0, 0);
        ASSERT_EQ(wf.run(p.program), 0) << p.program << "\n" << wf.log(p.log);
        // Holds only if the log contains the second run alone.
        EXPECT_EQ(wf.log(p.log).find("set_node_struct"), std::string::npos) << p.program;
        EXPECT_NE(wf.log(p.log).find(felm_lines(p.kind)), std::string::npos) << p.program;
        EXPECT_EQ(wf.read("t-matrix-index.tmp"), earlier_index) << p.program;
        EXPECT_EQ(wf.read(fem2d_test::name(p.kind, "felm-struct.tmp")), felm_bytes(p.kind));
    }
}

TEST(NumberingRoad, LibraryBuildsWriteTheSameFiles)
{
    for (const Program& p : programs) {
        if (std::string(p.library).empty())
            continue;
        WorkFolder wf;
        write_inputs(wf, p, 1, 1);
        // The host program gets the library path, the entry name and "1"; the results must equal
        // those of the standalone program.
        ASSERT_EQ(wf.run(SELKA_ENTRY_HOST, {(bin_dir() / p.library).string(), p.entry, "1"}), 0)
            << p.entry << "\n" << wf.log(p.log);
        EXPECT_NE(wf.log(p.log).find(numbering_lines(p.kind) + felm_lines(p.kind)),
                  std::string::npos)
            << p.entry;
        expect_files(wf, p.kind, p.entry);
    }
}

TEST(NumberingRoad, BoundaryFileIsOpenedOnlyWhenSwitchedOn)
{
    // iswbelm is the last switch of the line; no boundary file in the folder.
    for (const Program& p : programs) {
        WorkFolder wf;
        write_inputs(wf, p, 1, 1);
        std::string cntl = wf.read(p.cntl_file);
        const std::size_t eol = cntl.find('\n', cntl.find('\n') + 1);
        cntl[eol - 1] = '1';
        wf.write(p.cntl_file, cntl);
        EXPECT_EQ(wf.run(p.program), 1) << p.program;
        const std::string first = p.kind == Kind::scalar ? "esc_set_node_struct"
                                  : p.kind == Kind::harmonic ? "eas_check_node_data"
                                                             : "eat_check_node_data";
        // The log must stop here: the entry line of the first function, then the open error, with
        // no "in func." line between.
        const std::string tail =
            "    === func. " + first + " ===\n" +
            selka_test::cant_open_log(fem2d_test::name(p.kind, "belm-struct.tmp"));
        const std::string log = wf.log(p.log);
        // The min keeps the start position from wrapping below zero when the log is shorter than
        // the expected tail.
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), tail.size())), tail) << p.program;
    }
}

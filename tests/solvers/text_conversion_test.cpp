// The mesh steps of the solver roads: with iswtxt 1 each solver converts the
// local systems, nodes and elements into their struct files; with iswnumb 1
// it writes the element centres.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "../common/model_fixture.hpp"
#include "work_folder.hpp"

using model_test::Bytes;
using selka_test::bin_dir;
using selka_test::WorkFolder;

namespace {

struct Solver {
    const char* program;
    const char* library;   // "" for none
    const char* entry;
    const char* log;
    const char* cntl_file;
    const char* cntl_head;   // line 1
    const char* cntl_tail;   // the lines after the switch line
    int switches;            // values on the switch line
    const char* prop_file;   // the analysis' own text inputs, end lines only
    const char* prop_text;
    const char* fixc_file;
    const char* fixc_text;
};

const Solver solvers[] = {
    {"harmsolv", "libharmsolv-n1.so", "main_harmsolv_n1", "harmsolv.log", "as-cntl-data.txt",
     "10 10 0 5 100 10 10\n", "0 0 50\n1 1\n100 1e-8 1.1\n0 1e-10\n", 7, "as-prop-data.txt",
     "1 0 0 0 0 0\n1.25663704e-6 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
     "0 0 0 0 0 0\n", "as-fixc-data.txt",
     "0 0 0 0 0 0 0\n1 0 0 0 1\n2 0 0 0 1\n3 0 0 0 1\n0 0 0 0 0\n"},
    {"transolv", "libtransolv-n1.so", "main_transolv_n1", "transolv.log", "at-cntl-data.txt",
     "10 10 0 5 100 10 10\n", "0 0.1\n2 0\n100 1e-8 1.1\n0 1e-10\n", 7, "at-prop-data.txt",
     "1 0 0 0\n1.25663704e-6 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n", "at-fixc-data.txt",
     "0 0 0 0 0 0\n1 0 0 1\n2 0 0 1\n3 0 0 1\n0 0 0 0\n"},
    {"potsolv", "", "", "potsolv.log", "sc-cntl-data.txt", "10 10 0 5 100 10\n",
     "0 0\n1 1\n100 1e-8 1.0\n0 1e-10\n", 6, "sc-prop-data.txt",
     "1 0\n1 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0\n", "sc-fixc-data.txt",
     "1 0 0 1\n2 0 0 1\n3 0 0 1\n0 0 0 0\n"},
};

// System 1 cylindrical about the global x axis; system 2 cartesian with its
// origin (100, 200, 0) given in millimetres.
const std::string lcs_text = "1 1 0\n0 0 0\n1 0 0\n0 1 0\n"
                             "2 0 2\n100 200 0\n100 200 1\n101 200 0\n"
                             "0 0 0\n";
// modelprep's layouts, and two nodes in the local systems.
const std::string node_text = "       1 0  0.0000000E+00  0.0000000E+00  0.0000000E+00\n"
                              "       2 0  3.0000000E+00  0.0000000E+00  0.0000000E+00\n"
                              "       3 0  0.0000000E+00  1.5000000E+00  0.0000000E+00\n"
                              "4 2 1 1 0\n"
                              "5 1 2 0 5\n"
                              "0 0 0 0 0\n";
const std::string felm_text = "       1 203     1\n       1       2       3\n"
                              "       2 204     1\n       1       2       4       3\n"
                              "0 0 0\n";

std::string crlf(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

void write_inputs(const WorkFolder& wf, const Solver& s, int iswtxt, int iswnumb,
                  bool windows = false)
{
    std::string sw = std::to_string(iswtxt) + " " + std::to_string(iswnumb);
    for (int k = 2; k < s.switches; ++k)
        sw += " 0";
    auto put = [&](const std::string& name, const std::string& text) {
        wf.write(name, windows ? crlf(text) : text);
    };
    put(s.cntl_file, s.cntl_head + sw + "\n" + s.cntl_tail);
    put("t-dimension-data.txt", "0\n");
    put("t-lcs-data.txt", lcs_text);
    put("t-node-data.txt", node_text);
    put("t-felm-data.txt", felm_text);
    put(s.prop_file, s.prop_text);
    put(s.fixc_file, s.fixc_text);
}

std::string lcs_bytes()
{
    Bytes b;
    // u = (0, 1, 0), v = (0, 0, 1), w = (1, 0, 0) as the matrix columns.
    b.i32(1).i32(1).f64(0).f64(0).f64(0);
    for (double a : {0, 0, 1, 1, 0, 0, 0, 1, 0})
        b.f64(a);
    b.i32(2).i32(0).f64(0.001 * 100).f64(0.001 * 200).f64(0.001 * 0);
    for (double a : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        b.f64(a);
    return b.zeros(104).s;
}

struct Node {
    int nog;
    double x, y, z;
};

// Node 4: system 2's origin plus (1, 1, 0), outside the diagonal from node
// 2 to node 3, so that element 2 is convex; node 5: radius 2, angle 0,
// axial 5 about the x axis gives 5 along x and 2 along y.
const Node nodes[] = {{1, 0, 0, 0}, {2, 3, 0, 0}, {3, 0, 1.5, 0},
                      {4, 0.001 * 100 + 1.0, 0.001 * 200 + 1.0, 0}, {5, 5, 2, 0}};

std::string nodes_bytes()
{
    Bytes b;
    for (const Node& n : nodes)
        b.i32(n.nog).i32(0).f64(n.x).f64(n.y).f64(n.z);
    return b.zeros(32).s;
}

std::string felms_bytes()
{
    Bytes b;
    b.i32(1).i32(203).i32(1).i32(1).i32(2).i32(3).zeros(4 * 17);
    b.i32(2).i32(204).i32(1).i32(1).i32(2).i32(4).i32(3).zeros(4 * 16);
    return b.zeros(92).s;
}

// Centre: the weighted sum of the node positions from 0.0 in node order.
Bytes& centre(Bytes& b, int noe, const std::vector<double>& w, const std::vector<int>& nog)
{
    double x = 0.0, y = 0.0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        x += w[i] * nodes[nog[i] - 1].x;
        y += w[i] * nodes[nog[i] - 1].y;
    }
    return b.i32(noe).f64(x).f64(y).f64(0.0);
}

std::string cntr_bytes()
{
    const double third = 1.0 / 3.0;
    Bytes b;
    centre(b, 1, {third, third, 1.0 - third - third}, {1, 2, 3});
    centre(b, 2, {0.25, 0.25, 0.25, 0.25}, {1, 2, 4, 3});
    return b.i32(0).s;
}

std::string step(const char* name)
{
    return std::string("    === func. ") + name + " ===\n    === in func. " + name + " ===\n";
}

const std::string conversion_lines =
    step("t_rd_lcs_data") + "        Now, reading t-lcs-data.txt. \n" + step("t_rd_node_data") +
    "        Now, reading t-node-data.txt. \n" + step("t_rd_felm_data") +
    "        Now, reading t-felm-data.txt. \n";
const std::string centre_lines = step("t_set_felm_cntr");
const std::string end_lines = "    ### program END   <time>\n    === The end. ===\n";

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void expect_struct_files(const WorkFolder& wf, const std::string& what)
{
    EXPECT_EQ(wf.read("t-lcs-struct.tmp"), lcs_bytes()) << what;
    EXPECT_EQ(wf.read("t-nodes-struct.tmp"), nodes_bytes()) << what;
    EXPECT_EQ(wf.read("t-felms-struct.tmp"), felms_bytes()) << what;
    EXPECT_EQ(wf.read("t-felm-cntr.tmp"), cntr_bytes()) << what;
}

// The analysis' own struct files as a run without text conversion finds
// them: no fixed conditions, property 1 (vacuum, or the coefficient 1), and
// no local systems.
void write_analysis_structs(const WorkFolder& wf, const Solver& s)
{
    const std::string kind(s.cntl_file, 2);
    Bytes prop;
    if (kind == "as")
        prop.i32(1).zeros(20).f64(1.25663704e-6).zeros(184).zeros(216);
    else if (kind == "at")
        prop.i32(1).zeros(12).f64(1.25663704e-6).zeros(96).zeros(120);
    else
        prop.i32(1).zeros(4).f64(1.0).zeros(72).zeros(88);
    wf.write(kind + "-prop-struct.tmp", prop.s);
    wf.write(kind + "-fixc-data.tmp", std::string(kind == "sc" ? 4 : 8, '\0'));
    wf.write("t-lcs-struct.tmp", std::string(104, '\0'));
}

// Element 1 of `type` on nodes 1, 2, ... with the last one replaced by
// `last`, then the end record.
std::string felm(int type, int last)
{
    int n = type % 100;
    Bytes b;
    b.i32(1).i32(type).i32(1);
    for (int k = 1; k < n; ++k)
        b.i32(k);
    return b.i32(last).zeros(4 * (20 - n)).zeros(92).s;
}

// A numbering run on the given element list; expects the run to fail and
// returns its log.
std::string centres_from(const Solver& s, const std::string& felms)
{
    WorkFolder wf;
    write_inputs(wf, s, 0, 1);
    wf.write("t-nodes-struct.tmp", nodes_bytes());
    wf.write("t-felms-struct.tmp", felms);
    write_analysis_structs(wf, s);
    EXPECT_EQ(wf.run(s.program), 1) << s.program;
    return wf.log(s.log);
}

} // namespace

TEST(TextConversion, EachSolverConvertsTheModel)
{
    for (const Solver& s : solvers) {
        WorkFolder wf;
        write_inputs(wf, s, 1, 1);
        EXPECT_EQ(wf.run(s.program), 0) << s.program;
        std::string log = wf.log(s.log);
        std::size_t at = log.find(conversion_lines);
        EXPECT_NE(at, std::string::npos) << s.program << "\n" << log;
        EXPECT_NE(log.find(centre_lines, at), std::string::npos) << s.program << "\n" << log;
        EXPECT_TRUE(ends_with(log, end_lines)) << s.program << "\n" << log;
        expect_struct_files(wf, s.program);
    }
}

TEST(TextConversion, CrLfInputsGiveTheSameStructFiles)
{
    for (const Solver& s : solvers) {
        WorkFolder wf;
        write_inputs(wf, s, 1, 1, true);
        EXPECT_EQ(wf.run(s.program), 0) << s.program << "\n" << wf.log(s.log);
        expect_struct_files(wf, std::string(s.program) + " CR LF");
    }
}

TEST(TextConversion, LibraryBuildsConvertLikeTheConsoleBuilds)
{
    for (const Solver& s : solvers) {
        if (std::string(s.library).empty())
            continue;
        WorkFolder wf;
        write_inputs(wf, s, 1, 1);
        EXPECT_EQ(wf.run(SELKA_ENTRY_HOST, {(bin_dir() / s.library).string(), s.entry, "1"}), 0)
            << s.entry;
        EXPECT_NE(wf.log(s.log).find(conversion_lines), std::string::npos) << s.entry;
        expect_struct_files(wf, s.entry);
    }
}

TEST(TextConversion, SwitchesChooseTheSteps)
{
    for (const Solver& s : solvers) {
        // iswtxt 1, iswnumb 0: no centres; the element records use those an
        // earlier run left.
        WorkFolder a;
        write_inputs(a, s, 1, 0);
        const std::string earlier_centres =
            Bytes().i32(1).zeros(24).i32(2).zeros(24).i32(0).s;
        a.write("t-felm-cntr.tmp", earlier_centres);
        // Without the node records of an earlier numbering the run stops at
        // the assembly.
        EXPECT_EQ(a.run(s.program), 1) << s.program << "\n" << a.log(s.log);
        const std::string kind(s.cntl_file, 2);
        EXPECT_NE(a.log(s.log).find("  Error. Can't open " + kind + "-node-struct.tmp.\n"),
                  std::string::npos) << s.program;
        EXPECT_NE(a.log(s.log).find(conversion_lines), std::string::npos) << s.program;
        EXPECT_EQ(a.log(s.log).find("t_set_felm_cntr"), std::string::npos) << s.program;
        EXPECT_EQ(a.read("t-felm-cntr.tmp"), earlier_centres) << s.program;

        // iswtxt 0, iswnumb 1: the centres from the struct files in the folder.
        WorkFolder b;
        write_inputs(b, s, 0, 1);
        b.write("t-nodes-struct.tmp", nodes_bytes());
        b.write("t-felms-struct.tmp", felms_bytes());
        write_analysis_structs(b, s);
        EXPECT_EQ(b.run(s.program), 0) << s.program << "\n" << b.log(s.log);
        std::string log = b.log(s.log);
        EXPECT_EQ(log.find("t_rd_lcs_data"), std::string::npos) << s.program;
        EXPECT_NE(log.find(centre_lines), std::string::npos) << s.program;
        EXPECT_EQ(b.read("t-felm-cntr.tmp"), cntr_bytes()) << s.program;
        EXPECT_EQ(b.read("t-lcs-struct.tmp"), std::string(104, '\0')) << s.program;
    }
}

TEST(TextConversion, MissingInputsAndModelErrorsEndTheRun)
{
    for (const Solver& s : solvers) {
        WorkFolder wf;
        write_inputs(wf, s, 1, 1);
        std::filesystem::remove(wf.file("t-node-data.txt"));
        EXPECT_EQ(wf.run(s.program), 1) << s.program;
        EXPECT_TRUE(ends_with(wf.log(s.log),
                              "    === func. t_rd_node_data ===\n"
                              + selka_test::cant_open_log("t-node-data.txt")))
            << s.program;

        // The solver builds have no pyramid, not even in an element list that
        // a driver build wrote: the numbering, which runs before the centres,
        // stops at it, as at a node beyond the limit.
        EXPECT_TRUE(ends_with(centres_from(s, felm(305, 5)),
                              "      Error. finite element type no. is illegal.\n"
                              "             noe = 1 .\n"))
            << s.program;
        EXPECT_TRUE(ends_with(centres_from(s, felm(203, 11)),
                              "      Error. fem-connection node no. over the limit.\n"
                              "             element no. = 1 j = 3 .\n"))
            << s.program;
    }
}

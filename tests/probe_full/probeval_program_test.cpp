// probeval end to end: control lines and the output form, the log's counts
// and memory plan, runs that must end, and refused inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "probe_full_fixture.hpp"
#include "pv_run.hpp"
#include "work_folder.hpp"

using namespace probe_full;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

const std::vector<std::string> args = {"ctl.txt", "out.csv", "post.pst", "probeval.log"};

// bx, by, pj bilinear in x and y (metres).
double fbx(double x, double y) { return 0.5 + 10 * x - 4 * y + 300 * x * y; }
double fby(double x, double y) { return -0.25 + 20 * y + 100 * x * y; }
double fpj(double x, double y) { return 3 + 50 * x + 70 * y; }

void bilinear(PostElem& e)
{
    e.bx = fbx(e.x, e.y);
    e.by = fby(e.x, e.y);
    e.pj = fpj(e.x, e.y);
}

std::string fmt(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11.4E", v);
    return buf;
}

// The output line of a point with the exact field.
std::string exact_line(double x, double y)
{
    const double bx = fbx(x, y), by = fby(x, y);
    return fmt(x * 1000) + "," + fmt(y * 1000) + "," + fmt(0.0) + "," + fmt(bx) + "," + fmt(by) +
           "," + fmt(std::sqrt(bx * bx + by * by)) + "," + fmt(fpj(x, y));
}

std::string count_block(long long n)
{
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "1\n\n\n"
                  " === number of magnetic field data ...maxb   =%10lld\n"
                  " === number of magnetic field point...ndatab =%10lld\n"
                  " === number of electric field data ...maxe   =%10lld\n"
                  " === number of electric field point...ndatae =%10lld\n",
                  n, n, n, n);
    return buf;
}

std::string memory_block(int mswt, long long last)
{
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "\n\n\n\n"
                  " === memory switch............mswt   =%10d\n"
                  " === memory required(words)...last   =%10lld\n"
                  " === memory assigned(words)...maxlen =%10d\n",
                  mswt, last, 5000000);
    return buf;
}

int run_in_process(WorkFolder& w, long long maxlen)
{
    std::vector<std::string> a = {"probeval"};
    for (const std::string& s : args)
        a.push_back(w.file(s).string());
    std::vector<char*> argv;
    for (std::string& s : a)
        argv.push_back(s.data());
    // A run that fails ends its process: the run has one of its own.
    return selka_test::run_captured(w.path(), [&](FILE*) {
               if (probeval_run(static_cast<int>(argv.size()), argv.data(), maxlen) != 0)
                   std::exit(1);
           }).status;
}

} // namespace

TEST(Probeval, ControlLinesOutputFormAndLog)
{
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(6, 6, 0.01, bilinear)));
    // Point 1 with a comma and blanks, point 3 with a tab and a field after
    // the fourth; a first field of 0 ends the list.
    w.write("ctl.txt", "1, 0.01, 0.02\n2 0.0123 0.0271\n3\t0.03 0.03 0.0 99\n"
                       "0 0.01 0.01\n5 0.02 0.02\n");
    w.write("out.csv", "old line\nold line\nold line\nold line\n");
    ASSERT_EQ(w.run("probeval", args), 0) << w.read("probeval.log");
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].substr(0, 36), " 1.0000E+01, 2.0000E+01, 0.0000E+00,");
    EXPECT_EQ(out[0], exact_line(0.01, 0.02));
    EXPECT_EQ(out[1], exact_line(0.0123, 0.0271));
    EXPECT_EQ(out[2], exact_line(0.03, 0.03));

    EXPECT_EQ(w.read("probeval.log"),
              "\n===      probeval Version 1.0    === \n===================================== \n\n"
              "start read unit12 in rdpos1\n" +
                  count_block(36) + memory_block(0, 1 + 30 * 36) +
                  "start read unit12 in rdpost\n");

    // An end line without a line end still counts.
    w.write("ctl.txt", "1 0.01 0.02\n0");
    ASSERT_EQ(w.run("probeval", args), 0);
    EXPECT_EQ(lines_of(w.read("out.csv")), std::vector<std::string>{exact_line(0.01, 0.02)});
}

TEST(Probeval, MemoryPlanOfOneThousandElements)
{
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(40, 25, 0.001, bilinear)));
    w.write("ctl.txt", "1 0.0123 0.0071\n0\n");
    ASSERT_EQ(w.run("probeval", args), 0) << w.read("probeval.log");
    const std::string log = w.read("probeval.log");
    EXPECT_NE(log.find(count_block(1000) + memory_block(0, 30001) + "start read unit12 in rdpost\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(lines_of(w.read("out.csv")), std::vector<std::string>{exact_line(0.0123, 0.0071)});
}

TEST(Probeval, TwoHundredThousandElementsRebuildTheSameRecords)
{
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(500, 400, 0.001, bilinear)));
    // Inside, on a centre, beside the grid's left edge (left of the first
    // centres, in the first cells).
    w.write("ctl.txt", "1 0.2123 0.1071\n2 0.0105 0.3995\n3 0.4444 0.0317\n4 0.0003 0.2001\n0\n");
    ASSERT_EQ(w.run("probeval", args), 0) << w.read("probeval.log");
    const std::string log = w.read("probeval.log");
    EXPECT_NE(log.find(count_block(200000) + memory_block(0, 6000001) + memory_block(1, 4200001) +
                       "start read unit12 in rdpost\n"),
              std::string::npos)
        << log;
    const std::string switched = w.read("out.csv");
    const std::vector<std::string> out = lines_of(switched);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], exact_line(0.2123, 0.1071));
    EXPECT_EQ(out[1], exact_line(0.0105, 0.3995));
    EXPECT_EQ(out[2], exact_line(0.4444, 0.0317));

    // Room for the stored records: one memory block, the same bytes.
    ASSERT_EQ(run_in_process(w, 10000000), 0);
    EXPECT_EQ(w.read("probeval.log").find("mswt   =         1"), std::string::npos);
    EXPECT_EQ(w.read("out.csv"), switched);
}

TEST(Probeval, SmallSetsZeroSizeAndPointsOnCentresEnd)
{
    struct Case {
        const char* name;
        int nx, ny;
        double vol;   // 0: h = 0
        double x, y;
    };
    const Case cases[] = {
        {"15 records", 5, 3, 1e-4, 0.0213, 0.0117},
        {"a point on a centre", 6, 6, 1e-4, 0.025, 0.035},
        {"zero volumes", 6, 6, 0.0, 0.0213, 0.0117},
        {"a point on a centre of 15", 5, 3, 1e-4, 0.025, 0.015},
    };
    for (const Case& c : cases) {
        WorkFolder w;
        std::vector<PostElem> elems = grid_centres(c.nx, c.ny, 0.01, bilinear);
        for (PostElem& e : elems)
            e.vol = c.vol;
        w.write("post.pst", post_text(elems));
        w.write("ctl.txt", "1 " + num(c.x) + " " + num(c.y) + "\n0\n");
        std::vector<std::string> a = {"20", (selka_test::bin_dir() / "probeval").string()};
        a.insert(a.end(), args.begin(), args.end());
        ASSERT_EQ(w.run("/usr/bin/timeout", a), 0) << c.name;
        EXPECT_EQ(lines_of(w.read("out.csv")), std::vector<std::string>{exact_line(c.x, c.y)})
            << c.name;
    }
}

TEST(Probeval, RefusedInputs)
{
    struct Case {
        const char* name;
        const char* post;    // nullptr: missing
        const char* ctl;     // nullptr: missing
        std::string line;    // the log's last lines, before the form when given
        const char* where;   // named on standard error, when given
        // A refused field in the one form: the log's last line after
        // `line`, and the error on standard error.
        std::string form = "";
    };
    const char* const grid = "TITL\n-1\nEVAL\n1\n1,2,3,4,0.01,0.02,0,1e-6,9\n-1\n";
    const std::string cut82 = "1 0.01" + std::string(70, ' ') + "0.0512\n0\n";
    const std::string cut83 = "1 0.01" + std::string(71, ' ') + "0.0512\r\n0\r\n";
    const Case cases[] = {
        {"missing control file", "TITL\n-1\nEVAL\n-1\n", nullptr,
         "** error,can't open input file : ctl.txt\n", nullptr},
        {"missing post file", nullptr, "1 0 0\n0\n", "** error,can't open input file : post.pst\n",
         nullptr},
        // The rest would be read from the next line.
        {"element values cut short", "TITL\n-1\nEVAL\n1\n1,2,3,4,5,6\n", "1 0 0\n0\n",
         "      Error. 6 of 9 values on the line of element 1 in post file : post.pst, line 5\n",
         nullptr},
        {"a node value line empty", "TITL\n1\n\n2\n0.5\n-1\nEVAL\n-1\n", "1 0 0\n0\n",
         "      Error. 0 of 1 values on the line of node 1 in post file : post.pst, line 3\n",
         nullptr},
        {"an id that is not a number", "TITL\n1\n0.5\nx\n", "1 0 0\n0\n",
         "post.pst, line 4: \"x\" is not an integer\n", nullptr,
         "node id \"x\" is no integer at post.pst, line 4"},
        // Without its blocks a post file gave zeros at every point.
        {"empty post file", "", "1 0.01 0.02\n0\n",
         "      Error. end of file before the title in post file : post.pst, line 1\n", nullptr},
        {"post file cut to its title", "TITL\n", "1 0.01 0.02\n0\n",
         "      Error. end of file before the -1 ending the node block in post file : post.pst, "
         "line 2\n",
         nullptr},
        {"post file ending in its node block", "TITL\n1\n0.5\n", "1 0.01 0.02\n0\n",
         "      Error. end of file before the -1 ending the node block in post file : post.pst, "
         "line 4\n",
         nullptr},
        // The end of the file stood for the element block's -1: a cut block
        // was read as a smaller model.
        {"element block without its -1", "TITL\n-1\nEVAL\n1\n1,2,3,4,0.01,0.02,0,1e-6,9\n",
         "1 0.01 0.02\n0\n",
         "      Error. end of file before the -1 ending the element block in post file : "
         "post.pst, line 6\n",
         nullptr},
        {"no element record", "TITL\n-1\nEVAL\n-1\n", "1 0.01 0.02\n0\n",
         "      Error. no element data in post file : post.pst\n", nullptr},
        // A record written twice (or swapped) was one more centre in the fit.
        {"an element record twice",
         "TITL\n-1\nEVAL\n1\n1,2,3,4,0.01,0.02,0,1e-6,9\n2\n1,2,3,4,0.03,0.02,0,1e-6,9\n"
         "2\n1,2,3,4,0.03,0.02,0,1e-6,9\n-1\n",
         "1 0.01 0.02\n0\n", "      Error. element id 2 after id 2 in post file : post.pst, line 8\n",
         nullptr},
        {"element records out of order",
         "TITL\n-1\nEVAL\n2\n1,2,3,4,0.01,0.02,0,1e-6,9\n1\n1,2,3,4,0.03,0.02,0,1e-6,9\n-1\n",
         "1 0.01 0.02\n0\n", "      Error. element id 1 after id 2 in post file : post.pst, line 6\n",
         nullptr},
        // A coordinate that is no number was read as 0.
        {"y inf", grid, "1 0.01 inf\n0\n", "             at line : 1 0.01 inf\n", nullptr,
         "y (m) \"inf\" is no number: no finite number (only decimal numbers are read) at "
         "ctl.txt, line 1"},
        {"x nan", grid, "1 0.01 0.02\n2 nan 0.02\n0\n", "             at line : 2 nan 0.02\n",
         nullptr,
         "x (m) \"nan\" is no number: no finite number (only decimal numbers are read) at "
         "ctl.txt, line 2"},
        {"y 1e309", grid, "1 0.01 1e309\n0\n", "             at line : 1 0.01 1e309\n", nullptr,
         "y (m) \"1e309\" beyond the 64-bit real range at ctl.txt, line 1"},
        // Of the right size, but with more exponent digits than are read.
        {"y 5e-003", grid, "1 0.01 5e-003\n0\n", "             at line : 1 0.01 5e-003\n",
         nullptr,
         "y (m) \"5e-003\" is no number: an exponent of more than two digits, which this "
         "reader does not take at ctl.txt, line 1"},
        {"y abc", grid, "1,0.01,abc\n0\n", "             at line : 1,0.01,abc\n", nullptr,
         "y (m) \"abc\" is no number at ctl.txt, line 1"},
        {"y 0.05x", grid, "1 0.01 0.05x\r\n0\r\n", "             at line : 1 0.01 0.05x\n",
         nullptr,
         "y (m) \"0.05x\" is no number: a unit typed in the cell (the number alone is read) at "
         "ctl.txt, line 1"},
        {"z 1.2.3", grid, "1 0.01 0.02 1.2.3\n0\n", "             at line : 1 0.01 0.02 1.2.3\n",
         nullptr, "z (m) \"1.2.3\" is no number at ctl.txt, line 1"},
        {"point number abc", grid, "abc 0.01 0.02\n0\n", "             at line : abc 0.01 0.02\n",
         nullptr, "point number \"abc\" is no number at ctl.txt, line 1"},
        // Read as another number before: a point number 1e10 or 0.4 as 0
        // (the end of the list), 2147483648 saturated, 2.5 as 3; a y of
        // 0.0512 ending in column 82 as 0.05, in column 83 as 0.
        {"point number 1e10", grid, "1 0.01 0.02\n1e10 0.01 0.02\n3 0.01 0.02\n0\n",
         "      Error. integer parameter over the limit. ip = 1 \n"
         "             at line : 1e10 0.01 0.02\n",
         nullptr, "point number \"1e10\" beyond the 32-bit integer range at ctl.txt, line 2"},
        {"point number 2147483648", grid, "2147483648 0.01 0.02\n0\n",
         "      Error. integer parameter over the limit. ip = 1 \n"
         "             at line : 2147483648 0.01 0.02\n",
         nullptr,
         "point number \"2147483648\" beyond the 32-bit integer range at ctl.txt, line 1"},
        {"point number 0.4", grid, "0.4 0.01 0.02\n0\n",
         "      Error. illegal integer parameter. ip = 1 \n"
         "             at line : 0.4 0.01 0.02\n",
         nullptr,
         "point number \"0.4\" is no integer: a decimal number where an integer is due at "
         "ctl.txt, line 1"},
        {"point number 2.5", grid, "2.5 0.01 0.02\n0\n",
         "      Error. illegal integer parameter. ip = 1 \n"
         "             at line : 2.5 0.01 0.02\n",
         nullptr,
         "point number \"2.5\" is no integer: a decimal number where an integer is due at "
         "ctl.txt, line 1"},
        {"82-column line", grid, cut82.c_str(),
         "      Error. no. of character a line over the limit(80). \n"
         "             at line : 1 0.01" + std::string(70, ' ') + "0.05\n",
         "ctl.txt, line 1"},
        {"83-column line", grid, cut83.c_str(),
         "      Error. no. of character a line over the limit(80). \n"
         "             at line : 1 0.01" + std::string(71, ' ') + "0.0\n",
         "ctl.txt, line 1"},
    };
    for (const Case& c : cases) {
        WorkFolder w;
        if (c.post)
            w.write("post.pst", c.post);
        if (c.ctl)
            w.write("ctl.txt", c.ctl);
        w.write("out.csv", "kept\n");
        EXPECT_EQ(w.run("probeval", args), 1) << c.name;
        const std::string log = w.read("probeval.log");
        const std::string tail = c.form.empty() ? c.line
                                                : c.line + "             " + c.form + ".\n";
        ASSERT_GE(log.size(), tail.size()) << c.name;
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << c.name << log;
        if (!c.form.empty()) {
            EXPECT_NE(w.stderr_text().find("probeval: Error. " + c.form + ". (log"),
                      std::string::npos)
                << c.name << w.stderr_text();
        }
        if (c.where) {
            EXPECT_NE(w.stderr_text().find(c.where), std::string::npos)
                << c.name << w.stderr_text();
        }
        // An earlier run's output does not outlive a run that fails.
        EXPECT_FALSE(w.exists("out.csv")) << c.name;
    }

    WorkFolder w;
    EXPECT_EQ(w.run("probeval", {"ctl.txt", "out.csv", "post.pst"}), 1);
    EXPECT_EQ(w.stderr_text().rfind("usage: probeval control output post log\n", 0), 0u)
        << w.stderr_text();
}

// The reader's own forms stay numbers: a Fortran exponent letter, an
// exponent without its letter, empty fields of repeated commas.
// A post file cut inside the leading blanks of an id line, as a copy
// stopped at a disk block leaves one written with the ids right-aligned in
// five columns: the blanks are no -1, so the block has lost its end and
// the file is refused at that line, never read as a model of the records
// before the cut (whose fit would give the point another field).
TEST(Probeval, PostFileCutInsideTheBlanksOfAnIdLine)
{
    std::string whole = post_text(grid_centres(6, 6, 0.01, bilinear));
    // Ids right-aligned in five columns: "    7" for "7".
    std::string padded;
    for (const std::string& line : lines_of(whole)) {
        const bool id = !line.empty() && line.find_first_not_of("-0123456789 ") == std::string::npos;
        padded += (id ? std::string(5 - std::min<std::size_t>(5, line.size()), ' ') : "") + line +
                  "\n";
    }
    // The 1-based number of the first (or last) line holding `text`, and the
    // file up to its first two characters (blanks of an id line).
    const auto cut_in = [&](const std::string& text, bool last, int& line_no) {
        const std::string line = "\n" + text + "\n";
        const std::size_t at = (last ? padded.rfind(line) : padded.find(line)) + 1;
        line_no = 1 + static_cast<int>(std::count(padded.begin(), padded.begin() + at, '\n'));
        return padded.substr(0, at + 2);
    };
    // The point lies among the elements after element 20: a model of the
    // first 20 records would not hold it.
    const std::string ctl = "1 0.0453 0.0447\n0\n";
    struct Row {
        const char* name;
        std::string id;   // the id line cut in its blanks
        bool last;        // its last line of the file, else its first
        const char* block;
    };
    const Row rows[] = {
        {"node 2's id", "    2", false, "node block"},
        {"element 21's id", "   21", false, "element block"},
        {"the element block's -1", "   -1", true, "element block"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int line_no = 0;
        const std::string cut = cut_in(r.id, r.last, line_no);
        ASSERT_EQ(cut.substr(cut.size() - 2), "  ");
        WorkFolder w;
        w.write("post.pst", cut);
        w.write("ctl.txt", ctl);
        w.write("out.csv", "an earlier run's values\n");
        EXPECT_EQ(w.run("probeval", args), 1) << w.read("probeval.log");
        const std::string where = "post.pst, line " + std::to_string(line_no);
        EXPECT_NE(w.read("probeval.log")
                      .find("      Error. end of file before the -1 ending the " +
                            std::string(r.block) + " in post file : " + where + "\n"),
                  std::string::npos)
            << w.read("probeval.log");
        EXPECT_NE(w.stderr_text().find(where), std::string::npos) << w.stderr_text();
        EXPECT_FALSE(w.exists("out.csv"));
    }
    // The whole padded file gives the field at the point.
    WorkFolder w;
    w.write("post.pst", padded);
    w.write("ctl.txt", ctl);
    ASSERT_EQ(w.run("probeval", args), 0) << w.read("probeval.log");
    EXPECT_EQ(lines_of(w.read("out.csv")), std::vector<std::string>{exact_line(0.0453, 0.0447)});
}

TEST(Probeval, ControlNumberForms)
{
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(6, 6, 0.01, bilinear)));
    w.write("ctl.txt", "1 2.13d-2 1.17-2\n2,0.0213,,\n0\n");
    ASSERT_EQ(w.run("probeval", args), 0) << w.stderr_text();
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], exact_line(0.0213, 0.0117));
    EXPECT_EQ(out[1].substr(0, 24), fmt(21.3) + "," + fmt(0.0) + ",");
}

// A point that lies in no element keeps its output line but is no value
// of the field: a warning names it and the run ends with 2. Points on the
// boundary, or off it by rounding, are inside.
TEST(Probeval, PointInNoElementWarns)
{
    struct Row {
        const char* name;
        double x, y;
        bool inside;
    };
    const double edge = 0.06;   // a 6 x 6 grid of 10 mm cells from the origin
    const Row rows[] = {
        {"inside", 0.0213, 0.0117, true},
        {"on the right edge", edge, 0.03, true},
        {"a few ulps past the right edge", edge * (1 + 4e-16), 0.03, true},
        {"on a corner", 0.0, 0.0, true},
        {"a hair left of the left edge", -1e-18, 0.0314, true},
        {"millimetres read as metres", 5.0, 22.0, false},
        {"four cells beyond the top", 0.03, edge + 0.04, false},
        {"beside the grid, far on the left", -0.5, 0.03, false},
    };
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(6, 6, 0.01, bilinear)));
    std::string ctl;
    for (std::size_t k = 0; k < std::size(rows); ++k)
        ctl += std::to_string(k + 1) + " " + num(rows[k].x) + " " + num(rows[k].y) + "\n";
    w.write("ctl.txt", ctl + "0\n");
    ASSERT_EQ(w.run("probeval", args), 2) << w.stderr_text();
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), std::size(rows));
    const std::string log = w.read("probeval.log");
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE(r.name);
        // The output's layout stays: seven numbers, the point in millimetres.
        const std::vector<double> v = numbers(out[k]);
        ASSERT_EQ(v.size(), 7u);
        EXPECT_NEAR(v[0], r.x * 1000, 1e-4 * std::fabs(r.x * 1000) + 1e-12);
        char warning[120];
        std::snprintf(warning, sizeof warning,
                      "      Warning. point %zu (%.9g, %.9g) lies in no element\n", k + 1, r.x,
                      r.y);
        EXPECT_EQ(log.find(warning) != std::string::npos, !r.inside) << log;
        EXPECT_EQ(w.stderr_text().find(warning) != std::string::npos, !r.inside);
    }
    EXPECT_EQ(out[0], exact_line(0.0213, 0.0117));

    // Every point inside: no warning, status 0.
    w.write("ctl.txt", "1 0.0213 0.0117\n2 0.06 0.03\n0\n");
    ASSERT_EQ(w.run("probeval", args), 0);
    EXPECT_EQ(w.read("probeval.log").find("Warning."), std::string::npos);
    EXPECT_EQ(w.stderr_text(), "");
}

TEST(Probeval, NoPlanFitsTheStorage)
{
    WorkFolder w;
    w.write("post.pst", post_text(grid_centres(4, 4, 0.01, bilinear)));
    w.write("ctl.txt", "1 0.01 0.02\n0\n");
    // 16 elements need 1 + 12 * 16 + 18 * (16 / 6) = 229 words at switch 5.
    ASSERT_EQ(run_in_process(w, 228), 1);
    const std::string log = w.read("probeval.log");
    for (int mswt = 0; mswt <= 5; ++mswt)
        EXPECT_NE(log.find("mswt   =         " + std::to_string(mswt) + "\n"), std::string::npos);
    EXPECT_NE(log.find("last   =       229\n"), std::string::npos);
    EXPECT_EQ(log.find("rdpost"), std::string::npos);
    EXPECT_EQ(w.read("out.csv"), "");
    ASSERT_EQ(run_in_process(w, 229), 0);
}

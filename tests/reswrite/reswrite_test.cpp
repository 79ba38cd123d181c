// reswrite runs on hand-made inputs: the loss total of line 30, the result
// file against a golden text, and every error ending with exit status 1.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "struct_bytes.hpp"
#include "work_folder.hpp"

using selka_test::Bytes;
using selka_test::WorkFolder;

namespace {

// The inputs of a run: two nodes, two elements.
struct Inputs {
    // Each member is the whole content of one input file, text or packed binary. A test changes
    // members between construction and write(), so that a run differs from the good one only where
    // the test means it to.
    std::string log, ana, msh, nresl, eresl, cntr, vole, power;

    Inputs()
    {
        for (int k = 1; k <= 29; ++k)
            log += "line " + std::to_string(k) + "\n";
        log += "      pj(=jc*ec)   ===     1.50000e+00 \n    +++\n";
        ana = "Induction heater, 50 Hz\n2DIM\n";
        // The line after MSIZ starts with the counts, 2 and 2, which set the limits that the node
        // and element checks below run against.
        msh = "TITL\n" + std::string(80, ' ') + "\nMSIZ\n"
              "    2,    2,    1,    1,    2,    2,    1,    1,    4,    1,    1,    1\nGRID\n";
        // The last record, numbered 0, ends the list. Only the real parts reach the golden text:
        // node 1 gives 5.00000E-01, and its 2.0 must not show up.
        nresl = node(1, 0.5, 2.0) + node(2, -1.25, 0.0) + node(0, 0.0, 0.0);
        // The fields are chosen for easy magnitudes: (3, 4, 0) gives 5, and (-1, 0, 2) gives the
        // root of 5, 2.23607.
        eresl = element(1, {3, 4, 0}) + element(2, {-1, 0, 2}) + element(0, {0, 0, 0});
        // The centre and volume files end with a bare 4-byte zero, while the node, result and
        // power files end with a full record numbered 0.
        cntr = centre(1, 0.001, 0.002) + centre(2, 0.5, -0.25) + Bytes().i32(0).s;
        vole = Bytes().i32(1).f64(2.5e-7).i32(2).f64(1.0).i32(0).s;
        power = pw(1, 1.5e3) + pw(2, 0.0) + pw(0, 0.0);
    }
    static std::string node(int nog, double re, double im)
    {
        // A record is 24 bytes: two 4-byte integers, then the real and imaginary parts as doubles.
        return Bytes().i32(nog).i32(0).f64(re).f64(im).s;
    }
    // Bx, By, Bz real parts at 16, 32, 48; the imaginary parts are set too.
    static std::string element(int noe, std::array<double, 3> b)
    {
        Bytes r;
        // Four integers make a 16-byte head. The imaginary parts are 7.0, so a reader that took
        // one for a real part, or added it to the magnitude, would miss the golden text.
        r.i32(noe).i32(204).i32(1).i32(0);
        for (double v : b)
            r.f64(v).f64(7.0);
        // The head and three complex values fill 64 bytes; zeros bring the record to its full 256.
        return r.zeros(256 - 64).s;
    }
    static std::string centre(int noe, double x, double y)
    {
        // A record is 28 bytes, 4 for the number and 24 for the coordinates; the early-end case
        // further down cuts the file at just that length.
        return Bytes().i32(noe).f64(x).f64(y).f64(0.0).s;
    }
    static std::string pw(int noe, double pj)
    {
        // The loss density lies at byte 40, after the 16-byte head and three doubles. The 9s
        // around it would appear in the result if a neighbouring field were read.
        return Bytes().i32(noe).i32(204).i32(1).i32(0).f64(9).f64(9).f64(9).f64(pj).f64(9).s;
    }
    void write(const WorkFolder& wf) const
    {
        // These names are the ones reswrite opens in its work folder; the error texts below quote
        // several of them.
        wf.write("losscalc.log", log);
        wf.write("Ana.csv", ana);
        wf.write("Model.msh", msh);
        wf.write("as-nresl-struct.tmp", nresl);
        wf.write("as-eresl-struct.tmp", eresl);
        wf.write("t-felm-cntr.tmp", cntr);
        wf.write("t-felm-vole.tmp", vole);
        wf.write("pw-eresl-struct.tmp", power);
    }
};

// An element's line holds the three field components, their magnitude, the centre's x, y and z,
// the volume file's value and the loss density. For element 1 these are 3, 4, 0, 5, 0.001, 0.002,
// 0, 2.5e-7 and 1500. A -1 closes each list.
const std::string golden =
    "TITL\nInduction heater, 50 Hz\nGVAL\n"
    "    1\n  5.00000E-01\n"
    "    2\n -1.25000E+00\n"
    "   -1\n           0\nEVAL\n"
    "    1\n  3.00000E+00,  4.00000E+00,  0.00000E+00,  5.00000E+00,  1.00000E-03,  2.00000E-03,"
    "  0.00000E+00,  2.50000E-07,  1.50000E+03\n"
    "    2\n -1.00000E+00,  0.00000E+00,  2.00000E+00,  2.23607E+00,  5.00000E-01, -2.50000E-01,"
    "  0.00000E+00,  1.00000E+00,  0.00000E+00\n"
    "   -1\n  0,  0,  0,  0,  0,  0,  0,  0,  0\n";

// A run on the inputs as spoil leaves them, which must fail.
void run_spoilt(WorkFolder& wf, const std::function<void(Inputs&)>& spoil)
{
    // The change is made before the files are written. The status is checked with EXPECT, so the
    // caller's checks of messages and leftover files still run after a wrong one.
    Inputs in;
    spoil(in);
    in.write(wf);
    EXPECT_EQ(wf.run("reswrite"), 1);
}

} // namespace

TEST(Reswrite, WritesTheTotalAndTheResultFile)
{
    WorkFolder wf;
    Inputs().write(wf);
    ASSERT_EQ(wf.run("reswrite"), 0);
    EXPECT_EQ(wf.read("losscalcPj.log"), " 1.50000E+00\n");
    EXPECT_EQ(wf.read("Model_post.pst"), golden);
    EXPECT_EQ(wf.stdout_text(), "");
}

// Each case pairs a change of the inputs with the matching edit of the golden text; an empty edit
// means that the result must stay the same to the byte.
TEST(Reswrite, EdgeFormsOfTheInputs)
{
    struct Case {
        const char* name;
        std::function<void(Inputs&)> change;
        std::function<void(std::string&)> expect;
    };
    const std::string long_title(120, 'T');
    // The edits count characters of the golden text. Each node takes 20, a 6-character number line
    // and a 14-character value line, so erasing 40 removes both nodes and keeps the closing -1.
    // The title starts at 5, after "TITL" and its newline, and is 23 long.
    const std::vector<Case> cases = {
        {"no node values",
         [](Inputs& in) { in.nresl = Inputs::node(0, 0, 0); },
         [](std::string& g) { g.erase(g.find("    1\n  5.0"), 40); }},
        {"title over 98 characters",
         [&](Inputs& in) { in.ana = long_title + "\n"; },
         [&](std::string& g) { g.replace(5, 23, long_title); }},
        {"CR LF title without a second line",
         [](Inputs& in) { in.ana = "Induction heater, 50 Hz\r\n"; }, [](std::string&) {}},
        {"CR LF mesh counts",
         [](Inputs& in) { in.msh = "TITL\r\nt\r\nMSIZ\r\n    2,    2,    1\r\nGRID\r\n"; },
         [](std::string&) {}},
        {"a byte-order mark before each text: none goes into the title",
         [](Inputs& in) {
             // The three bytes are the UTF-8 byte-order mark. In the mesh and the log they must
             // not upset the counts or the line numbering either.
             for (std::string* text : {&in.ana, &in.msh, &in.log})
                 text->insert(0, "\xEF\xBB\xBF");
         },
         [](std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        Inputs in;
        c.change(in);
        in.write(wf);
        ASSERT_EQ(wf.run("reswrite"), 0);
        // A fresh copy for each case, so one case's edit doesn't carry over into the next.
        std::string want = golden;
        c.expect(want);
        EXPECT_EQ(wf.read("Model_post.pst"), want);
    }
}

TEST(Reswrite, LineThirtyWithoutATotalLeavesNoTotalFile)
{
    // The C library's strtod would take nan, read 0x1p3 as 8 and stop at 1.5 in "1.5e", so these
    // lines pin down that only a whole decimal number counts as a total.
    const std::vector<std::string> lines = {
        "      pj(=jc*ec)   ===\n",
        "      pj(=jc*ec)   === nan\n",
        "      pj(=jc*ec)   === 0x1p3\n",
        "      pj(=jc*ec)   === 1.5e\n",
        "",   // the log ends after line 29
    };
    for (const std::string& line30 : lines) {
        SCOPED_TRACE(line30);
        WorkFolder wf;
        Inputs in;
        // Cutting at the pj line keeps the 29 fillers and drops the line after it too, so the
        // empty case leaves a log of exactly 29 lines.
        in.log = in.log.substr(0, in.log.find("      pj")) + line30;
        in.write(wf);
        // A total left in place would pass for this run's, so the failed run has to remove it.
        wf.write("losscalcPj.log", " 9.99999E+99\n");   // an earlier run's
        EXPECT_EQ(wf.run("reswrite"), 1);
        EXPECT_FALSE(wf.exists("losscalcPj.log"));
        EXPECT_FALSE(wf.exists("Model_post.pst"));
        // A log cut short is a loss step that failed: the line says what to do.
        if (line30.empty()) {
            EXPECT_EQ(wf.stderr_text(), "reswrite: Error. losscalc.log has 29 lines; the Joule "
                                        "total is its line 30. losscalc ended before its totals: "
                                        "run losscalc again (see losscalc.log).\n");
        }
    }
    // The label is not checked: other words in front of the number will do. Here, as in the usual
    // line, the number is the third and last word.
    WorkFolder wf;
    Inputs in;
    in.log = in.log.substr(0, in.log.find("      pj")) + "two words 1.5\n";
    in.write(wf);
    EXPECT_EQ(wf.run("reswrite"), 0);
    EXPECT_EQ(wf.read("losscalcPj.log"), " 1.50000E+00\n");
}

// Each case spoils one file and leaves the others good. The table asks for the exit status and the
// missing outputs; texts are compared only for the skipped loss step at the end.
TEST(Reswrite, ErrorsEndWithStatusOneAfterTheTotal)
{
    struct Case {
        const char* name;
        std::function<void(Inputs&)> spoil;
    };
    // The short result file is 300 bytes, one whole record of 256 and 44 bytes of the second. The
    // centre file cut at 28 bytes keeps only element 1, and its end mark then comes where element
    // 2 is due.
    const std::vector<Case> cases = {
        {"volume file one element short",
         [](Inputs& in) { in.vole = Bytes().i32(1).f64(2.5e-7).i32(0).s; }},
        {"short result record", [](Inputs& in) { in.eresl = in.eresl.substr(0, 300); }},
        {"node number above N + 1",
         [](Inputs& in) { in.nresl = Inputs::node(4, 0, 0) + Inputs::node(0, 0, 0); }},
        {"no node end record within N + 1",
         [](Inputs& in) {
             // With N = 2 the end record has to be the third at the latest; here it is the fourth.
             in.nresl = Inputs::node(1, 0, 0) + Inputs::node(2, 0, 0) + Inputs::node(3, 0, 0) +
                        Inputs::node(0, 0, 0);
         }},
        {"element number above E + 1",
         [](Inputs& in) {
             // Element 9 lies beyond E + 1 = 3, although the number of records matches the mesh.
             in.eresl = Inputs::element(1, {0, 0, 0}) + Inputs::element(9, {0, 0, 0}) +
                        Inputs::element(0, {0, 0, 0});
         }},
        {"power file ends early",
         [](Inputs& in) { in.power = Inputs::pw(1, 0) + Inputs::pw(0, 0) + Inputs::pw(0, 0); }},
        {"centre file ends early", [](Inputs& in) { in.cntr = in.cntr.substr(0, 28) + Bytes().i32(0).s; }},
        {"count line does not scan", [](Inputs& in) { in.msh = "TITL\nt\nMSIZ\nx,2\n"; }},
        {"mesh of three lines", [](Inputs& in) { in.msh = "TITL\nt\nMSIZ\n"; }},
        {"empty Ana.csv", [](Inputs& in) { in.ana = ""; }},
    };
    // The total was written whole before each error; it goes with the
    // failed run all the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        run_spoilt(wf, c.spoil);
        EXPECT_FALSE(wf.exists("losscalcPj.log"));
        EXPECT_FALSE(wf.exists("Model_post.pst"));
    }
    WorkFolder missing;
    Inputs().write(missing);
    // A file that is missing altogether must fail the run too, not only one with bad content.
    std::filesystem::remove(missing.file("t-felm-vole.tmp"));
    EXPECT_EQ(missing.run("reswrite"), 1);
    // The loss step skipped: the run names it.
    WorkFolder skipped;
    Inputs().write(skipped);
    // The log goes after a full set of inputs was written, so the message can only come from its
    // absence.
    std::filesystem::remove(skipped.file("losscalc.log"));
    EXPECT_EQ(skipped.run("reswrite"), 1);
    EXPECT_EQ(skipped.stderr_text(), "reswrite: Error. Can't open losscalc.log. Its line 30 holds "
                                     "the Joule total, which losscalc writes: run losscalc "
                                     "first.\n");
    EXPECT_FALSE(skipped.exists("losscalcPj.log"));
}

// The viewer takes the node values by number: a node twice, or one outside
// the mesh's 1..N, is refused with the file and the node, and no result
// file is left.
TEST(Reswrite, NodeValuesEachNodeOnceWithinTheMesh)
{
    // With N = 2, {2, 2} has the right number of records, so a count alone wouldn't find the
    // fault, and in {2, 1, 2} the repeated node is not next to its twin. Node 3 is only one past
    // the mesh and is refused all the same.
    const struct {
        const char* name;
        std::vector<int> nogs;
        const char* fault;
    } cases[] = {
        {"a node twice", {2, 2}, "two records of node no. 2."},
        {"every node, and one twice", {2, 1, 2}, "two records of node no. 2."},
        {"a node beyond N", {1, 3}, "node no. 3 is no node of the model."},
        {"a node below 1", {-1, 1}, "node no. -1 is no node of the model."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        Inputs in;
        // This drops the end record as well, so one is added again after the case's nodes.
        in.nresl.clear();
        for (int n : c.nogs)
            in.nresl += Inputs::node(n, 0.5, 0.0);
        in.nresl += Inputs::node(0, 0, 0);
        in.write(wf);
        EXPECT_EQ(wf.run("reswrite"), 1);
        EXPECT_EQ(wf.stderr_text(),
                  std::string("reswrite: Error. in as-nresl-struct.tmp(r). ") + c.fault + "\n");
        EXPECT_FALSE(wf.exists("Model_post.pst"));
    }
}

// The four element files are paired record by record: a record left out,
// twice or out of order in one of them gave every later element another's
// centre, area or loss density with exit 0. Each record must be of the
// element the result record holds, and the files end together.
TEST(Reswrite, ElementFilesHoldTheSameElementsInStep)
{
    // The whole of standard error is compared, so the file, the record and the element named must
    // all be right. Records are counted from 1.
    const struct {
        const char* name;
        std::function<void(Inputs&)> spoil;
        const char* error;   // standard error after "reswrite: Error. "
    } cases[] = {
        {"an area left out",
         [](Inputs& in) { in.vole = Bytes().i32(2).f64(1.0).i32(0).s; },
         "record 1 of t-felm-vole.tmp is of element 2 where as-eresl-struct.tmp has element 1: "
         "a record is missing or twice."},
        {"centres in another order",
         [](Inputs& in) {
             in.cntr = Inputs::centre(2, 0.5, -0.25) + Inputs::centre(1, 0.001, 0.002) +
                       Bytes().i32(0).s;
         },
         "record 1 of t-felm-cntr.tmp is of element 2 where as-eresl-struct.tmp has element 1: "
         "a record is missing or twice."},
        {"a power record twice",
         [](Inputs& in) {
             // Record 1 still agrees; at record 2 the power file has element 1 again where the
             // results have element 2.
             in.power = Inputs::pw(1, 1.5e3) + Inputs::pw(1, 1.5e3) + Inputs::pw(0, 0.0);
         },
         "record 2 of pw-eresl-struct.tmp is of element 1 where as-eresl-struct.tmp has element 2: "
         "a record is missing or twice."},
        {"a result record twice, the others alike",
         [](Inputs& in) {
             // All four files hold elements 1 and 1, so they agree at every record, and only a
             // check within the result file can find the repeat.
             in.eresl = Inputs::element(1, {3, 4, 0}) + Inputs::element(1, {3, 4, 0}) +
                        Inputs::element(0, {0, 0, 0});
             in.cntr = Inputs::centre(1, 0.001, 0.002) + Inputs::centre(1, 0.001, 0.002) +
                       Bytes().i32(0).s;
             in.vole = Bytes().i32(1).f64(2.5e-7).i32(1).f64(2.5e-7).i32(0).s;
             in.power = Inputs::pw(1, 1.5e3) + Inputs::pw(1, 1.5e3) + Inputs::pw(0, 0.0);
         },
         "record 2 of as-eresl-struct.tmp is of element 1, which an earlier record holds: a "
         "record twice."},
        {"the results end first",
         [](Inputs& in) {
             // The first two centres match. At record 3 the results have their end mark and the
             // centres have element 3, which the message gives as record = 3, noe = 3.
             in.cntr = Inputs::centre(1, 0.001, 0.002) + Inputs::centre(2, 0.5, -0.25) +
                       Inputs::centre(3, 0.5, -0.25) + Bytes().i32(0).s;
         },
         "t-felm-cntr.tmp goes on where as-eresl-struct.tmp ends. record = 3, noe = 3"},
        {"a power file without its end record",
         [](Inputs& in) { in.power = Inputs::pw(1, 1.5e3) + Inputs::pw(2, 0.0); },
         "in pw-eresl-struct.tmp(r). record = 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        run_spoilt(wf, c.spoil);
        EXPECT_EQ(wf.stderr_text(), std::string("reswrite: Error. ") + c.error + "\n");
        EXPECT_FALSE(wf.exists("Model_post.pst"));
    }
}

// The element field of another mesh (a smaller one, each of its elements
// also an element of the mesh, the other files alike) is refused with both
// counts before any result file is begun: the last check of a step
// forgotten after the mesh changed.
TEST(Reswrite, AnElementFieldOfAnotherMeshIsRefusedWithBothCounts)
{
    // One count lies below the mesh's two elements and one above, so a check in one direction only
    // would let a case through.
    const struct {
        const char* name;
        int elements;
    } cases[] = {{"one element of the two", 1}, {"three elements onto two", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        run_spoilt(wf, [&](Inputs& in) {
            // All four files are emptied and filled again together, so that they stay in step and
            // the pairing checks have nothing to find: only the count against the mesh is wrong.
            in.eresl.clear();
            in.cntr.clear();
            in.vole.clear();
            in.power.clear();
            for (int noe = 1; noe <= c.elements; ++noe) {
                in.eresl += Inputs::element(noe, {1, 0, 0});
                in.cntr += Inputs::centre(noe, 0.0, 0.0);
                in.vole += Bytes().i32(noe).f64(1.0).s;
                in.power += Inputs::pw(noe, 1.0);
            }
            // The end marks keep the forms of the good inputs, full records for results and power
            // and a bare zero for centres and volumes.
            in.eresl += Inputs::element(0, {0, 0, 0});
            in.cntr += Bytes().i32(0).s;
            in.vole += Bytes().i32(0).s;
            in.power += Inputs::pw(0, 0.0);
        });
        EXPECT_EQ(wf.stderr_text(), "reswrite: Error. as-eresl-struct.tmp holds " +
                                        std::to_string(c.elements) +
                                        " element records where Model.msh has 2 elements: the "
                                        "field is of another mesh.\n");
        EXPECT_FALSE(wf.exists("Model_post.pst"));
        EXPECT_FALSE(wf.exists("losscalcPj.log"));
    }
}

// losscalc runs of the totals alone (mode 1): the summation ranges and their
// selection file, weights of planar and axisymmetric elements, the log's
// totals block and the errors of the ranges and of the files read in step.
#include <cmath>
#include <functional>

#include "losscalc_fixture.hpp"

using namespace losscalc_test;

namespace {

// Runs the losscalc program on ready-made element, power, volume and centre files and checks the
// totals it logs. The text ranges of pw-setsum-data.txt are first turned into the number lists of
// pw-setsum-data.tmp; the totals step then goes through the element files in step and adds each
// selected element's powers times its weight. Ten supplies the model and run_totals the control
// files, while tests that need other control data write them by hand. Errors in the ranges stop
// the run before the totals step, so their logs lack its heading.
const std::string banner =
    "\n Pellam   <losscalc>  Apr.2005\n\n"
    "   Copyright (C) Pellam 2005. All rights reserved.\n"
    "   Pellam products are based on KORU-SUITE.\n"
    "   Element power losses and their totals from the field results.\n\n\n";
const std::string head = banner +
                         "    === Now, reading pw-cntl-data.txt ===\n"
                         "    === Now, reading t-dimension-data.txt ===\n"
                         "    === func. pw_rd_setsum_data ===\n"
                         "    === in func. pw_rd_setsum_data ===\n"
                         "        Now, reading pw-setsum-data.txt. \n";
// Kept apart from head because this heading appears only once the ranges have been accepted.
const std::string sum_head = "    === func. pw_set_sum_power ===\n"
                             "    === in func. pw_set_sum_power ===\n";

// Ten planar scalar elements of volume 1 (maxfelm 11 holds them and the
// end record); element k has pj = 2^(k-1) and
// em = 1, so a total names the elements summed. Elements 3 and 5 have
// property 2, the others property 1.
struct Ten {
    // The bytes are held as plain strings so that a test can damage one of them before write puts
    // them into a folder.
    std::string felm, eresl, vole, cntr;
    // Dimension 2 gives solid elements, any other value planar ones. x is the centre's distance
    // from the axis, which matters only to the axisymmetric weight.
    Ten(int dimension = 0, double x = 0.0)
    {
        for (int k = 1; k <= 10; ++k) {
            const int nop = (k == 3 || k == 5) ? 2 : 1;
            felm += sc_felm(k, dimension == 2 ? 308 : 204, nop);
            Bytes b;
            // One 56-byte power record: element, type, property, a zero, then em, pm, pe, pj and
            // p0.
            b.i32(k).i32(204).i32(nop).i32(0).f64(1).f64(0).f64(0).f64(std::ldexp(1.0, k - 1)).f64(0);
            eresl += b.s;
            // The namespace is spelled out because the member of the same name hides the helper
            // inside this struct.
            vole += losscalc_test::vole(k, 1.0);
            cntr += losscalc_test::cntr(k, {x, 0, 0});
        }
        // Each file ends in its own form of element number 0: a whole zero record for the elements
        // and powers, a bare integer for volumes and centres.
        felm += sc_felm(0, 0, 0);
        eresl += std::string(56, '\0');
        vole += end_i32();
        cntr += end_i32();
    }
    void write(const WorkFolder& wf) const
    {
        wf.write("sc-felm-struct.tmp", felm);
        wf.write("pw-eresl-struct.tmp", eresl);
        wf.write("t-felm-vole.tmp", vole);
        wf.write("t-felm-cntr.tmp", cntr);
    }
};

int run_totals(WorkFolder& wf, const std::string& setsum, int dimension = 0)
{
    // The second field asks for the totals alone and the third for converting the text ranges. 11
    // and 10 are maxfelm and maxprp, the highest element and property numbers a range may name.
    wf.write("pw-cntl-data.txt", "0 1 1 0\n11 10\n0 0.0\n0 1.0\n");
    wf.write("t-dimension-data.txt", std::to_string(dimension) + "\n");
    wf.write("pw-setsum-data.txt", setsum);
    return wf.run("losscalc");
}

// The five totals of the log's block.
std::vector<double> totals(const std::string& log)
{
    std::vector<double> out;
    // In a totals line the marker starts at column 19 and the number follows from column 23; the
    // log's headings have theirs at column 4 and are skipped. The order is em, pm, pe, pj, p0, and
    // the values carry only the six digits printed.
    for (const std::string& l : selka_test::lines_of(log))
        if (l.size() > 23 && l.compare(19, 4, "=== ") == 0)
            out.push_back(std::stod(l.substr(23)));
    return out;
}

std::string block(const char* em, const char* pj)
{
    // pm, pe and p0 can be fixed at zero because the records of Ten hold zeros for them.
    return std::string("\n\n    +++ total powers +++\n"
                       "      em(=0.5*h*b) ===     ") + em + " \n"
           "      pm(=h*db/dt) ===     0.00000e+00 \n"
           "      pe(=e*dd/dt) ===     0.00000e+00 \n"
           "      pj(=jc*ec)   ===     " + pj + " \n"
           "      p0(=jc*e0)   ===     0.00000e+00 \n"
           "\n        then, pe=e*jd, jc=j0+je, ec=e0+e \n\n\n";
}

} // namespace

TEST(Totals, RangesSelectEachElementOnce)
{
    // 1,10,4 gives 1 5 9; 7,0,0 gives 7; 10,1,-3 gives 10 7 4 1; property 2
    // adds 3 and 5 (5 is also selected itself).
    WorkFolder wf;
    Ten().write(wf);
    // Element ranges come first, then property ranges, each section closed by a line that starts
    // with 0. A line holds first, last and step; a last of 0 stands for the single number.
    ASSERT_EQ(run_totals(wf, "1 10 4\n7 0 0\n10 1 -3\n0 0 0\n2 2 1\n0 0 0\n"), 0)
        << wf.read("losscalc.log");
    // The list is sorted and free of repeats, elements then properties, each ended by 0. Property
    // 2 stays a property here; its elements 3 and 5 are found only when the totals are summed.
    EXPECT_EQ(wf.read("pw-setsum-data.tmp"),
              Bytes().i32(1).i32(4).i32(5).i32(7).i32(9).i32(10).i32(0).i32(2).i32(0).s);
    // 1 + 4 + 8 + 16 + 64 + 256 + 512 over seven elements.
    EXPECT_EQ(wf.read("losscalc.log"),
              head + sum_head + block("7.00000e+00", "8.61000e+02") + "    === The end. ===\n");
}

TEST(Totals, PropertySectionAloneAsTheFrontEndWritesIt)
{
    WorkFolder wf;
    Ten().write(wf);
    // The first line ends the element section although its step is 1: only the leading 0 counts.
    ASSERT_EQ(run_totals(wf, "         0         0         1\n         2         2         1\n"
                             "         0         0         0\n"),
              0);
    // Property 2 holds elements 3 and 5, so em = 1 + 1 and pj = 4 + 16.
    EXPECT_EQ(totals(wf.read("losscalc.log")), (std::vector<double>{2, 0, 0, 20, 0}));
}

TEST(Totals, AxisymmetricWeightIsTwoPiRadiusTimesVolume)
{
    WorkFolder on_axis, off_axis;
    Ten(1, 0.0).write(on_axis);
    Ten(1, 0.5).write(off_axis);
    ASSERT_EQ(run_totals(on_axis, "1 0 0\n0 0 0\n0 0 0\n", 1), 0);
    ASSERT_EQ(run_totals(off_axis, "1 0 0\n0 0 0\n0 0 0\n", 1), 0);
    // A centre on the axis has radius 0, so the weight and with it every total vanish.
    EXPECT_EQ(totals(on_axis.read("losscalc.log")), (std::vector<double>{0, 0, 0, 0, 0}));
    // 2 x 3.1415926 x 0.5 x 1.
    EXPECT_EQ(totals(off_axis.read("losscalc.log")),
              (std::vector<double>{3.14159, 0, 0, 3.14159, 0}));
}

TEST(Totals, TotalsAloneReadTheFilesOfAnEarlierRun)
{
    // iswtxt 0: no conversion; the selection file stands from before.
    // Without the dimension file the model is three-dimensional, so the
    // planar elements are refused, with the missing file named as the
    // cause.
    WorkFolder wf;
    Ten().write(wf);
    // Element 2 alone, then an empty property list. run_totals cannot be used here, as it would
    // write the dimension file and switch the conversion on.
    wf.write("pw-setsum-data.tmp", Bytes().i32(2).i32(0).i32(0).s);
    wf.write("pw-cntl-data.txt", "0 1 0 0\n11 10\n0 0.0\n0 1.0\n");
    EXPECT_EQ(wf.run("losscalc"), 1);
    const std::string log = wf.read("losscalc.log");
    EXPECT_EQ(log, banner + "    === Now, reading pw-cntl-data.txt ===\n"
                            "    === Now, reading t-dimension-data.txt ===\n"
                            "  Note. Can't open t-dimension-data.txt. \n"
                            "        So, 3D analysis is chosen. \n" +
                       sum_head + "      Error. finite element type no. is illegal.\n"
                                  "             noe = 1 \n"
                                  "             type 204 is of a planar or axisymmetric model, but\n"
                                  "             t-dimension-data.txt is missing, so the run is 3-D:\n"
                                  "             run modelprep (or inpsplit) again, or restore the "
                                  "file.\n");
    // The same control data with solid elements, which fit the 3-D default, so the run succeeds
    // without the dimension file.
    WorkFolder solid;
    Ten(2).write(solid);
    solid.write("pw-setsum-data.tmp", Bytes().i32(2).i32(0).i32(0).s);
    solid.write("pw-cntl-data.txt", "0 1 0 0\n11 10\n0 0.0\n0 1.0\n");
    ASSERT_EQ(solid.run("losscalc"), 0) << solid.read("losscalc.log");
    // Element 2 has em = 1 and pj = 2, and a solid's weight is its volume, here 1.
    EXPECT_EQ(totals(solid.read("losscalc.log")), (std::vector<double>{1, 0, 0, 2, 0}));
}

TEST(Totals, ErrorsOfTheRangesAndOfTheFilesReadInStep)
{
    struct Case {
        const char* name;
        std::string setsum;
        // Changes the model's bytes before they are written; the range errors leave it as it is
        // through keep.
        std::function<void(Ten&)> spoil;
        std::string lines;
        bool sums;   // the error comes in the totals step
    };
    const auto keep = [](Ten&) {};
    // Eleven lines, each a legal range, with no line starting with 0 after them.
    std::string ten_ranges;
    for (int k = 0; k < 11; ++k)
        ten_ranges += "1 0 0\n";
    // A step of 0 is taken as 1, as the message for 3 1 0 shows. The volume cases rest on 12-byte
    // records, a number and a double: nine of them and an end leave element 10 facing 0, while 8
    // bytes hold the first number but cut its double, hence r2 instead of r1. These cases select
    // element 1 alone, yet fail at element 10 or 2, since the files are read for unselected
    // elements too.
    const std::vector<Case> cases = {
        {"negative element count", "5 1 1\n0 0 0\n0 0 0\n", keep,
         "      Error. in pw-setsum-data.txt(r1).\n             loop of noe is illegal.\n"
         "             at line : 5 1 1\n"
         "             last \"1\" runs away from the first, 5, by the step 1: the range "
         "selects nothing at pw-setsum-data.txt, line 1.\n",
         false},
        {"negative property count", "0 0 0\n3 1 0\n0 0 0\n", keep,
         "      Error. in pw-setsum-data.txt(r2).\n             loop of nop is illegal.\n"
         "             at line : 3 1 0\n"
         "             last \"1\" runs away from the first, 3, by the step 1: the range "
         "selects nothing at pw-setsum-data.txt, line 2.\n",
         false},
        // Running away from its last value, a range selects nothing.
        {"empty element range", "5 4 1\n0 0 0\n0 0 0\n", keep,
         "      Error. in pw-setsum-data.txt(r1).\n             loop of noe is illegal.\n"
         "             at line : 5 4 1\n"
         "             last \"4\" runs away from the first, 5, by the step 1: the range "
         "selects nothing at pw-setsum-data.txt, line 1.\n",
         false},
        {"element over the limit", "8 12 2\n0 0 0\n0 0 0\n", keep,
         "      Error. finite element no. over the limit.\n             at line : 8 12 2\n"
         "             last \"12\" names element 12, outside 1 to maxfelm = 11 at "
         "pw-setsum-data.txt, line 1.\n",
         false},
        {"property over the limit", "0 0 0\n11 0 0\n0 0 0\n", keep,
         "      Error. prop no. over the limit.\n             at line : 11 0 0\n"
         "             first \"11\" names property 11, outside 1 to maxprp = 10 at "
         "pw-setsum-data.txt, line 2.\n",
         false},
        {"no end line", ten_ranges, keep,
         "      Error. in pw-setsum-data.txt(r).\n"
         "             There is no end-data(noes=0),\n"
         "             or, maxfelm is too small.\n",
         false},
        {"two fields", "1 2\n", keep,
         "      Error. no. of parameters is illegal.\n             at line : 1 2\n", false},
        {"volume file one element short", "1 0 0\n0 0 0\n0 0 0\n",
         [](Ten& t) { t.vole = t.vole.substr(0, 9 * 12) + end_i32(); },
         "      Error. in t-felm-vole.tmp(r1).\n"
         "             finite element no. is different. \n"
         "             noe = 10, noet = 0 \n",
         true},
        {"power record of another element", "1 0 0\n0 0 0\n0 0 0\n",
         [](Ten& t) { t.eresl.replace(56, 4, Bytes().i32(7).s); },
         "      Error. in pw-eresl-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 2, noet = 7 \n",
         true},
        {"short volume", "1 0 0\n0 0 0\n0 0 0\n", [](Ten& t) { t.vole = t.vole.substr(0, 8); },
         "      Error. in t-felm-vole.tmp(r2).\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        // A new model for each case, so that the damage of one does not carry over to the next.
        Ten t;
        c.spoil(t);
        t.write(wf);
        // The program's own exit status is 1 in both kinds of failure; only the log tells how far
        // it came.
        EXPECT_EQ(run_totals(wf, c.setsum), 1);
        EXPECT_EQ(wf.read("losscalc.log"), c.sums ? head + sum_head + c.lines : head + c.lines);
    }
}

// The front end's run with no region marked thermal selects nothing: the
// totals are 0 and a note after the block says so, the Joule total keeping
// its line.
TEST(Totals, ATotalOverNoElementIsNoted)
{
    const std::string note = "      Note. The totals cover no element: no element and no property "
                             "of\n            pw-setsum-data.tmp is in the element file.\n";
    struct Case {
        const char* name;
        std::string setsum;
        const char* em;
        const char* pj;
        bool noted;
    };
    // Property 7 is within the limit of 10, so the range is accepted, but no element has it. The
    // last case has a non-empty selection and must not get the note.
    const std::vector<Case> cases = {
        {"no region marked", "0 0 1\n0 0 0\n", "0.00000e+00", "0.00000e+00", true},
        {"a property of no element", "0 0 1\n7 7 1\n0 0 0\n", "0.00000e+00", "0.00000e+00", true},
        {"element 1 only", "1 0 0\n0 0 0\n0 0 0\n", "1.00000e+00", "1.00000e+00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        Ten().write(wf);
        // An empty selection is not an error: the run still ends with status 0.
        ASSERT_EQ(run_totals(wf, c.setsum), 0);
        EXPECT_EQ(wf.read("losscalc.log"), head + sum_head + block(c.em, c.pj) +
                                               (c.noted ? note : "") + "    === The end. ===\n");
    }
}

// Limits the control file admits on a ten-element model: the selection is
// sized by the numbers it holds, so the run keeps a small model's memory
// (an address space of 300 MB, where a table of 999999999 flags could not
// be had) and gives the small limits' results.
TEST(Totals, LargestLimitsOnASmallModel)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the cap";
#else
    const std::string setsum = "1 10 4\n7 0 0\n0 0 0\n2 2 1\n0 0 0\n";
    WorkFolder small, large;
    Ten().write(small);
    Ten().write(large);
    ASSERT_EQ(run_totals(small, setsum), 0);
    // Only the second line differs from the control data of run_totals, which always writes 11 and
    // 10.
    large.write("pw-cntl-data.txt", "0 1 1 0\n999999999 999999999\n0 0.0\n0 1.0\n");
    large.write("t-dimension-data.txt", "0\n");
    large.write("pw-setsum-data.txt", setsum);
    // prlimit caps the address space at 300000000 bytes and then starts losscalc, so the program
    // is passed as an argument with its full path.
    ASSERT_EQ(large.run("/usr/bin/prlimit",
                        {"--as=300000000", (selka_test::bin_dir() / "losscalc").string()}),
              0)
        << large.read("losscalc.log");
    // Both files must agree byte for byte, so neither the selection nor the log may depend on the
    // limits.
    EXPECT_EQ(large.read("pw-setsum-data.tmp"), small.read("pw-setsum-data.tmp"));
    EXPECT_EQ(large.read("losscalc.log"), small.read("losscalc.log"));
#endif
}

// Files that must stay readable by the programs after modelprep: the
// losscalc control with wide limits and exact frequencies, the circuit
// list of a region whose elements sit in higher temperature columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mp_fixture.hpp"
#include "mp_goldens.hpp"

using namespace mp_test;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    return selka_test::lines_of(text);
}

TEST(ModelprepLosscalcControl, LimitsOfFourDigitsStayApartAndTheFrequencyKeepsItsDigits)
{
    // Copper with eleven columns: maxprp = 3 regions + 100 x 10.
    std::string prop = "2\n1,COPPER,2,11,x\n";
    for (int c = 0; c < 11; ++c)
        prop += std::to_string(c + 1) + "," + std::to_string(20 + 20 * c) + ".0,5.0e7,400.0,3.4e6\n";
    // A B-H curve from the origin, B = 10 H in every column.
    for (int i = 0; i < 2; ++i) {
        prop += std::to_string(i + 1) + "," + std::to_string(100 * i) + ".0";
        for (int c = 0; c < 11; ++c)
            prop += "," + std::to_string(1000 * i) + ".0";
        prop += "\n";
    }
    prop += "2,STEEL,2,1,x\n1,20.0,1.0e6,50.0,3.8e6\n1,0.0,0.0\n2,100.0,1000.0\n";
    WorkFolder wf;
    write_tiny(wf, replace(tiny_ana(), "50.0\n", "175.0\n"));
    wf.write("Prop.csv", prop);
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0);
    auto pw = lines(wf.read("pw-cntl-data.txt"));
    ASSERT_EQ(pw.size(), 4u);
    EXPECT_EQ(pw[1], "        3 1004");
    EXPECT_EQ(pw[3], "     0     1.75000E+02   0.000");
    // The master control file holds the same limit in its own field.
    EXPECT_EQ(lines(wf.read("t-cntl-data.txt"))[1],
              "         6        3        1        1     1004     1000");
}

TEST(ModelprepVoltList, RegionListsEveryPropertyNumberOfItsElements)
{
    // Two coil quadrilaterals in region 1: at 150 degrees one sits in column
    // 1; step 1 gives the other (thermal) its nodes' 190 degrees, column 2.
    std::vector<MshNode> nodes = {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}};
    std::vector<MshElem> elems = {{204, 1, {1, 2, 5, 4}}, {204, 2, {2, 3, 6, 5}}};
    std::string ana = replace(tiny_ana("AXIS", 20.0), "20.000000,25.0", "20.0,150.0");
    ana = replace(ana, "2,BILL,2,1,0,1", "2,BILL,1,1,1,1");
    WorkFolder wf;
    write_tiny(wf, ana);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    wf.write("sc-npresl-struct.tmp",
             nresl_records({{2, 190.0}, {3, 190.0}, {5, 190.0}, {6, 190.0}}));
    ASSERT_EQ(run_modelprep(wf, {"1", "0"}), 0);
    auto felm = lines(wf.read("t-felm-data.txt"));
    EXPECT_EQ(felm[0], "       1 204   101");
    EXPECT_EQ(felm[2], "       2 204   202");
    EXPECT_EQ(wf.read("t-volt-data.txt"),
              "  100\n101  -1   1\n202  -1   2\n0 0 0\n0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
    EXPECT_EQ(wf.read("pw-setsum-data.txt"),
              "         0         0         1\n       202       202         1\n"
              "         0         0         0\n");
    // Axisymmetric: no node is held, and fort.15 ends with the switch 1.
    EXPECT_EQ(wf.read("t-fixc-data.txt"), "0 0 0.0 0.0 0 0 0.0\n0 0.0 0.0 0 0.0\n");
    EXPECT_EQ(wf.read("t-dimension-data.txt"), "1\n");
    EXPECT_EQ(wf.read("fort.15"), "2.500000 1.000000 0 2 50.000000 1\n");
}

TEST(ModelprepVoltList, EarlierListStaysWhenNoRegionHasTheFlag)
{
    WorkFolder wf;
    write_tiny(wf, replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"));
    wf.write("t-volt-data.txt", "front end's own\n");
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0);
    EXPECT_EQ(wf.read("t-volt-data.txt"), "front end's own\n");
}

// The front end's files as a spreadsheet or another system saves them:
// CR LF line ends, a byte-order mark before the first line ("CSV UTF-8").
// Each form reads as the plain files do.
TEST(ModelprepReading, CrLfLinesAndByteOrderMarksAreRead)
{
    using Form = std::function<std::string(std::string)>;
    const Form plain = [](std::string s) { return s; };
    const Form crlf = [](std::string s) {
        for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 2))
            s.replace(at, 1, "\r\n");
        return s;
    };
    const Form bom = [](std::string s) { return "\xEF\xBB\xBF" + s; };
    struct Case {
        const char* name;
        Form ana, prop, msh;
    };
    const Case cases[] = {
        {"CR LF lines", crlf, crlf, crlf},
        {"Prop.csv saved as CSV UTF-8", plain, [&](std::string s) { return bom(crlf(s)); }, plain},
        {"a byte-order mark before each file", bom, bom, bom},
    };
    WorkFolder ref;
    write_tiny(ref);
    ASSERT_EQ(run_modelprep(ref, {"0", "0"}), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        write_tiny(wf);
        wf.write("Ana.csv", c.ana(tiny_ana()));
        wf.write("Prop.csv", c.prop(tiny_prop));
        wf.write("Model.msh", c.msh(selka_test::msh_text(tiny_nodes, tiny_elems)));
        ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
        EXPECT_EQ(wf.files(), ref.files());
        for (const std::string& name : ref.files())
            if (name != "Ana.csv" && name != "Prop.csv" && name != "Model.msh") {
                EXPECT_EQ(wf.read(name), ref.read(name)) << name;
            }
    }
}

// The mark is skipped once, before the first line: anywhere else it is
// three characters that no number begins with, and the line numbers stay
// those an editor shows.
TEST(ModelprepReading, AByteOrderMarkElsewhereIsRefused)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string body = std::string(tiny_prop).substr(2);   // after "3\n"
    struct Case {
        const char* name;
        std::string prop;
        std::string what;
    };
    const std::string inside =
        "\" is no integer: a byte-order mark <U+FEFF> inside the file (a reader skips one only "
        "before the file's first line) at Prop.csv, line ";
    const Case cases[] = {
        {"after a blank", " " + mark + "3\n" + body, "entry count \"<U+FEFF>3" + inside + "1"},
        {"a second mark", mark + mark + "3\n" + body, "entry count \"<U+FEFF>3" + inside + "1"},
        {"before line 2", "3\n" + mark + body, "material number \"<U+FEFF>5" + inside + "2"},
        {"a skipped mark before a count that is none", mark + "x\n" + body,
         "entry count \"x\" is no integer at Prop.csv, line 1"},
    };
    for (const auto& [name, prop, what] : cases) {
        SCOPED_TRACE(name);
        WorkFolder wf;
        write_tiny(wf);
        wf.write("Prop.csv", prop);
        EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
        EXPECT_EQ(wf.stderr_text(), std::string("modelprep: Error. ") + what + ".\n");
    }
}

} // namespace

namespace {

TEST(ModelprepReading, MaterialsMissingFromThePropertyTableNeedNoColumnsWithoutElements)
{
    // Region 3 has no elements; its materials 9 and 8 are not in "Prop.csv".
    WorkFolder wf;
    write_tiny(wf, replace(tiny_ana(), "3,COIL,1,1,0,0", "3,COIL,9,8,0,0"));
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0);
    std::string prop = wf.read("t-prop-data.txt");
    EXPECT_EQ(std::count(prop.begin(), prop.end(), '\n'), 6 * 5 + 1);
    EXPECT_EQ(prop.find("         3        "), std::string::npos);
    EXPECT_EQ(wf.read("bh-table-data.txt"), golden_bh);
}

} // namespace

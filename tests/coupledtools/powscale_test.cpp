// powscale on a small mesh text and power file: the listed regions scaled,
// every other byte copied, records paired with element lines by position
// and each of the element its line holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "coupled_fixture.hpp"
#include "msh_fixture.hpp"

using namespace coupled_test;

namespace {

// Elements of regions 3, 1, 3 (a quadrilateral) and 2.
struct ScaleInputs {
    // The factor stands before the comma, so 2.0 doubles the power of a listed region.
    std::string anap = "2.0,0\n";
    // The values to scale stand between the first line and the closing line of zeros. Of the two
    // listed, 3 is a region of the mesh and 101 is not.
    std::string setsum = "         0         0         1\n"
                         "         3         3         1\n"
                         "       101       101         1\n"
                         "         0         0         0\n";
    std::string msh;
    std::string power;

    ScaleInputs()
    {
        using selka_test::MshElem;
        const std::vector<selka_test::MshNode> nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}};
        // Region 3 is held by elements 1 and 3, with an element of region 1 between them. A
        // program that scaled by record order rather than by region would therefore give other
        // numbers.
        const std::vector<MshElem> elems = {
            {203, 3, {1, 2, 3}}, {203, 1, {1, 3, 4}}, {204, 3, {2, 5, 3, 4}}, {203, 2, {1, 2, 4}}};
        msh = selka_test::msh_text(nodes, elems);
        // Each power equals its element's position, so a wrong output shows at once which record
        // was scaled. The 56 zero bytes are the end record.
        power = records({1.0, 2.0, 3.0, 4.0}) + std::string(56, '\0');
    }
    // Reserved words and properties that do not follow the mesh show that
    // nothing but pj changes.
    static std::string records(const std::vector<double>& pj, const std::vector<int>& noe = {})
    {
        std::string s;
        // Without noe the records are numbered 1, 2, 3, ... by position. A given noe must hold at
        // least as many numbers as pj, since it is indexed without a check.
        for (std::size_t i = 0; i < pj.size(); ++i)
            s += pw(noe.empty() ? static_cast<int>(i + 1) : noe[i], pj[i], 7, 0x5a5a);
        return s;
    }
    static ScaleInputs changed(const std::function<void(ScaleInputs&)>& change)
    {
        // Every case starts from fresh default inputs and alters only what it tests, so no change
        // carries over into the next case.
        ScaleInputs in;
        change(in);
        return in;
    }
    void write(const WorkFolder& wf) const
    {
        wf.write("AnaP.csv", anap);
        wf.write("pw-setsum-data.txt", setsum);
        wf.write("Model.msh", msh);
        // The input name ends in structd and the output name in struct; the tests rely on the two
        // being different files.
        wf.write("pw-eresl-structd.tmp", power);
    }
};

} // namespace

TEST(Powscale, ScalesTheListedRegionsOnly)
{
    struct Case {
        const char* name;
        std::function<void(ScaleInputs&)> change;
        std::string expect;
    };
    const std::string end = std::string(56, '\0');
    const std::vector<Case> cases = {
        {"region 3 doubled, property 101 matches no region", [](ScaleInputs&) {},
         ScaleInputs::records({2.0, 2.0, 6.0, 4.0}) + end},
        {"empty list",
         [](ScaleInputs& in) { in.setsum = "0 0 1\n0 0 0\n"; },
         ScaleInputs::records({1.0, 2.0, 3.0, 4.0}) + end},
        {"CR LF texts",
         [](ScaleInputs& in) {
             // The list is out of order and leaves out region 3. Elements 2 and 4 are halved, 2.0
             // to 1.0 and 4.0 to 2.0, while 1 and 3 keep their powers.
             in.setsum = "0 0 1\r\n2 2 1\r\n1 1 1\r\n0 0 0\r\n";
             in.anap = "0.5\r\n";
         },
         ScaleInputs::records({1.0, 1.0, 3.0, 2.0}) + end},
        {"a byte-order mark before each text, as a spreadsheet writes",
         [](ScaleInputs& in) {
             // The loop goes over pointers so that the insertion changes the inputs themselves.
             // The power file is left out because it holds binary records, not text.
             for (std::string* text : {&in.anap, &in.setsum, &in.msh})
                 text->insert(0, "\xEF\xBB\xBF");
         },
         ScaleInputs::records({2.0, 2.0, 6.0, 4.0}) + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        ScaleInputs::changed(c.change).write(wf);
        // A failed run ends the test here, since its output could not be compared.
        ASSERT_EQ(wf.run("powscale"), 0);
        // The comparison covers the whole file, so element numbers, reserved words and the end
        // record must come through unchanged too.
        EXPECT_EQ(wf.read("pw-eresl-struct.tmp"), c.expect);
        EXPECT_EQ(wf.stdout_text(), "");
    }
}

// A failed run leaves no output, not even the records before its error;
// its line names the file at fault.
TEST(Powscale, ErrorsEndWithStatusOne)
{
    struct Case {
        const char* name;
        std::function<void(ScaleInputs&)> change;
        // Any part of the expected message may stand here, not just a file name. With nullptr a
        // case checks only the status and the missing output.
        const char* file = nullptr;   // what standard error names, when given
    };
    const std::string end = std::string(56, '\0');
    const std::vector<Case> cases = {
        {"one record more than the element lines",
         [](ScaleInputs& in) { in.power += ScaleInputs::records({9.0}); },
         "pw-eresl-structd.tmp"},
        {"empty power file", [](ScaleInputs& in) { in.power.clear(); }, "pw-eresl-structd.tmp"},
        {"first record alone",
         [](ScaleInputs& in) { in.power = ScaleInputs::records({1.0}); },
         "pw-eresl-structd.tmp"},
        {"fewer records than elements, with the end record",
         [end](ScaleInputs& in) { in.power = ScaleInputs::records({1.0, 2.0}) + end; },
         "pw-eresl-structd.tmp"},
        {"every element's record, no end record",
         [](ScaleInputs& in) { in.power = ScaleInputs::records({1.0, 2.0, 3.0, 4.0}); },
         "pw-eresl-structd.tmp"},
        {"a record cut short",
         [](ScaleInputs& in) { in.power.resize(in.power.size() - 8); },
         "pw-eresl-structd.tmp"},
        {"more than 99 listed values",
         [](ScaleInputs& in) {
             in.setsum = "0 0 1\n";
             // This lists 1 to 100, one value above the limit of 99.
             for (int k = 1; k <= 100; ++k)
                 in.setsum += std::to_string(k) + " " + std::to_string(k) + " 1\n";
             in.setsum += "0 0 0\n";
         }},
        {"factor missing", [](ScaleInputs& in) { in.anap = "x\n"; }, "AnaP.csv"},
        // Read as 5 or 2 before.
        {"factor 5O", [](ScaleInputs& in) { in.anap = "5O\n"; },
         "factor \"5O\" is no number: the letter O after its digits (a 0 typed as O?) at "
         "AnaP.csv, line 1."},
        {"factor 2.0abc", [](ScaleInputs& in) { in.anap = "2.0abc,0\n"; }, "AnaP.csv, line 1"},
        {"factor 1e999", [](ScaleInputs& in) { in.anap = "1e999\n"; }, "AnaP.csv, line 1"},
        // One record missing and another twice keep the count: every later
        // element would take its neighbour's power.
        {"element 2's record missing, element 3's twice",
         [end](ScaleInputs& in) {
             // There are still four records for four elements, so a count would pass. Only the
             // element number inside record 2 gives the error away.
             in.power = ScaleInputs::records({1.0, 3.0, 3.0, 4.0}, {1, 3, 3, 4}) + end;
         },
         "record 2 of pw-eresl-structd.tmp is of element 3 where Model.msh has element 2 (line"},
        {"two records swapped",
         [end](ScaleInputs& in) {
             // Count and set of numbers are both right here; only the order differs, first at
             // record 2.
             in.power = ScaleInputs::records({1.0, 2.0, 3.0, 4.0}, {1, 3, 2, 4}) + end;
         },
         "record 2 of pw-eresl-structd.tmp is of element 3"},
        // The records follow the written numbers, which every other reader
        // takes for positions.
        {"element lines numbered 1, 3, 2, 4",
         [end](ScaleInputs& in) {
             // The search text is 11 characters long, as is its replacement, so the line keeps its
             // length. After this step two lines carry the number 3, and the type 204 in the next
             // search picks the quadrilateral rather than the line just renumbered.
             in.msh.replace(in.msh.find("    2,  203"), 11, "    3,  203");
             in.msh.replace(in.msh.find("    3,  204"), 11, "    2,  204");
             // The records carry the same order 1, 3, 2, 4 as the written numbers, so comparing
             // the two would find no difference. The refusal has to come from checking the mesh
             // numbers against their positions.
             in.power = ScaleInputs::records({1.0, 2.0, 3.0, 4.0}, {1, 3, 2, 4}) + end;
         },
         "element number 3 is not its position 2 in the list: number the lines 1, 2, 3, ... "
         "in order (Model.msh, line"},
        {"mesh without CONC",
         [](ScaleInputs& in) { in.msh = in.msh.substr(0, in.msh.find("CONC")); }},
        {"element line cut",
         [](ScaleInputs& in) { in.msh.insert(in.msh.find("    2,  203"), "    9,  203\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        ScaleInputs::changed(c.change).write(wf);
        // An older output is planted first. Its absence after the run shows that a failing run
        // removes it, not merely that nothing new was written.
        wf.write("pw-eresl-struct.tmp", "an earlier run's");
        EXPECT_EQ(wf.run("powscale"), 1);
        EXPECT_FALSE(wf.exists("pw-eresl-struct.tmp"));
        // The guard is needed because searching a string for a null pointer is undefined.
        if (c.file != nullptr) {
            const std::string err = wf.stderr_text();
            EXPECT_NE(err.find("Error."), std::string::npos) << err;
            EXPECT_NE(err.find(c.file), std::string::npos) << err;
        }
    }
}

// A folder where the power file belongs is no empty power file.
TEST(Powscale, FolderForThePowerFileIsRefused)
{
    WorkFolder wf;
    ScaleInputs().write(wf);
    // The regular file has to go first, as a directory can't be created under a name already in
    // use.
    std::filesystem::remove(wf.file("pw-eresl-structd.tmp"));
    std::filesystem::create_directory(wf.file("pw-eresl-structd.tmp"));
    EXPECT_EQ(wf.run("powscale"), 1);
    // On Linux a directory can be opened for reading and only the read then fails, so a reader
    // that tests just the open could take it for an empty file. The message must speak of opening.
    EXPECT_NE(wf.stderr_text().find("Can't open pw-eresl-structd.tmp"), std::string::npos)
        << wf.stderr_text();
    EXPECT_FALSE(wf.exists("pw-eresl-struct.tmp"));
}

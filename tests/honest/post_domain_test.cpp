// The fields a user writes or edits for the post-processing programs,
// gridform and elmorient, each with a value just outside its domain: refused
// with an "Error." line naming the file and the line, before any result is
// written; or, where the value is legal but almost surely a slip, taken
// with a "Note." (status unchanged) or "Warning." (status 2) on standard
// error that names them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "post_runs.hpp"

using selka_test::WorkFolder;

namespace {

struct DomainRow {
    const char* program;
    const char* field;   // the field and its value
    const char* file;
    std::string text;
    int status;
    std::vector<std::string> stderr_has;
};

const post_runs::PostRun& post_run(const std::string& program)
{
    for (const post_runs::PostRun& p : post_runs::post_runs())
        if (program == p.program)
            return p;
    throw std::runtime_error("no post run " + program);
}

void write_setup(const std::string& program, const WorkFolder& wf)
{
    if (program == "elmorient") {
        wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
        wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
    } else if (program == "gridform") {
        wf.write("Model.msh", post_runs::triangle_msh());
    } else {
        post_run(program).write(wf);
    }
}

// The logs a run keeps whatever its end.
const std::set<std::string> logs = {"losscalc.log",  "coilcalc.log", "heatprop.log",
                                    "heatcheck.log", "losssum.log"};

const std::string cntl_tail = "3 2\n";   // losscalc's limits line

std::vector<DomainRow> rows()
{
    const std::string mesh = post_runs::triangle_msh();
    const auto element_line = [&](const std::string& from, const std::string& to) {
        std::string m = mesh;
        return m.replace(m.find(from), from.size(), to);
    };
    const std::string heat_head = "1\n1 20 1 2 3 4 0\n";
    const std::string heat_end = "0 0 0 0 0 0 0\n0\n";
    return {
        // pw-cntl-data.txt
        {"losscalc", "time step -0.5", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 -0.5\n", 1,
         {"time step(delta_t) -0.5 below 0", "pw-cntl-data.txt, line 4"}},
        {"losscalc", "frequency -50", "pw-cntl-data.txt", "2 2 1 0\n3 2\n0 0\n0 -50 0\n", 1,
         {"frequency -50 below 0", "pw-cntl-data.txt, line 4"}},
        {"losscalc", "tolerance -1e-9", "pw-cntl-data.txt", "1 2 1 0\n3 2\n1 -1e-9\n1 0.5\n", 1,
         {"field 2 \"-1e-9\" below 0 at pw-cntl-data.txt, line 3."}},
        {"losscalc", "maxfelm 1000000000 (ten characters)", "pw-cntl-data.txt",
         "1 2 1 0\n1000000000 2\n0 0\n1 0.5\n", 1,
         {"field 1 \"1000000000\" is longer than the 9 characters of an integer field at "
          "pw-cntl-data.txt, line 2."}},
        {"losscalc", "maxfelm 999999999, the largest", "pw-cntl-data.txt",
         "1 2 1 0\n999999999 2\n0 0\n1 0.5\n", 0, {}},
        {"losscalc", "fields separated by commas", "pw-cntl-data.txt", "1,2,1,0\n3 2\n0 0\n1 0.5\n",
         1,
         {"Note. the fields of pw-cntl-data.txt are separated by blanks: a comma is no separator",
          "no. of parameters is illegal", "pw-cntl-data.txt, line 1"}},
        {"losscalc", "tolerance given with switch 0", "pw-cntl-data.txt",
         "1 2 1 0\n3 2\n0 1e-10\n1 0.5\n", 0,
         {"Note. the tolerance 1e-10 is not used", "pw-cntl-data.txt, line 3"}},
        // The harmonic files are not there: the note comes before the end.
        {"losscalc", "phase given with isw_phase 0", "pw-cntl-data.txt",
         "2 2 1 0\n3 2\n0 0\n0 50 30\n", 1,
         {"Note. the phase 30 degrees is not used", "pw-cntl-data.txt, line 4"}},
        // pw-propev-data.txt
        {"losscalc", "a property twice", "pw-propev-data.txt",
         "1 0\n0 1 0 0 5 0\n1 0\n0 1 0 0 6 0\n0 0\n", 1,
         {"property 1 has two entries in pw-propev-data.txt (lines 1 and 3)",
          "pw-propev-data.txt, line 3"}},
        {"losscalc", "isw 1 without isw_e0vect", "pw-propev-data.txt",
         "1 1\n0 1 0 0 5 0\n0 0\n", 0,
         {"Note. isw 1 of property 1 is not used", "pw-propev-data.txt, line 1"}},
        {"losscalc", "direction 0 with a magnitude", "pw-propev-data.txt",
         "1 0\n0 0 0 0 5 0\n0 0\n", 0,
         {"Note. the direction of property 1", "pw-propev-data.txt, line 2"}},
        // The fixture's t-lcs-data.txt defines no system: the power step
        // would stop at the first element of property 1, naming no line.
        {"losscalc", "local system 2 that t-lcs-data.txt lacks", "pw-propev-data.txt",
         "1 0\n2 0 0 1 5 0\n0 0\n", 1,
         {"local system 2 of property 1 is not in t-lcs-data.txt", "which defines none",
          "pw-propev-data.txt, line 2: 2 0 0 1 5 0"}},
        {"losscalc", "local system 1 that t-lcs-data.txt lacks, magnitude 0",
         "pw-propev-data.txt", "1 0\n1 0 0 1 0 0\n0 0\n", 1,
         {"local system 1 of property 1 is not in t-lcs-data.txt", "pw-propev-data.txt, line 2"}},
        // pw-setsum-data.txt
        {"losscalc", "a range beyond the model: totals of no element", "pw-setsum-data.txt",
         "0 0 1\n2 2 1\n0 0 0\n", 0,
         {"losscalc: Note. The totals cover no element", "so each total is 0."}},
        {"losscalc", "first 1000000000 (ten characters)", "pw-setsum-data.txt",
         "0 0 1\n1000000000 0 0\n0 0 0\n", 1,
         {"field 1 \"1000000000\" is longer than the 9 characters of an integer field at "
          "pw-setsum-data.txt, line 2."}},
        {"losscalc", "range 2 to 1 step 1", "pw-setsum-data.txt", "0 0 1\n2 1 1\n0 0 0\n", 1,
         {"loop of nop is illegal", "pw-setsum-data.txt, line 2"}},
        {"losscalc", "property 5 of maxprp 2", "pw-setsum-data.txt", "0 0 1\n5 5 1\n0 0 0\n", 1,
         {"prop no. over the limit", "pw-setsum-data.txt, line 2"}},
        // fort.15
        {"coilcalc", "scale -1", "fort.15", "2.0 -1.0 0 1 50.0 0\n", 1,
         {"scale (field 2) -1 below 0", "fort.15, line 1"}},
        {"coilcalc", "reactance factor -50", "fort.15", "2.0 1.0 0 1 -50.0 0\n", 1,
         {"reactance factor (field 5) -50 below 0", "fort.15, line 1"}},
        {"coilcalc", "kind 3", "fort.15", "2.0 1.0 0 3 50.0 0\n", 2,
         {"Warning. kind 3 (field 4) names no analysis", "fort.15, line 1"}},
        {"coilcalc", "non-linear switch 3", "fort.15", "2.0 1.0 3 1 50.0 0\n", 0,
         {"Note. non-linear switch 3 (field 3) is taken as 2", "fort.15, line 1"}},
        {"coilcalc", "axisymmetry switch 2", "fort.15", "2.0 1.0 0 1 50.0 2\n", 0,
         {"Note. axisymmetry switch 2 (field 6) is taken as 0", "fort.15, line 1"}},
        {"coilcalc", "frequency 50,5 (a decimal comma)", "fort.15", "2.0 1.0 0 1 50,5 0\n", 1,
         {"field 5 \"50,5\" has a decimal comma, which is read as 50: fort.15 takes a decimal "
          "point (50.5)",
          "fort.15, line 1"}},
        {"coilcalc", "frequency 50,5 as the last field", "fort.15", "2.0 1.0 0 1 50,5\n", 1,
         {"field 5 \"50,5\" has a decimal comma", "fort.15, line 1"}},
        {"coilcalc", "current 0,5 (a decimal comma, not a zero current)", "fort.15",
         "0,5 1.0 0 1 50.0 0\n", 1,
         {"field 1 \"0,5\" has a decimal comma, which is read as 0", "fort.15, line 1"}},
        // Commas alone between the fields: a list, read as before.
        {"coilcalc", "a line of commas alone", "fort.15", "2,1,0,1,50,0\n", 0, {}},
        {"coilcalc", "a seventh field", "fort.15", "2.0 1.0 0 1 50.0 0 9\n", 0,
         {"Note. the line holds 7 fields: field 7 on (\"9\") is not read, coilcalc takes six",
          "fort.15, line 1"}},
        // heatprop.inp
        {"heatprop", "a block without rows", "heatprop.inp", "1\n" + heat_end, 1,
         {"property 1 (block at line 1) has no table row: line 2 ends it",
          "heatprop.inp, line 2"}},
        {"heatprop", "an empty file", "heatprop.inp", "", 1,
         {"heatprop.inp is empty: end of file where line 1 (a property number) is due",
          "heatprop.inp, line 1"}},
        {"heatprop", "temperature -300", "heatprop.inp", "1\n1 -300 1 2 3 4 0\n" + heat_end, 1,
         {"temperature -300 below absolute zero", "heatprop.inp, line 2"}},
        {"heatprop", "temperatures descending", "heatprop.inp",
         heat_head + "2 10 5 10 19 44 0\n" + heat_end, 1,
         {"temperature 10 below the row before's 20", "heatprop.inp, line 3"}},
        {"heatprop", "conductivity -1", "heatprop.inp", "1\n1 20 -1 2 3 4 0\n" + heat_end, 1,
         {"electrical conductivity -1 below 0", "heatprop.inp, line 2"}},
        {"heatprop", "permeability -2", "heatprop.inp", "1\n1 20 1 -2 3 4 0\n" + heat_end, 1,
         {"permeability -2 below 0", "heatprop.inp, line 2"}},
        {"heatprop", "thermal conductivity -3", "heatprop.inp", "1\n1 20 1 2 -3 4 0\n" + heat_end,
         1, {"thermal conductivity -3 below 0", "heatprop.inp, line 2"}},
        {"heatprop", "heat capacity -4", "heatprop.inp", "1\n1 20 1 2 3 -4 0\n" + heat_end, 1,
         {"heat capacity -4 below 0", "heatprop.inp, line 2"}},
        {"heatprop", "a property twice", "heatprop.inp",
         heat_head + "0 0 0 0 0 0 0\n" + heat_head + heat_end, 0,
         {"Note. property 1 has a second block (the first at line 1)", "heatprop.inp, line 4"}},
        {"heatprop", "mu0 typed without its e-6", "heatprop.inp",
         "1\n1 20 1 1.2566 3 4 0\n" + heat_end, 0,
         {"Note. the permeability 1.2566 H/m is mu0 (1.2566e-6 H/m) times 1e6",
          "heatprop.inp, line 2"}},
        {"heatprop", "mu below half of mu0", "heatprop.inp", "1\n1 20 1 1e-9 3 4 0\n" + heat_end,
         0, {"Note. the permeability 1e-09 H/m is below half of mu0", "heatprop.inp, line 2"}},
        {"heatprop", "a block of a property no element has", "heatprop.inp",
         "3\n1 20 1 2 3 4 0\n" + heat_end, 0,
         {"Note. no element of sc-felm-struct.tmp has property 3: its block sets nothing",
          "heatprop.inp, line 1"}},
        {"heatprop", "a row of commas", "heatprop.inp", "1\n1,20,1,2,3,4,0\n" + heat_end, 1,
         {"Note. the fields of heatprop.inp are separated by blanks", "heatprop.inp, line 2"}},
        {"heatprop", "property 1000000000 (ten characters)", "heatprop.inp",
         "1000000000\n1 20 1 2 3 4 0\n" + heat_end, 1,
         {"field 1 \"1000000000\" is longer than the 9 characters of an integer field at "
          "heatprop.inp, line 1."}},
        // heatcheck.inp
        {"heatcheck", "a second line", "heatcheck.inp", "1\n0.5\n", 0,
         {"Note. only line 1 is read (the tolerance 1): this line is not used",
          "heatcheck.inp, line 2"}},
        {"heatcheck", "an empty file", "heatcheck.inp", "", 1,
         {"heatcheck.inp is empty: end of file where line 1 (the tolerance) is due",
          "heatcheck.inp, line 1"}},
        {"heatcheck", "tolerance -1", "heatcheck.inp", "-1\n", 1,
         {"tolerance -1 below 0", "heatcheck.inp, line 1"}},
        {"heatcheck", "tolerance 0", "heatcheck.inp", "0\n", 0,
         {"Note. a tolerance of 0 is never passed", "heatcheck.inp, line 1"}},
        // AnaP.csv and powscale's reading of pw-setsum-data.txt
        {"powscale", "factor -2", "AnaP.csv", "-2\n", 1,
         {"the factor -2 is below 0", "AnaP.csv, line 1"}},
        {"powscale", "factor 0", "AnaP.csv", "0\n", 0,
         {"Note. the factor is 0", "AnaP.csv, line 1"}},
        {"powscale", "factor 1,5 (a decimal comma)", "AnaP.csv", "1,5\n", 1,
         {"the factor \"1,5\" has a decimal comma, which is read as 1", "AnaP.csv, line 1"}},
        {"powscale", "factor 1.5 2.5", "AnaP.csv", "1.5 2.5\n", 0,
         {"Note. only the first value, 1.5, is the factor: the rest of the line (\"2.5\")",
          "AnaP.csv, line 1"}},
        {"powscale", "factor 2,0 (2 either way)", "AnaP.csv", "2,0\n", 0,
         {"Note. only the first value, 2, is the factor", "AnaP.csv, line 1"}},
        {"powscale", "a second factor on line 2", "AnaP.csv", "2\n3\n", 0,
         {"Note. only the first value, 2 (line 1), is the factor", "AnaP.csv, line 2"}},
        {"powscale", "property 103: region 3 of column 1", "pw-setsum-data.txt",
         "0 0 1\n103 103 1\n0 0 0\n", 0,
         {"Note. 103 is the property of region 3 in temperature column 1",
          "pw-setsum-data.txt, line 2"}},
        {"powscale", "region 7, which no element has", "pw-setsum-data.txt",
         "0 0 1\n7 7 1\n0 0 0\n", 0,
         {"Note. no element of Model.msh is of region 7: it scales nothing",
          "pw-setsum-data.txt, line 2"}},
        {"powscale", "the header line left out", "pw-setsum-data.txt", "3 3 1\n0 0 0\n", 0,
         {"Note. line 1 (\"3 3 1\") reads as the range of region 3, but line 1 is the header "
          "(\"0 0 1\") and is not read",
          "pw-setsum-data.txt, line 1"}},
        {"powscale", "a header of another form, not a range", "pw-setsum-data.txt",
         "0 0 0\n3 3 1\n0 0 0\n", 0, {}},
        // pw-eresl1-struct.tmp of losssum: the first file has elements 1, 2.
        {"losssum", "a second file that ends after element 1", "pw-eresl1-struct.tmp",
         post_runs::pw(1, 9.0) + post_runs::pw_end, 1,
         {"It ends early: record 2 is its end record, where pw-eresl-struct.tmp goes on with "
          "element 2 (pw-eresl1-struct.tmp holds 1 element record)"}},
        {"losssum", "a second file cut after element 1", "pw-eresl1-struct.tmp",
         post_runs::pw(1, 9.0), 1, {"It ends early: record 2 is past the file's end"}},
        {"powscale", "region -3", "pw-setsum-data.txt", "0 0 1\n-3 0 0\n0 0 0\n", 1,
         {"region -3 below 1", "pw-setsum-data.txt, line 2"}},
        {"powscale", "range 3 to 5", "pw-setsum-data.txt", "0 0 1\n3 5 1\n0 0 0\n", 1,
         {"the range 3 to 5 names more than one region", "pw-setsum-data.txt, line 2"}},
        // Model.msh (gridform) and t-felm-data.txt (elmorient)
        {"gridform", "element type 206", "Model.msh", element_line("  203,", "  206,"), 1,
         {"element type 206 is neither 203", "Model.msh, line 11"}},
        {"gridform", "region 0", "Model.msh", element_line("  203,    3,", "  203,    0,"), 1,
         {"region 0 below 1", "Model.msh, line 11"}},
        {"elmorient", "element type 206", "t-felm-data.txt", "1 206 1\n1 3 2\n0 0 0\n", 1,
         {"element type 206 is neither 203", "t-felm-data.txt, line 1"}},
    };
}

} // namespace

TEST(PostDomain, EachFieldOutsideItsDomain)
{
    for (const DomainRow& r : rows()) {
        SCOPED_TRACE(std::string(r.program) + ": " + r.field);
        WorkFolder wf;
        write_setup(r.program, wf);
        wf.write(r.file, r.text);
        const std::set<std::string> inputs = wf.files();
        EXPECT_EQ(wf.run(r.program), r.status);
        for (const std::string& s : r.stderr_has)
            EXPECT_NE(wf.stderr_text().find(s), std::string::npos) << wf.stderr_text();
        if (r.stderr_has.empty()) {
            EXPECT_EQ(wf.stderr_text(), "");
        }
        if (r.status == 1) {
            // Refused before any result was written: its logs alone, and
            // coilcalc's banner with an empty list.
            for (const std::string& f : wf.files_besides(inputs))
                if (f == "fort.17")
                    EXPECT_EQ(wf.read(f), "");
                else if (f == "fort.16")
                    EXPECT_EQ(wf.read(f).find("\x82\x71"), std::string::npos) << "R written";
                else
                    EXPECT_TRUE(logs.count(f) == 1 || f.ends_with(".log")) << f;
        }
    }
}

// Cases that change more than one file of the fixture.
TEST(PostDomain, ACauseInAnotherFileIsNamed)
{
    struct Row {
        const char* name;
        std::function<void(const WorkFolder&)> change;
        int status;
        std::vector<std::string> stderr_has;
    };
    const std::vector<Row> rows = {
        // The planar fixture made 3-D by the missing file: the cause is on
        // standard error, not in the log alone.
        {"t-dimension-data.txt missing",
         [](const WorkFolder& wf) { std::filesystem::remove(wf.file("t-dimension-data.txt")); },
         1,
         {"finite element type no. is illegal. noe = 1",
          "type 204 is of a planar or axisymmetric model, but t-dimension-data.txt is missing, "
          "so the run is 3-D: run modelprep (or inpsplit) again, or restore the file."}},
        {"local system 1 that t-lcs-data.txt defines",
         [](const WorkFolder& wf) {
             wf.write("t-lcs-data.txt", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n");
             wf.write("pw-propev-data.txt", "1 0\n1 0 0 1 5 0\n0 0\n");
         },
         0, {}},
        // Kind 0 takes no impressed field: its system is not looked at, as
        // before.
        {"kind 0 with a local system t-lcs-data.txt lacks",
         [](const WorkFolder& wf) {
             wf.write("pw-cntl-data.txt", "0 0 1 0\n3 2\n0 0\n0 0.5\n");
             wf.write("pw-propev-data.txt", "1 0\n2 0 0 1 5 0\n0 0\n");
         },
         1, {"Can't open sc-felm-struct.tmp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        post_run("losscalc").write(wf);
        r.change(wf);
        EXPECT_EQ(wf.run("losscalc"), r.status) << wf.stderr_text();
        for (const std::string& s : r.stderr_has)
            EXPECT_NE(wf.stderr_text().find(s), std::string::npos) << wf.stderr_text();
        if (r.status == 0) {
            EXPECT_EQ(wf.stderr_text(), "");
        }
    }
}

// A conducting source region whose eddy current is free: jc = j0 + je = 3,
// ec = e = -4 (no impressed field) in both elements, so pj = jc ec = -12
// W/m³ and the Joule total over the areas 0.5 and 0.25 m² is -9 W/m. The
// total keeps line 30 of the log, which reswrite reads; the warning follows
// the block, and the run ends with status 2.
TEST(PostDomain, AJouleTotalBelowZeroIsAWarning)
{
    WorkFolder wf;
    post_run("losscalc").write(wf);
    std::vector<at_eresl> eresl(2);
    for (int k = 0; k < 2; ++k) {
        eresl[k].noe = k + 1;
        eresl[k].itype = 204;
        eresl[k].nop = 1;
        eresl[k].j[2] = 1.0;
        eresl[k].e[2] = -4.0;
    }
    wf.write("at-eresl-struct.tmp", selka_test::records_bytes(eresl));
    EXPECT_EQ(wf.run("losscalc"), 2) << wf.stderr_text();
    const std::vector<std::string> lines = selka_test::lines_of(wf.read("losscalc.log"));
    ASSERT_GT(lines.size(), 31u);
    char word1[32], word2[32];
    double total = 0.0;
    ASSERT_EQ(std::sscanf(lines[29].c_str(), "%31s%31s%lf", word1, word2, &total), 3) << lines[29];
    EXPECT_STREQ(word1, "pj(=jc*ec)");
    EXPECT_NEAR(total, -9.0, 1e-4);
    std::size_t warning = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("Warning. The Joule total pj = -9.00000e+00 is below 0") !=
            std::string::npos)
            warning = k;
    EXPECT_GT(warning, 29u);
    EXPECT_NE(wf.stderr_text().find("Warning. The Joule total"), std::string::npos);
    EXPECT_NE(wf.stderr_text().find("e0 = j0/sigma"), std::string::npos);
    // The results are written whole all the same.
    EXPECT_TRUE(wf.exists("pw-eresl-struct.tmp"));
}

// losssum without the second file: legal (no earlier run kept), every pj
// 0, said on standard error.
TEST(PostDomain, LosssumWithoutTheSecondFileSaysSo)
{
    WorkFolder wf;
    post_run("losssum").write(wf);
    std::filesystem::remove(wf.file("pw-eresl1-struct.tmp"));
    EXPECT_EQ(wf.run("losssum"), 0);
    EXPECT_NE(wf.stderr_text().find("losssum: Note. pw-eresl1-struct.tmp is missing: every pj of "
                                    "pw-eresl2-struct.tmp is 0"),
              std::string::npos)
        << wf.stderr_text();
    EXPECT_EQ(wf.read("pw-eresl2-struct.tmp").size(), 2u * 56u);
}

// The domain of every field of "Ana.csv", "Prop.csv" and "Model.msh": a
// value outside it ends the run with its line and leaves none of the
// outputs (an earlier run's included); a legal value that is likely a slip
// gets a note and the run goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

// Builds the mesh text with the same writer as the other tests, so the replacement texts below
// must match its columns exactly: integers are five wide, as in "    2,  203,", and reals fourteen
// wide, as in "  1.000000E+01". A change of those widths would leave the Model.msh cases without
// their text to replace.
std::string tiny_msh() { return selka_test::msh_text(tiny_nodes, tiny_elems); }

// The tiny files with one text replaced in one of them.
struct Spoil {
    // Selects the text to edit by its content. write_spoiled compares it with the first two names
    // and takes any other value as the mesh, so a misspelt name would edit Model.msh.
    const char* file;   // "Ana.csv", "Prop.csv" or "Model.msh"
    // Where a short text could stand in several places, a line break anchors it: "\n50.0\n" is the
    // frequency line alone, and "\n    2," is the start of a numbered mesh line. The replacement
    // has to put back the breaks it takes, or the lines after it move up and the line named in the
    // expected message is another one.
    std::string from, to;
};

// Lays out a full set of input files with the edits applied in memory first. Every test that
// spoils a file goes through here, and an empty list gives the tiny files as they are.
void write_spoiled(const WorkFolder& wf, const std::vector<Spoil>& spoils)
{
    // Copies, so that the shared tiny texts stay as they are for the next case.
    std::string ana = tiny_ana(), prop = tiny_prop, msh = tiny_msh();
    // The order of the edits counts, since each one works on what the ones before it left. The
    // case that swaps two node lines needs this: node 2's line becomes "NODE 2", node 5's line
    // becomes node 2's, and then "NODE 2" becomes node 5's. Without the placeholder, two equal
    // lines would stand in the text after the first step and the last edit could not tell them
    // apart.
    for (const Spoil& s : spoils) {
        // A reference to one of the three strings, so that the assignment below changes the chosen
        // text itself and not a copy of it.
        std::string& text = std::string(s.file) == "Ana.csv" ? ana
                            : std::string(s.file) == "Prop.csv" ? prop
                                                               : msh;
        text = replace(text, s.from, s.to);
    }
    // Comes before the two writes below, because it lays out a complete set with its own property
    // and mesh files. Called after them, it would put the unspoiled texts back and those cases
    // would run on good input.
    write_tiny(wf, ana);
    wf.write("Prop.csv", prop);
    wf.write("Model.msh", msh);
}

// The outputs of a complete run of the mode and step on the tiny files.
std::set<std::string> outputs_of(const std::vector<std::string>& args)
{
    // A folder of its own keeps this complete run away from the spoiled files of the case that
    // asks for the list.
    WorkFolder wf;
    write_tiny(wf);
    // Taken after the inputs are written and before the run. The difference of the two listings is
    // then what the run made, so the test needs no list of output names that would have to follow
    // the program.
    const std::set<std::string> inputs = wf.files();
    // A failure here is reported but does not stop the helper. The caller then gets whatever files
    // the run left, perhaps too few, and its own checks on the outputs cover less.
    EXPECT_EQ(run_modelprep(wf, args), 0) << wf.stderr_text();
    return wf.files_besides(inputs);
}

// Starts with the bracket that closes the cause of the slip, so the text before it must leave one
// open: "(in double quotes" or case_slip. It also carries the place and the line break, and
// nothing may follow it in a case's error.
const std::string kind_rule =
    "): only \"2DIM\" as the line's first four characters is planar, any other kind "
    "axisymmetric at Ana.csv, line 2.\n";
// The cause shared by "2dim", " 2DIM", "2-DIM" and "2 Dim". The bracket stays open here for
// kind_rule to close. Quotes, an apostrophe and a byte-order mark have causes of their own and are
// written out in their cases.
const std::string case_slip = " reads as a mistyped \"2DIM\" (another case, a blank or a hyphen";
// The tiny files' air with the two B-H rows an electromagnetic run needs.
const Spoil air_rows = {"Prop.csv", "5,AIR,0,1,x\n1,0.0,0.0,0.0,1.0\n",
          "5,AIR,2,1,x\n1,0.0,0.0,0.0,1.0\n1,0.0,0.0\n2,1000.0,1000.0\n"};
// Steel (material 2, header line 10) without its B-H rows.
const std::vector<Spoil> no_steel_table = {
    {"Prop.csv", "STEEL,2,3", "STEEL,0,3"},
    {"Prop.csv", "1,0.0,0.0,0.0,0.0\n2,500.0,5000.0,4500.0,4000.0\n", ""}};
const std::string coil_rule = ": one coil line follows the coil header for each COIL region, and "
                              "Ana.csv has ";
// Follows the quoted value, and the place comes after it. Two cases share it: 0.0, and 1e-100,
// which is above zero and still under the limit. The second shows that a plain test for a positive
// number would not be enough.
const std::string time_step_rule =
    " not above 1e-60 in a segment with steps (the solvers take a shorter step for none and "
    "solve the steady state)";
const std::string no_title =
    "modelprep: the title line is missing: line 1 of Ana.csv is the analysis title and line 2 the "
    "model kind, but line 1 holds a model kind and line 2 a count.\n";

// The tiny files' lines: Ana.csv regions 4 to 6, coils 8 and 9, frequency
// 10, segments 11 to 13, temperatures 14, boundary 15, inductance 17;
// Prop.csv copper's header 4, columns 5 to 7, B-H rows 8 and 9, steel's
// header 10, columns 11 to 13, B-H rows 14 and 15; Model.msh nodes 6 to 10,
// elements 13 and 14.
TEST(ModelprepDomain, AValueOutsideItsDomainEndsTheRunAtItsLine)
{
    const struct {
        // Shown with each failed check through the trace in the loop, so it should tell the row
        // from its neighbours.
        const char* what;
        // Some rows need more than one edit to reach the check they are about. The clash of table
        // numbers gives region 3 the second material 101, raises the entry count to 4 and appends
        // entry 101; its own table number 101 then meets that of material 1 at column 1, 1 + 100 x
        // 1 = 101. With the count left at 3, the new entry would not be read. The voltage region
        // of air adds air_rows, since without them the missing B-H rows could fail first.
        std::vector<Spoil> spoils;
        // Holds what follows "modelprep: Error. ", up to the last line break. Where the program
        // adds a likely cause, that is a further line with its own "modelprep:" and belongs here
        // too. Numbers in it can be worked out from the edit: steel's last row changed to H = 500
        // and B = 0.0006 gives the permeability 0.0006 / 500 = 1.2e-06.
        std::string error;   // the one line on standard error
        // The second argument is the mode: -1 is a thermal run, 0 an electromagnetic one, and a
        // positive number the run of that coil alone. Rows that leave this out take the
        // electromagnetic run. The mode also decides which outputs the loop below expects to be
        // removed.
        std::vector<std::string> args = {"0", "0"};
    } cases[] = {
        // The model kind: "2DIM" mistyped would run as axisymmetric.
        {"kind in small letters", {{"Ana.csv", "2DIM planar model", "2dim"}},
         "model kind \"2dim\"" + case_slip + kind_rule},
        {"kind after a blank", {{"Ana.csv", "2DIM planar model", " 2DIM"}},
         "model kind \" 2DIM\"" + case_slip + kind_rule},
        {"kind with a hyphen", {{"Ana.csv", "2DIM planar model", "2-DIM"}},
         "model kind \"2-DIM\"" + case_slip + kind_rule},
        {"kind with a blank inside, thermal mode", {{"Ana.csv", "2DIM planar model", "2 Dim"}},
         "model kind \"2 Dim\"" + case_slip + kind_rule, {"0", "-1"}},
        {"kind after a byte-order mark", {{"Ana.csv", "2DIM planar model", "\xEF\xBB\xBF" "2DIM"}},
         "model kind \"2DIM\" reads as a mistyped \"2DIM\" (a UTF-8 byte-order mark before it" +
             kind_rule},
        // As the READMEs quote it, or a spreadsheet exports a text cell.
        {"kind in double quotes", {{"Ana.csv", "2DIM planar model", "\"2DIM\""}},
         "model kind \"\"2DIM\"\" reads as a mistyped \"2DIM\" (in double quotes" + kind_rule},
        {"kind in single quotes", {{"Ana.csv", "2DIM planar model", "'2DIM', planar"}},
         "model kind \"'2DIM'\" reads as a mistyped \"2DIM\" (in single quotes" + kind_rule},
        {"kind after a text apostrophe", {{"Ana.csv", "2DIM planar model", "'2DIM"}},
         "model kind \"'2DIM\" reads as a mistyped \"2DIM\" (after an apostrophe" + kind_rule},
        {"quoted kind in small letters, thermal mode", {{"Ana.csv", "2DIM planar model", "\"2dim\""}},
         "model kind \"\"2dim\"\" reads as a mistyped \"2DIM\" (in double quotes" + kind_rule,
         {"0", "-1"}},
        // The title line left out: every line reads one too early.
        {"no title line", {{"Ana.csv", "Tiny heater\n2DIM planar model\n", "2DIM\n"}},
         "region count line \"1,COIL,1,2,1,0\" holds 6 fields where 1 is due (empty fields "
         "after the last are taken) at Ana.csv, line 3.\n" + no_title},
        {"no title line, a byte-order mark first",
         {{"Ana.csv", "Tiny heater\n2DIM planar model\n", "\xEF\xBB\xBF" "AXIS\n"}},
         "region count line \"1,COIL,1,2,1,0\" holds 6 fields where 1 is due (empty fields "
         "after the last are taken) at Ana.csv, line 3.\n" + no_title},
        // A line before the title (a spreadsheet's header row): every line
        // reads one too late.
        {"a line before the title", {{"Ana.csv", "Tiny heater\n", "Heater runs,,,\nTiny heater\n"}},
         "region count \"2DIM planar model\" is no integer: a unit typed in the cell (the number "
         "alone is read) at Ana.csv, line 3.\nmodelprep: the line reads as the model kind where "
         "the region count is due: a line stands before the title (line 1 of Ana.csv is the "
         "analysis title and line 2 the model kind).\n"},
        // A region line added or taken out, the count left: the row that
        // fails is read in the other's place.
        {"a region line more than the count", {{"Ana.csv", "\n3\n1,COIL", "\n2\n1,COIL"}},
         "coil header \"3,COIL,1,1,0,0\" holds 6 fields where 2 are due (empty fields after the "
         "last are taken) at Ana.csv, line 6.\nmodelprep: the row reads as a region line where "
         "the coil header is due: the region count \"2\" of line 3 counts fewer region lines "
         "than Ana.csv holds.\n"},
        // A B-H row added or taken out, the count left: a header and a B-H
        // line are read in each other's place, or the file ends.
        {"a B-H row more than the count", {{"Prop.csv", "202.0\n2,STEEL", "202.0\n3,300.0,300.0,301.0,302.0\n2,STEEL"}},
         "number of B-H rows \"300.0\" is no integer: a decimal number where an integer is due at "
         "Prop.csv, line 10.\nmodelprep: the row reads as a B-H line where the header of entry 3 "
         "is due: the number of B-H rows \"2\" of line 4 counts fewer rows than material 1 "
         "holds.\n"},
        {"a B-H row less than the count", {{"Prop.csv", "1,COPPER,2,3,x", "1,COPPER,3,3,x"}},
         "H (Oe) \"STEEL\" is no number at Prop.csv, line 10.\nmodelprep: the row reads as the "
         "header of the next entry where B-H line 3 of material 1 is due: the number of B-H rows "
         "\"3\" of line 4 counts more rows than the entry holds.\n"},
        {"the last entry's B-H row less than the count", {{"Prop.csv", "2,STEEL,2,3,x", "2,STEEL,3,3,x"}},
         "B-H row index \"\" is no integer: an empty field at Prop.csv, line 16.\nmodelprep: the file "
         "ends where B-H line 3 of material 2 is due: the number of B-H rows \"3\" of line 10 "
         "counts more rows than the entry holds.\n"},
        {"a region line less than the count", {{"Ana.csv", "\n3\n1,COIL", "\n4\n1,COIL"}},
         "region number \"1\" given twice (the first at line 4) at Ana.csv, line 7.\nmodelprep: "
         "the row reads as the coil header where region line 4 is due: the region count \"4\" of "
         "line 3 counts more region lines than Ana.csv holds.\n"},
        // The coil lines: one per region named "COIL".
        {"a coil renamed \"Coil\" with its coil line kept",
         {{"Ana.csv", "3,COIL,1,1,0,0", "3,Coil,1,1,0,0"}},
         "a coil line where the frequency is due (a coil line too many)" + coil_rule +
             "1 COIL region (region 1); region 3 \"Coil\" is none: only \"COIL\" in capitals "
             "carries a coil current at Ana.csv, line 9.\n"},
        // With no COIL region left, the message said "0 COIL regions (regions )".
        {"both coils renamed with their coil lines kept",
         {{"Ana.csv", "1,COIL,1,2,1,0", "1,Coil,1,2,1,0"},
          {"Ana.csv", "3,COIL,1,1,0,0", "3,coil,1,1,0,0"}},
         "a coil line where the frequency is due (a coil line too many)" + coil_rule +
             "no COIL region; regions 1 \"Coil\" and 3 \"coil\" are none: only \"COIL\" in "
             "capitals carries a coil current at Ana.csv, line 8.\n"},
        {"a COIL region without its coil line", {{"Ana.csv", "2,2,4.0,70.0\n", ""}},
         "one number where the coil line of region 3 is due (a coil line too few)" + coil_rule +
             "2 COIL regions (regions 1, 3) at Ana.csv, line 9.\n"},
        {"a coil line too many", {{"Ana.csv", "2,2,4.0,70.0\n", "2,2,4.0,70.0\n3,3,1.0,50.0\n"}},
         "a coil line where the frequency is due (a coil line too many)" + coil_rule +
             "2 COIL regions (regions 1, 3) at Ana.csv, line 10.\n"},
        {"a thermal run without a thermal region", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,1,0,2"}},
         "a thermal run (mode -1) in which no region takes part: no region line has the thermal "
         "flag 1 (its last field; any other value reads as 0) in Ana.csv.\n",
         {"0", "-1"}},
        {"a thermal run whose thermal region has no element",
         {{"Model.msh", "  203,    2,", "  203,    1,"}},
         "a thermal run (mode -1) in which no region takes part: no element lies in a region of "
         "thermal flag 1 of Ana.csv in Model.msh.\n",
         {"0", "-1"}},
        {"a coil line that is no number", {{"Ana.csv", "2,2,4.0,70.0\n", "2;2,4.0,70.0\n"}},
         "coil line's first integer \"2;2\" is no integer: a semicolon, which separates no "
         "fields at Ana.csv, line 9.\n"},
        {"a text after the frequency", {{"Ana.csv", "\n50.0\n", "\n50.0,Hz\n"}},
         "frequency line \"50.0,Hz\" holds 2 fields where 1 is due (empty fields after the last "
         "are taken) at Ana.csv, line 10.\n"},
        // Ana.csv, in its order.
        {"region count", {{"Ana.csv", "\n3\n1,COIL", "\n101\n1,COIL"}},
         "region count \"101\" outside 0 to 100 at Ana.csv, line 3.\n"},
        {"two region lines of one number", {{"Ana.csv", "3,COIL,1,1,0,0", "2,COIL,1,1,0,0"}},
         "region number \"2\" given twice (the first at line 5) at Ana.csv, line 6.\n"},
        {"material 0", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,0,1,0,1"}},
         "material number \"0\" below 1 at Ana.csv, line 5.\n"},
        {"second material below 0", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,-1,0,1"}},
         "second material number \"-1\" below 0 at Ana.csv, line 5.\n"},
        {"negative coil frequency", {{"Ana.csv", "1,1,2.5,60.0", "1,1,2.5,-60.0"}},
         "coil frequency (Hz) \"-60.0\" below 0 at Ana.csv, line 8.\n"},
        {"negative frequency", {{"Ana.csv", "\n50.0\n", "\n-50.0\n"}},
         "frequency (Hz) \"-50.0\" below 0 at Ana.csv, line 10.\n"},
        {"segment count", {{"Ana.csv", "\n2\n3,0.5", "\n1001\n3,0.5"}},
         "segment count \"1001\" outside 0 to 1000 at Ana.csv, line 11.\n"},
        {"negative steps", {{"Ana.csv", "3,0.5,0,1", "-3,0.5,0,1"}},
         "number of steps \"-3\" below 0 at Ana.csv, line 12.\n"},
        {"no time step", {{"Ana.csv", "3,0.5,0,1", "3,0.0,0,1"}},
         "time step (s) \"0.0\"" + time_step_rule + " at Ana.csv, line 12.\n"},
        // Above 0, yet what the solvers take for no step.
        {"a time step the solvers take for none", {{"Ana.csv", "3,0.5,0,1", "3,1e-100,0,1"}},
         "time step (s) \"1e-100\"" + time_step_rule + " at Ana.csv, line 12.\n", {"0", "-1"}},
        {"initial temperature below absolute zero", {{"Ana.csv", "60.000000,25.0", "-300,25.0"}},
         "initial temperature (degrees C) \"-300\" below -273.15 at Ana.csv, line 14.\n"},
        {"ambient temperature below absolute zero", {{"Ana.csv", "60.000000,25.0", "60.0,-274"}},
         "ambient temperature (degrees C) \"-274\" below -273.15 at Ana.csv, line 14.\n"},
        {"emissivity as a percentage", {{"Ana.csv", "0,0.8\n", "0,80\n"}},
         "emissivity \"80\" above 1 at Ana.csv, line 15.\n"},
        {"emissivity as a percentage, thermal mode", {{"Ana.csv", "0,0.8\n", "0,80\n"}},
         "emissivity \"80\" above 1 at Ana.csv, line 15.\n", {"0", "-1"}},
        {"negative emissivity", {{"Ana.csv", "0,0.8\n", "0,-0.8\n"}},
         "emissivity \"-0.8\" below 0 at Ana.csv, line 15.\n"},
        {"negative heat-transfer coefficient", {{"Ana.csv", "0,0.8\n", "1,-10.0\n"}},
         "heat-transfer coefficient (W/(m2 K)) \"-10.0\" below 0 at Ana.csv, line 15.\n", {"0", "-1"}},
        {"negative inductance scale", {{"Ana.csv", "1.0,2.5", "-1.0,2.5"}},
         "inductance scale \"-1.0\" below 0 at Ana.csv, line 17.\n"},
        // harmsolv stops on it at the end of the road ("sigma is 0 for
        // grad-fai condition").
        {"a voltage region of air", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,5,1,1,1"}, air_rows},
         "region 2 has the voltage flag, but its element 2 does not conduct (material 5, 0 S/m "
         "in its column at 60 degrees): a massive conductor needs a conductivity above 0 at "
         "Ana.csv, line 5.\n"},
        // A material of a region that Prop.csv lacks, named where it was chosen.
        {"a region's material missing from Prop.csv",
         {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,7,1,0,1"}},
         "material number \"7\" of region 2 is none of the 3 entries of Prop.csv (line 1 counts "
         "them): its elements need its temperature columns (the first at Model.msh, line 14) at "
         "Ana.csv, line 5.\n"},
        // Prop.csv.
        {"negative entry count", {{"Prop.csv", "3\n5,AIR", "-1\n5,AIR"}},
         "entry count \"-1\" below 0 at Prop.csv, line 1.\n"},
        {"material number 0", {{"Prop.csv", "5,AIR", "0,AIR"}},
         "material number \"0\" below 1 at Prop.csv, line 2.\n"},
        {"a material listed twice",
         {{"Prop.csv", "3\n5,AIR", "4\n5,AIR"},
          {"Prop.csv", "2,500.0,5000.0,4500.0,4000.0\n",
           "2,500.0,5000.0,4500.0,4000.0\n1,COPPER,0,1,x\n1,20.0,5.8e7,400.0,3.4e6\n"}},
         "material number \"1\" given twice (the first entry at line 4) at Prop.csv, line 16.\n"},
        {"an unused material listed twice",
         {{"Prop.csv", "3\n5,AIR", "4\n5,AIR"},
          {"Prop.csv", "2,500.0,5000.0,4500.0,4000.0\n",
           "2,500.0,5000.0,4500.0,4000.0\n5,AIR,0,1,x\n1,0.0,0.0,0.0,1.0\n"}},
         "material number \"5\" given twice (the first entry at line 2) at Prop.csv, line 16.\n"},
        {"fewer entries than counted", {{"Prop.csv", "3\n5,AIR", "4\n5,AIR"}},
         "entry count \"4\" above the 3 entries that follow: the file ends where entry 4 is due "
         "at Prop.csv, line 1.\n"},
        {"B-H rows", {{"Prop.csv", "COPPER,2,3", "COPPER,101,3"}},
         "number of B-H rows \"101\" outside 0 to 100 at Prop.csv, line 4.\n"},
        {"temperature columns", {{"Prop.csv", "STEEL,2,3", "STEEL,2,0"}},
         "number of temperature columns \"0\" outside 1 to 100 at Prop.csv, line 10.\n"},
        {"column below absolute zero", {{"Prop.csv", "1,20.0,5.0e7", "1,-300.0,5.0e7"}},
         "column temperature (degrees C) \"-300.0\" below -273.15 at Prop.csv, line 5.\n"},
        {"negative conductivity", {{"Prop.csv", "1,20.0,5.0e7", "1,20.0,-5.0e7"}},
         "electrical conductivity (S/m) \"-5.0e7\" below 0 at Prop.csv, line 5.\n"},
        {"negative thermal conductivity", {{"Prop.csv", "5.0e7,400.0", "5.0e7,-400.0"}},
         "thermal conductivity (W/(m K)) \"-400.0\" below 0 at Prop.csv, line 5.\n"},
        {"negative heat capacity", {{"Prop.csv", "400.0,3.4e6", "400.0,-3.4e6"}},
         "heat capacity (J/(m3 K)) \"-3.4e6\" below 0 at Prop.csv, line 5.\n"},
        {"B-H table away from the origin", {{"Prop.csv", "STEEL,2,3,x\n", "STEEL,2,3,x\n"},
                                             {"Prop.csv", "1,0.0,0.0,0.0,0.0\n2,500",
                                              "1,10.0,5000.0,5000.0,5000.0\n2,500"}},
         "H (Oe) \"10.0\" not 0 in the first row of the B-H table of material 2: a B-H curve runs "
         "through the origin at Prop.csv, line 14.\n"},
        {"a column's B-H table away from the origin",
         {{"Prop.csv", "1,0.0,0.0,0.0,0.0\n2,200", "1,0.0,0.0,7.0,0.0\n2,200"}},
         "B (G) \"7.0\" not 0 in the first row of the B-H table of material 1 (column 1, table "
         "101): a B-H curve runs through the origin at Prop.csv, line 8.\n"},
        // Rows typed in A/m and T: B = 1.26e-6 H for air.
        {"a B-H table in A/m and T", {{"Prop.csv", "2,500.0,5000.0", "2,500.0,0.0006"}},
         "the B-H table of material 2 ends at a relative permeability of 1.2e-06, far below air's "
         "1: the rows are H in oersted and B in gauss (B in T and H in A/m give about 1.26e-6 of "
         "it; 1 T is 10000 G, 1 A/m is 0.012566 Oe) at Prop.csv, line 15.\n"},
        // The solver's table reader needs two points of every listed table.
        {"a B-H table of one row",
         {{"Prop.csv", "COPPER,2,3", "COPPER,1,3"}, {"Prop.csv", "2,200.0,200.0,201.0,202.0\n", ""}},
         "number of B-H rows \"1\" below 2 in material 1: an electromagnetic run needs a B-H "
         "table of 2 rows or more of every listed material (air: \"1,0.0,0.0\" and "
         "\"2,1000.0,1000.0\" with one B per column) at Prop.csv, line 4.\n"},
        {"no B-H table, one coil's run",
         no_steel_table,
         "number of B-H rows \"0\" below 2 in material 2: an electromagnetic run needs a B-H "
         "table of 2 rows or more of every listed material (air: \"1,0.0,0.0\" and "
         "\"2,1000.0,1000.0\" with one B per column) at Prop.csv, line 10.\n",
         {"0", "1"}},
        {"H not rising", {{"Prop.csv", "2,500.0,5000.0", "2,0.0,5000.0"}},
         "H (Oe) \"0.0\" not above 0 (the row before) in the B-H table of material 2 at Prop.csv, "
         "line 15.\n"},
        {"B not rising", {{"Prop.csv", "2,500.0,5000.0,4500.0", "2,500.0,5000.0,0.0"}},
         "B (G) \"0.0\" not above 0 (the row before) in the B-H table of material 2 (column 1, "
         "table 102) at Prop.csv, line 15.\n"},
        {"two tables of one number",
         {{"Ana.csv", "3,COIL,1,1,0,0", "3,COIL,1,101,0,0"},
          {"Prop.csv", "3\n5,AIR", "4\n5,AIR"},
          {"Prop.csv", "2,500.0,5000.0,4500.0,4000.0\n",
           "2,500.0,5000.0,4500.0,4000.0\n101,AIR,2,1,x\n1,20.0,0.0,0.025,1.2e3\n1,0.0,0.0\n"
           "2,1000.0,1000.0\n"}},
         "the B-H table number 101 of material 101 is also that of material 1 (column 1, table "
         "101) (material + 100 x column) at Prop.csv, line 16.\n"},
        // Model.msh.
        {"two nodes of one number", {{"Model.msh", "\n    3,", "\n    2,"}},
         "node number \"2\" given twice (the first at line 7) at Model.msh, line 8.\n"},
        {"two elements of one number", {{"Model.msh", "\n    2,  203,", "\n    1,  203,"}},
         "element number \"1\" given twice (the first at line 13) at Model.msh, line 14.\n"},
        {"an axisymmetric node at r < 0",
         {{"Ana.csv", "2DIM planar model", "AXIS"},
          {"Model.msh", "\n    4,  0.000000E+00", "\n    4, -1.000000E+00"}},
         "x (mm) \"-1.000000E+00\" below 0 in an axisymmetric model, where x is the radius at "
         "Model.msh, line 9.\n"},
        {"a region beyond Ana.csv's", {{"Model.msh", "  203,    2,", "  203,    4,"}},
         "region index \"4\" outside 1 to 3 (the region lines of Ana.csv) at Model.msh, line 14.\n"},
        {"not a mesh text", {{"Model.msh", "TITL\n", "TITLE\n"}},
         "\"TITL\" expected as the first line of a mesh text at Model.msh, line 1.\n"},
        {"a node count below the node lines", {{"Model.msh", "    2,    5,", "    2,    4,"}},
         "\"-1\" expected after the 4 node lines: the node count 4 of line 4 is not their number "
         "at Model.msh, line 10.\n"},
        {"no \"CONC\" line", {{"Model.msh", "CONC\n", "ELEM\n"}},
         "\"CONC\" expected after the node section at Model.msh, line 12.\n"},
        {"a node count above the node lines", {{"Model.msh", "    2,    5,", "    2,    6,"}},
         "the section end \"-1\" after 5 node lines: the node count 6 of line 4 is not their "
         "number at Model.msh, line 11.\n"},
        {"an element count above the element lines", {{"Model.msh", "    2,    5,", "    3,    5,"}},
         "the section end \"-1\" after 2 element lines: the element count 3 of line 4 is not "
         "their number at Model.msh, line 15.\n"},
        {"an element count below the element lines", {{"Model.msh", "    2,    5,", "    1,    5,"}},
         "\"-1\" expected after the 1 element line: the element count 1 of line 4 is not "
         "their number at Model.msh, line 14.\n"},
        // Every reader numbers by position: the line would be read as another
        // node or element than the user wrote.
        {"a node numbered off its position", {{"Model.msh", "\n    4,", "\n   40,"}},
         "node number 40 is not its position 4 in the list: number the lines 1, 2, 3, ... in "
         "order at Model.msh, line 9.\n"},
        {"two node lines swapped with their numbers",
         {{"Model.msh", "\n    2,  1.000000E+01,  0.000000E+00,0\n", "\nNODE 2\n"},
          {"Model.msh", "\n    5,  1.000000E+01,  1.000000E+01,0\n",
           "\n    2,  1.000000E+01,  0.000000E+00,0\n"},
          {"Model.msh", "\nNODE 2\n", "\n    5,  1.000000E+01,  1.000000E+01,0\n"}},
         "node number 5 is not its position 2 in the list: number the lines 1, 2, 3, ... in "
         "order at Model.msh, line 7.\n"},
        {"an element numbered off its position", {{"Model.msh", "\n    2,  203,", "\n    7,  203,"}},
         "element number 7 is not its position 2 in the list: number the lines 1, 2, 3, ... in "
         "order at Model.msh, line 14.\n"},

        {"a node twice in an element", {{"Model.msh", "    3,    5,    1\n", "    3,    3,    1\n"}},
         "node number \"3\" twice in one element at Model.msh, line 14.\n"},
        {"a node beyond the mesh's", {{"Model.msh", "    3,    5,    1\n", "    3,    6,    1\n"}},
         "node number \"6\" outside 1 to 5 (the node lines) at Model.msh, line 14.\n"},
    };
    // Each row gets a fresh folder, so neither files nor messages carry over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        // Comes before the outputs of the earlier run are put in place, so the folder holds both
        // when the program starts: inputs that fail and results that no longer belong to them.
        write_spoiled(wf, c.spoils);
        // What an earlier run of the same mode and step left.
        const std::set<std::string> outputs = outputs_of(c.args);
        // Fills every output name with a text the program would not write. Without these files,
        // the check at the end could not tell a run that removes old outputs from one that stops
        // before it makes new ones.
        for (const std::string& f : outputs)
            wf.write(f, "earlier\n");
        // Gets the same set as the loop above and comes after it, so the names handed over are
        // those of files that exist. It has to stand before the run, which is to find the folder
        // as an earlier run left it.
        record_as_modelprep(wf, outputs);
        // Status 1 is that of an error. The tests of notes below expect 0, so a check weakened
        // from an error to a note fails here even if its wording stays.
        EXPECT_EQ(run_modelprep(wf, c.args), 1);
        EXPECT_EQ(wf.stdout_text(), "");
        // Compares the whole of standard error, not a part of it. A note printed before the error,
        // a second error, or a cause line that a case does not list fails the row.
        EXPECT_EQ(wf.stderr_text(), "modelprep: Error. " + c.error);
        // The circuit list is an output once a region line with the voltage
        // flag is read (line 4): a failure before it leaves the list alone.
        const bool before_volt = c.error.find("at Ana.csv, line 2.\n") != std::string::npos ||
                                 c.error.find("at Ana.csv, line 3.\n") != std::string::npos;
        for (const std::string& f : outputs)
            EXPECT_EQ(wf.exists(f), f == "t-volt-data.txt" && before_volt) << f;
    }
}

// Legal values that are likely slips: the run writes its files, says what
// it took in a note, and ends as it would without it.
TEST(ModelprepDomain, ALikelySlipIsNotedAndTheRunGoesOn)
{
    // The tiny mesh leaves region 3 without an element, and each run of this test says so. The
    // text is the same for all rows, including those that change region 3's number, material or
    // thermal flag, so it is built once and added to what a row expects.
    const std::string empty_region_3 = tiny_notes(tiny_elems);
    // The counterpart of the error table: values next to a limit that must pass, and slips that
    // are reported and then taken as described. The emissivity 1 passes where 80 is an error.
    // Steel's last row with B = 250 at H = 500 gives 250 / 500 = 0.5, a note, where 1.2e-06 ends
    // the run.
    const struct {
        // Printed with a failed check of the row, as in the table of errors.
        const char* what;
        // An empty list is the control row: the unchanged files must give nothing but the note on
        // region 3. Rows that make a coil lose its name also take out one coil line, because the
        // number of coil lines has to stay equal to the number of regions named "COIL" or the run
        // would end with an error.
        std::vector<Spoil> spoils;
        // Empty where the value must pass without a word. Such rows matter as much as the others:
        // they keep a check from becoming too strict, as with padding commas after a row or a
        // negative x in a planar model.
        std::string notes;   // before the note on region 3, which has no element
        // Some notes belong to one mode. The coefficient 5e7 is noted in the thermal run and
        // passes in silence in the electromagnetic one; steel without B-H rows passes in the
        // thermal run and is an error in the other.
        std::vector<std::string> args = {"0", "0"};
    } cases[] = {
        {"the tiny files as they are", {}, ""},
        {"\"AXIS\" is axisymmetric", {{"Ana.csv", "2DIM planar model", "AXIS"}}, ""},
        {"\"2DIM\" and more is planar", {{"Ana.csv", "2DIM planar model", "2DIM x-y,,"}}, ""},
        {"an emissivity of 1", {{"Ana.csv", "0,0.8\n", "0,1\n"}}, "", {"0", "-1"}},
        // The kind as written, up to its comma, invisible bytes shown.
        {"a longer kind", {{"Ana.csv", "2DIM planar model", "Cylinder r-z,,"}},
         "modelprep: Note. model kind \"Cylinder r-z\" neither \"2DIM\" nor \"AXIS\" at "
         "Ana.csv, line 2: it is taken as axisymmetric (x is r, y is z); only \"2DIM\" is planar, and "
         "\"AXIS\" says axisymmetric.\n"},
        {"a control byte in the kind", {{"Ana.csv", "2DIM planar model", "AX\x01IS"}},
         "modelprep: Note. model kind \"AX\\x01IS\" neither \"2DIM\" nor \"AXIS\" at Ana.csv, "
         "line 2: it is taken as axisymmetric (x is r, y is z); only \"2DIM\" is planar, and "
         "\"AXIS\" says axisymmetric.\n"},
        {"\"AXIS\" after a byte-order mark", {{"Ana.csv", "2DIM planar model", "\xEF\xBB\xBF" "AXIS"}},
         "modelprep: Note. model kind \"<U+FEFF>AXIS\" neither \"2DIM\" nor \"AXIS\" (a UTF-8 "
         "byte-order mark before it) at Ana.csv, line 2: it is taken as axisymmetric (x is r, y "
         "is z); only \"2DIM\" is planar, and \"AXIS\" says axisymmetric.\n"},
        {"an empty kind", {{"Ana.csv", "2DIM planar model", ""}},
         "modelprep: Note. model kind \"\" neither \"2DIM\" nor \"AXIS\" at Ana.csv, line 2: it "
         "is taken as axisymmetric (x is r, y is z); only \"2DIM\" is planar, and \"AXIS\" says "
         "axisymmetric.\n"},
        // A spreadsheet pads the rows shorter than its widest with empty fields.
        {"empty fields after the rows",
         {{"Ana.csv", "\n3\n", "\n3,,,,,\n"},
          {"Ana.csv", "1,1\n", "1,1,,,,\n"},
          {"Ana.csv", "\n50.0\n", "\n50.0,,,,,\n"},
          {"Ana.csv", "1,COIL,1,2,1,0\n", "1,COIL,1,2,1,0, \n"},
          {"Prop.csv", "3\n", "3,,,,\n"},
          {"Prop.csv", "5,AIR,0,1,x\n", "5,AIR,0,1,x,,\n"},
          {"Prop.csv", "1,COPPER,2,3,x\n", "1,COPPER,2,3,x,\n"},
          {"Prop.csv", "2,200.0,200.0,201.0,202.0\n", "2,200.0,200.0,201.0,202.0,,,\n"}},
         ""},
        {"a region numbered off its position", {{"Ana.csv", "3,COIL,1,1,0,0", "7,COIL,1,1,0,0"}},
         "modelprep: Note. region number \"7\" not the line's position 3 at Ana.csv, line 6: "
         "Model.msh names it region 3.\n"},
        {"a coil in small letters",
         {{"Ana.csv", "1,COIL,1,2,1,0", "1,Coil,1,2,1,0"}, {"Ana.csv", "2,2,4.0,70.0\n", ""}},
         "modelprep: Note. region name \"Coil\" not \"COIL\" in capitals at Ana.csv, line 4: "
         "region 1 is no coil region (only the name \"COIL\" in capitals carries a coil "
         "current).\n"},
        {"voltage flag 2", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,1,2,1"}},
         "modelprep: Note. voltage flag \"2\" not 0 or 1 at Ana.csv, line 5: it is taken as 0 "
         "(only 1 puts the region in the circuit list).\n"},
        {"thermal flag -1", {{"Ana.csv", "3,COIL,1,1,0,0", "3,COIL,1,1,0,-1"}},
         "modelprep: Note. thermal flag \"-1\" not 0 or 1 at Ana.csv, line 6: it is taken as 0 "
         "(only 1 makes the region thermal).\n"},
        {"heat switch 2", {{Spoil{"Ana.csv", "3,0.5,0,1", "3,0.5,0,2"}}},
         "modelprep: Note. heat switch \"2\" not 0 or 1 at Ana.csv, line 12: it is taken as 1 (0 "
         "generates no heat, any other value the heat of the sources).\n",
         {"0", "-1"}},
        {"boundary kind 2", {{"Ana.csv", "0,0.8\n", "2,0.8\n"}},
         "modelprep: Note. boundary kind \"2\" not 0 or 1 at Ana.csv, line 15: it is taken as "
         "radiation (1 is a heat-transfer coefficient, any other kind an emissivity).\n",
         {"0", "-1"}},
        {"a huge heat-transfer coefficient", {{"Ana.csv", "0,0.8\n", "1,5e7\n"}},
         "modelprep: Note. heat-transfer coefficient (W/(m2 K)) \"5e7\" above 1e+06, beyond any "
         "boundary layer at Ana.csv, line 15: taken as typed.\n",
         {"0", "-1"}},
        {"the same coefficient in an electromagnetic run", {{"Ana.csv", "0,0.8\n", "1,5e7\n"}}, ""},
        {"a B-H row added to the last entry without its count",
         {{"Prop.csv", "4500.0,4000.0\n", "4500.0,4000.0\n3,600.0,6000.0,5000.0,4500.0\n"}},
         "modelprep: Note. line 16 of Prop.csv reads as a B-H line after the rows of material 2, "
         "the last entry: the number of B-H rows \"2\" of line 10 counts fewer rows, and the line "
         "is not read.\n"},
        {"a huge conductivity", {{"Prop.csv", "1,20.0,5.0e7", "1,20.0,5.0e10"}},
         "modelprep: Note. electrical conductivity (S/m) \"5.0e10\" above 1e+09, beyond any "
         "metal's (silver 6.3e7) at Prop.csv, line 5: taken as typed.\n"},
        // Below air's yet near it: a soft material in A/m and T, or a slip.
        {"a B-H table ending below air's permeability",
         {{Spoil{"Prop.csv", "2,500.0,5000.0", "2,500.0,250.0"}}},
         "modelprep: Note. the B-H table of material 2 ends at a relative permeability of 0.5 "
         "(Prop.csv, line 15), below air's 1: the rows are H in oersted and B in gauss, in which "
         "air is 1.\n"},
        {"no B-H table in a thermal run",
         no_steel_table,
         "", {"0", "-1"}},
        // elmorient may orient them before the solver runs.
        {"an element drawn clockwise", {{"Model.msh", "    2,    3,    5,    1\n", "    3,    2,    5,    1\n"}},
         "modelprep: Note. element 2 of Model.msh (line 14) is drawn clockwise: the solver refuses "
         "it unless elmorient orients the elements of t-felm-data.txt.\n"},
        {"two elements drawn clockwise",
         {{"Model.msh", "    1,    2,    5,    4,", "    1,    4,    5,    2,"},
          {"Model.msh", "    2,    3,    5,    1\n", "    3,    2,    5,    1\n"}},
         "modelprep: Note. 2 elements of Model.msh are drawn clockwise, the first element 1 (line "
         "13): the solver refuses them unless elmorient orients the elements of t-felm-data.txt.\n"},
        {"a voltage region of air in a thermal run",
         {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,5,1,1,1"}}, "", {"0", "-1"}},
        {"an entry after the counted ones",
         {{"Prop.csv", "2,500.0,5000.0,4500.0,4000.0\n",
           "2,500.0,5000.0,4500.0,4000.0\n6,COPY,0,1,x\n1,0.0,0.0,0.0,1.0\n"}},
         "modelprep: Note. Prop.csv goes on after the 3 entries that line 1 counts (line 16): the "
         "entries there are not read.\n"},
        {"the same after an entry skipped",
         {{"Prop.csv", "3\n5,AIR", "4\n5,AIR"},
          {"Prop.csv", "2,500.0,5000.0,4500.0,4000.0\n",
           "2,500.0,5000.0,4500.0,4000.0\n7,SPARE,0,1,x\n1,20.0,0.0,1.0,1.0\n6,COPY,0,1,x\n"}},
         "modelprep: Note. Prop.csv goes on after the 4 entries that line 1 counts (line 18): the "
         "entries there are not read.\n"},
        {"a second material missing from Prop.csv", {{"Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,8,0,1"}},
         "modelprep: Note. second material number \"8\" of region 2 is none of the 3 entries of "
         "Prop.csv (line 1 counts them): it is listed for nothing (no table of it is written) at "
         "Ana.csv, line 5.\n"},
        {"a material missing from Prop.csv that no element of the run takes",
         {{"Ana.csv", "3,COIL,1,1,0,0", "3,COIL,9,1,0,0"}},
         "modelprep: Note. material number \"9\" of region 3 is none of the 3 entries of "
         "Prop.csv (line 1 counts them): no element of this run takes its columns at Ana.csv, "
         "line 6.\n"},
        {"a node at r < 0 of a planar model",
         {{"Model.msh", "\n    4,  0.000000E+00", "\n    4, -1.000000E+00"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_spoiled(wf, c.spoils);
        // A note must not change the exit status, or a script that stops on a failure would stop
        // on a legal input.
        EXPECT_EQ(run_modelprep(wf, c.args), 0);
        // An exact comparison, order included: the row's own notes come first and the one on
        // region 3 last. A new note in the program will show up here in all rows it touches.
        EXPECT_EQ(wf.stderr_text(), c.notes + empty_region_3);
        // One output stands for the rest as a sign that the run went on to write its files after
        // the note.
        EXPECT_TRUE(wf.exists("t-felm-data.txt"));
    }
}

// A coil of a conducting material without the voltage flag: its eddy
// current is free, so it does not carry J0 x area. A note names it where it
// carries current in a run above frequency 0.
TEST(ModelprepDomain, AConductingCoilWithoutTheVoltageFlagIsNoted)
{
    // The part common to both forms of the note. It ends in a blank because the two strings below
    // add the end of the sentence, which depends on the model kind.
    const std::string free_coil =
        "modelprep: Note. region 1 \"COIL\" of Ana.csv (line 4) conducts and has no voltage flag: "
        "its eddy current is free and flows against J0, so it does not carry J0 x area; the "
        "voltage flag 1 makes it a massive conductor ";
    // In a planar model the flagged coil carries J0 times its area, so the advice needs no
    // reservation.
    const std::string planar = free_coil + "that carries J0 x area.\n";
    // The same advice with its condition: in an axisymmetric model the flag changes the meaning of
    // J0 to a loop voltage, and a user who sets it must change the value as well.
    const std::string axisymmetric =
        free_coil + "(in an axisymmetric model its J0 is then a loop voltage, V).\n";
    // The first three rows expect the note; each of the others takes away one of its conditions
    // and expects silence. The conditions are a conducting material, no voltage flag, current in
    // the coil, a frequency above 0 and an electromagnetic run.
    const struct {
        const char* what;
        // The edit "1,COIL,1,2,0,0" clears region 1's voltage flag, the fifth field, and leaves
        // its material, copper, alone. The row with an empty list keeps the flag at 1. The coil of
        // air takes material 5 and needs air_rows with it, because an electromagnetic run asks for
        // B-H rows of the materials it uses.
        std::vector<Spoil> spoils;
        // The mode decides whether coil 1 carries current: 0 and 1 include it, 2 runs the other
        // coil, and -1 has no electromagnetic part.
        std::vector<std::string> args;
        // Empty means that no note on region 1 may appear; notes on other matters are allowed.
        std::string note;
    } cases[] = {
        {"copper coil without the flag", {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}},
         {"0", "0"}, planar},
        {"the same coil run alone", {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}},
         {"0", "1"}, planar},
        {"the same coil axisymmetric",
         {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}, {"Ana.csv", "2DIM planar model", "AXIS"}},
         {"0", "0"}, axisymmetric},
        {"with the voltage flag", {}, {"0", "0"}, ""},
        {"another coil's run: no current in it", {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}},
         {"0", "2"}, ""},
        {"frequency 0: no eddy current",
         {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}, {"Ana.csv", "\n50.0\n", "\n0.0\n"},
          {"Ana.csv", "2,2,4.0,70.0", "2,2,-4.0,70.0"}},
         {"0", "0"}, ""},
        {"a coil of air", {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,5,2,0,0"}, air_rows}, {"0", "0"}, ""},
        {"thermal run", {{"Ana.csv", "1,COIL,1,2,1,0", "1,COIL,1,2,0,0"}}, {"0", "-1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_spoiled(wf, c.spoils);
        const int status = run_modelprep(wf, c.args);
        // This test asks about the note alone, so status 2 will do as well as 0. Status 1 must not
        // pass: a run that ended with an error might stop before the note, and the rows that
        // expect silence would then succeed for the wrong reason.
        EXPECT_TRUE(status == 0 || status == 2) << status;
        const std::string err = wf.stderr_text();
        // Finds the note by its beginning, since the note on the empty region 3 and others may
        // stand before or after it.
        const std::size_t at = err.find("modelprep: Note. region 1 \"COIL\"");
        // Cuts the note out with its line break. If it starts at 10 and the break is at 50, the
        // length is 50 + 1 - 10 = 41, which takes the characters 10 to 50. When the search found
        // nothing, an empty text is compared, which is what the rows without a note expect.
        EXPECT_EQ(at == std::string::npos ? "" : err.substr(at, err.find('\n', at) + 1 - at),
                  c.note)
            << err;
    }
}

// An output that cannot be created ends the run with the system's reason: a
// folder in its place, and (where the test may mount one) a read-only
// folder, which stops a run as root too.
TEST(ModelprepDomain, AnOutputThatCannotBeCreatedNamesTheReason)
{
    {
        WorkFolder wf;
        write_tiny(wf);
        // A folder under the name of an output makes opening it for writing fail for any user,
        // root included, so this half of the test needs no special rights.
        std::filesystem::create_directory(wf.file("t-dimension-data.txt"));
        EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
        // The reason in brackets is the system's own text for the failed open. Nothing else may be
        // printed, so the failure has to come before the note on region 3.
        EXPECT_EQ(wf.stderr_text(),
                  "modelprep: Error. Can't open t-dimension-data.txt (Is a directory).\n");
    }
    WorkFolder wf;
    write_tiny(wf);
    // A folder can be made read-only on its own only if it is a mount point, so it is first bound
    // onto itself and then remounted. If either step fails, the shell ends with 77 and the program
    // does not start, which keeps it from running in a writable folder. The exec puts the program
    // in the shell's place, so its exit status is the one that comes back.
    const std::string script =
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 77\n"
        "cd \"$1\" && exec \"$2\" 0 0\n";
    // With -m the mounts live in a separate mount namespace and vanish with the process, so the
    // folder is writable again for the checks and for its removal. The word "sh" after the script
    // fills $0; the folder is then $1 and the program $2. The program is given by its full path
    // because the script changes the folder before it starts.
    const int status =
        wf.run("/usr/bin/unshare", {"-m", "sh", "-c", script, "sh", wf.path().string(),
                                    (selka_test::bin_dir() / "modelprep").string()});
    // Goes by the program's own prefix and not by status 77, because unshare may be refused before
    // the script runs and then ends with another status. Without the prefix, the program did not
    // get to report anything, and the rest of the test has nothing to judge. The skip leaves the
    // test at once, and its message shows the status and what the tools printed.
    if (wf.stderr_text().find("modelprep:") == std::string::npos)
        GTEST_SKIP() << "no read-only mount of the folder here: it needs root with the right "
                        "to mount, which a chroot or a container may withhold (status "
                     << status << ") " << wf.stderr_text();
    EXPECT_EQ(status, 1);
    // The same message as for the folder in the output's place, with another reason in the
    // brackets. The two together show that the reason comes from the failed call and is not a
    // fixed text.
    EXPECT_EQ(wf.stderr_text(),
              "modelprep: Error. Can't open t-dimension-data.txt (Read-only file system).\n");
    // Looked up from outside the namespace, in the same folder on disk, so a file created in spite
    // of the error would be seen here.
    EXPECT_FALSE(wf.exists("t-dimension-data.txt"));
}

} // namespace

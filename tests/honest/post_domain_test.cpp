// The fields a user writes or edits for the post-processing programs,
// gridform and elmorient, each domain their READMEs give with a value just
// outside it: refused with an "Error." line in the one form (the field and
// its unit, the text as it stood, why, the file and the line) before any
// result is written, the reader's own lines kept in the log; or, where the
// value is legal but almost surely a slip, taken with a "Note." (status
// unchanged) or "Warning." (status 2) on standard error in the same form.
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

using post_runs::post_run;

// One run of one program with a single input file of its fixture replaced. The table fills the
// members by position, so their order here is the order of the values in every row, and a new
// member belongs at the end with a default, as log_has has, or each row must change.
struct DomainRow {
    // Picks three things in the test: the fixture that write_setup lays down, the arguments, and
    // the program that is run. For rows with log lines it also picks the log that is searched.
    const char* program;
    // A label for the failure trace only. Nothing compares it with the text, so it has to be kept
    // in step by hand when a row's value changes.
    const char* field;   // the field and its value
    // The name inside the work folder. It is written after the fixture, so a file of the same name
    // is replaced whole, not appended to.
    const char* file;
    // The whole content of the file, a std::string because some rows join pieces. In the fort.15
    // row on column 80, 11 characters and 68 blanks make 79, so 50.0 starts in column 80 and a cut
    // there would leave the number 5. An empty text makes an empty file, a case of its own.
    std::string text;
    // The expected exit status: 0 for a silent run or one with notes, 2 for a warning, 1 for a
    // refusal. A 1 also switches on the check of the files left behind.
    int status;
    // Pieces of text that must each occur somewhere on standard error, in any order and among
    // other lines. An empty list is a demand as well: standard error must then be empty, so a row
    // that expects a note has to quote it.
    std::vector<std::string> stderr_has;
    // Defaulted so that a row may stop after stderr_has. The gridform and elmorient rows leave it
    // empty, and so the test never asks post_run for a log of theirs.
    std::vector<std::string> log_has = {};   // the reader's word-for-word lines
};

// The command line arguments of a run. elmorient and gridform run with none and are answered here
// without a call to post_run; for the other programs the arguments come from the same fixture
// entry that write_setup uses, so files and arguments fit each other.
std::vector<std::string> post_run_args(const std::string& program)
{
    if (program == "elmorient" || program == "gridform")
        return {};
    return post_run(program).args;
}

// Lays down a complete input for the program before a row spoils one file of it. The rest has to
// be in order, since otherwise the run could end for another reason than the field under test. It
// must be called before the row's own write, which would otherwise be overwritten.
void write_setup(const std::string& program, const WorkFolder& wf)
{
    if (program == "elmorient") {
        // Element 1 of type 203, a triangle, on nodes 1, 3 and 2, closed by a line of zeros. The
        // elmorient row of the table writes this same text with 206 in place of 203, so the type
        // is the only difference the program sees.
        wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
        // Holds the three nodes that the element names, closed by a line of zeros. Nodes 2 and 3
        // have their 1 in different columns, so the three points do not lie on one line.
        wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
    } else if (program == "gridform") {
        // The same mesh text that rows() alters through element_line, so a gridform row differs
        // from this file in the replaced piece alone.
        wf.write("Model.msh", post_runs::triangle_msh());
    } else {
        // The remaining programs bring their own set of files, written by the fixture entry that
        // also holds their arguments and the name of their log.
        post_run(program).write(wf);
    }
}

// The logs a run keeps whatever its end.
const std::set<std::string> logs = {"losscalc.log",  "coilcalc.log", "heatprop.log",
                                    "heatcheck.log", "losssum.log"};

// Builds the table of cases. The rows do not depend on each other or on their order, as each gets
// a work folder of its own. The line numbers in the expected messages count from 1 within the
// row's text, so a line added to a text shifts the numbers its messages must quote.
std::vector<DomainRow> rows()
{
    const std::string mesh = post_runs::triangle_msh();
    // Gives the mesh with the first occurrence of one piece replaced. The blanks in the pieces
    // count, as they are matched to the letter. A longer piece such as "  203,    3," reaches the
    // region beside the type, where "  203," reaches the type alone.
    const auto element_line = [&](const std::string& from, const std::string& to) {
        // A copy, so that each row starts from the untouched mesh and not from the one a row
        // before has altered.
        std::string m = mesh;
        // If the piece is not found, find gives npos and replace throws std::out_of_range. A mesh
        // fixture whose layout has changed therefore stops the test instead of running the rows on
        // an unaltered mesh.
        return m.replace(m.find(from), from.size(), to);
    };
    const std::string heat_head = "1\n1 20 1 2 3 4 0\n";
    const std::string heat_end = "0 0 0 0 0 0 0\n0\n";
    const auto heat_row = [&](const std::string& row) { return "1\n" + row + "\n" + heat_end; };
    std::string hundred_regions = "0 0 1\n";
    for (int k = 1; k <= 100; ++k)
        hundred_regions += std::to_string(k) + " " + std::to_string(k) + " 1\n";
    hundred_regions += "0 0 0\n";
    // Most losscalc rows vary one good control file: "1 2 1 0" is kind, mode, iswtxt and
    // isw_e0vect; "3 2" is maxfelm and maxprp; "0 0" is the tolerance switch and the tolerance; "1
    // 0.5" is isw_prev and the time step. With kind 2 the last line holds isw_phase, frequency and
    // phase instead. The good fort.15 line is "2.0 1.0 0 1 50.0 0": current, scale, non-linear
    // switch, kind, reactance factor and axisymmetry switch. A row that changes one of these
    // values should leave the others as they are.
    return {
        // pw-cntl-data.txt, line 1
        {"losscalc", "kind 4", "pw-cntl-data.txt", "4 2 1 0\n3 2\n0 0\n1 0.5\n", 1,
         {"Error. kind \"4\" outside 0 to 3 at pw-cntl-data.txt, line 1."}},
        {"losscalc", "mode 3", "pw-cntl-data.txt", "1 3 1 0\n3 2\n0 0\n1 0.5\n", 1,
         {"Error. mode \"3\" outside 0 to 2 at pw-cntl-data.txt, line 1."},
         {"      Error. integer parameter over the limit. ip = 2 \n"
          "             at line : 1 3 1 0\n"
          "             mode \"3\" outside 0 to 2 at pw-cntl-data.txt, line 1.\n"}},
        {"losscalc", "iswtxt 2", "pw-cntl-data.txt", "1 2 2 0\n3 2\n0 0\n1 0.5\n", 1,
         {"Error. iswtxt \"2\" outside 0 to 1 at pw-cntl-data.txt, line 1."}},
        {"losscalc", "isw_e0vect -1", "pw-cntl-data.txt", "1 2 1 -1\n3 2\n0 0\n1 0.5\n", 1,
         {"Error. isw_e0vect \"-1\" outside 0 to 1 at pw-cntl-data.txt, line 1."}},
        {"losscalc", "fields separated by commas", "pw-cntl-data.txt", "1,2,1,0\n3 2\n0 0\n1 0.5\n",
         1,
         {"Error. no. of parameters is illegal. fields are separated by blanks: a comma is no "
          "separator (nor a decimal mark). at pw-cntl-data.txt, line 1: 1,2,1,0"}},
        // line 2
        {"losscalc", "maxfelm 0", "pw-cntl-data.txt", "1 2 1 0\n0 2\n0 0\n1 0.5\n", 1,
         {"Error. maxfelm \"0\" below 1 at pw-cntl-data.txt, line 2."}},
        {"losscalc", "maxprp 0", "pw-cntl-data.txt", "1 2 1 0\n3 0\n0 0\n1 0.5\n", 1,
         {"Error. maxprp \"0\" below 1 at pw-cntl-data.txt, line 2."}},
        {"losscalc", "maxfelm 1000000000 (ten characters)", "pw-cntl-data.txt",
         "1 2 1 0\n1000000000 2\n0 0\n1 0.5\n", 1,
         {"Error. maxfelm \"1000000000\" holds 10 characters, more than the 9 of an integer "
          "field at pw-cntl-data.txt, line 2."},
         {"      Error. no. of character per a parameter too large. ip = 1 \n"}},
        {"losscalc", "maxfelm 999999999, the largest", "pw-cntl-data.txt",
         "1 2 1 0\n999999999 2\n0 0\n1 0.5\n", 0, {}},
        // line 3
        {"losscalc", "tolerance switch 2", "pw-cntl-data.txt", "1 2 1 0\n3 2\n2 0\n1 0.5\n", 1,
         {"Error. tolerance switch \"2\" outside 0 to 1 at pw-cntl-data.txt, line 3."}},
        {"losscalc", "tolerance -1e-9", "pw-cntl-data.txt", "1 2 1 0\n3 2\n1 -1e-9\n1 0.5\n", 1,
         {"Error. tolerance \"-1e-9\" below 0 at pw-cntl-data.txt, line 3."},
         {"      Error. double parameter over the limit. ip = 2 \n"}},
        {"losscalc", "tolerance 1e301", "pw-cntl-data.txt", "1 2 1 0\n3 2\n1 1e301\n1 0.5\n", 1,
         {"Error. tolerance \"1e301\" outside 0 to 1e+300 at pw-cntl-data.txt, line 3."}},
        {"losscalc", "tolerance given with switch 0", "pw-cntl-data.txt",
         "1 2 1 0\n3 2\n0 1e-10\n1 0.5\n", 0,
         {"Note. tolerance \"1e-10\" is not used (switch 0) at pw-cntl-data.txt, line 3: 1e-60 is "
          "taken."}},
        // line 4, kinds 0 and 1
        {"losscalc", "isw_prev 2", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n2 0.5\n", 1,
         {"Error. isw_prev \"2\" outside 0 to 1 at pw-cntl-data.txt, line 4."}},
        {"losscalc", "time step -0.5", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 -0.5\n", 1,
         {"Error. time step delta_t (s) \"-0.5\" below 0 at pw-cntl-data.txt, line 4."}},
        {"losscalc", "time step 0 without previous results", "pw-cntl-data.txt",
         "1 2 1 0\n3 2\n0 0\n0 0\n", 0,
         {"Note. time step delta_t (s) \"0\" below the zero tolerance 1e-60 at pw-cntl-data.txt, "
          "line 4: 1.0 is taken (isw_prev 0)."},
         {"      Note. time step(delta_t) is changed \n            as delta_t = 1.0. \n"}},
        {"losscalc", "time step 0 with previous results", "pw-cntl-data.txt",
         "1 2 1 0\n3 2\n0 0\n1 0\n", 1,
         {"Error. time step delta_t (s) \"0\" below the zero tolerance 1e-60: the previous-step "
          "results (isw_prev 1) are divided by it at pw-cntl-data.txt, line 4."},
         {"      Error. time step(delta_t) is zero.\n"}},
        // line 4, kind 2 (the harmonic files are not there: a note comes
        // before the end)
        {"losscalc", "isw_phase 2", "pw-cntl-data.txt", "2 2 1 0\n3 2\n0 0\n2 50 0\n", 1,
         {"Error. isw_phase \"2\" outside 0 to 1 at pw-cntl-data.txt, line 4."}},
        {"losscalc", "frequency -50", "pw-cntl-data.txt", "2 2 1 0\n3 2\n0 0\n0 -50 0\n", 1,
         {"Error. frequency (Hz) \"-50\" below 0 at pw-cntl-data.txt, line 4."}},
        {"losscalc", "phase 1e301", "pw-cntl-data.txt", "2 2 1 0\n3 2\n0 0\n1 50 1e301\n", 1,
         {"Error. phase (degrees) \"1e301\" above 1e+300 at pw-cntl-data.txt, line 4."}},
        {"losscalc", "phase given with isw_phase 0", "pw-cntl-data.txt",
         "2 2 1 0\n3 2\n0 0\n0 50 30\n", 1,
         {"Note. phase (degrees) \"30\" is not used (isw_phase 0: time-averaged powers) at "
          "pw-cntl-data.txt, line 4.",
          "Error. Can't open as-felm-struct.tmp."}},
        // pw-propev-data.txt
        {"losscalc", "property 3 of maxprp 2", "pw-propev-data.txt", "3 0\n0 1 0 0 5 0\n0 0\n", 1,
         {"Error. property number nop \"3\" outside 0 to 2 at pw-propev-data.txt, line 1."}},
        {"losscalc", "isw 2", "pw-propev-data.txt", "1 2\n0 1 0 0 5 0\n0 0\n", 1,
         {"Error. isw \"2\" outside 0 to 1 at pw-propev-data.txt, line 1."}},
        {"losscalc", "a property twice", "pw-propev-data.txt",
         "1 0\n0 1 0 0 5 0\n1 0\n0 1 0 0 6 0\n0 0\n", 1,
         {"Error. property number nop \"1\" is given twice (lines 1 and 3): each property has "
          "one entry at pw-propev-data.txt, line 3."}},
        {"losscalc", "isw 1 without isw_e0vect", "pw-propev-data.txt",
         "1 1\n0 1 0 0 5 0\n0 0\n", 0,
         {"Note. isw \"1\" of property 1 is not used at pw-propev-data.txt, line 1: isw_e0vect is "
          "0 in pw-cntl-data.txt, so no per-element field replaces its own."}},
        {"losscalc", "local system 3 of maxprp 2", "pw-propev-data.txt",
         "1 0\n3 0 0 1 5 0\n0 0\n", 1,
         {"Error. local system lnoe \"3\" outside 0 to 2 at pw-propev-data.txt, line 2."}},
        // The fixture's t-lcs-data.txt defines no system: the power step
        // would stop at the first element of property 1, naming no line.
        {"losscalc", "local system 2 that t-lcs-data.txt lacks", "pw-propev-data.txt",
         "1 0\n2 0 0 1 5 0\n0 0\n", 1,
         {"Error. local system lnoe \"2\" of property 1 is not in t-lcs-data.txt (0 for global "
          "components, or a system of t-lcs-data.txt, which defines none) at pw-propev-data.txt, "
          "line 2."}},
        {"losscalc", "local system 1 that t-lcs-data.txt lacks, magnitude 0",
         "pw-propev-data.txt", "1 0\n1 0 0 1 0 0\n0 0\n", 1,
         {"Error. local system lnoe \"1\" of property 1 is not in t-lcs-data.txt (0 for global "
          "components, or a system of t-lcs-data.txt, which defines none) at "
          "pw-propev-data.txt, line 2."}},
        {"losscalc", "direction 0 with a magnitude", "pw-propev-data.txt",
         "1 0\n0 0 0 0 5 0\n0 0\n", 0,
         {"Note. magnitude (V/m) \"5\" of property 1 has a direction whose length squared is "
          "within the tolerance at pw-propev-data.txt, line 2: its impressed field is (about) "
          "0."}},
        {"losscalc", "vx 1e301", "pw-propev-data.txt", "1 0\n0 1e301 0 0 5 0\n0 0\n", 1,
         {"Error. direction vx \"1e301\" above 1e+300 at pw-propev-data.txt, line 2."}},
        {"losscalc", "magnitude -1e301", "pw-propev-data.txt", "1 0\n0 1 0 0 -1e301 0\n0 0\n", 1,
         {"Error. magnitude (V/m) \"-1e301\" below -1e+300 at pw-propev-data.txt, line 2."}},
        {"losscalc", "phase 1e301 of a property", "pw-propev-data.txt",
         "1 0\n0 1 0 0 5 1e301\n0 0\n", 1,
         {"Error. phase (degrees) \"1e301\" above 1e+300 at pw-propev-data.txt, line 2."}},
        // pw-setsum-data.txt
        {"losscalc", "a range beyond the model: totals of no element", "pw-setsum-data.txt",
         "0 0 1\n2 2 1\n0 0 0\n", 0,
         {"Note. The totals cover no element: no element and no property of pw-setsum-data.tmp "
          "is in the element file, so each total is 0."}},
        {"losscalc", "first 1000000000 (ten characters)", "pw-setsum-data.txt",
         "0 0 1\n1000000000 0 0\n0 0 0\n", 1,
         {"Error. first \"1000000000\" holds 10 characters, more than the 9 of an integer field "
          "at pw-setsum-data.txt, line 2."}},
        {"losscalc", "range 2 to 1 step 1", "pw-setsum-data.txt", "0 0 1\n2 1 1\n0 0 0\n", 1,
         {"Error. last \"1\" runs away from the first, 2, by the step 1: the range selects "
          "nothing at pw-setsum-data.txt, line 2."},
         {"      Error. in pw-setsum-data.txt(r2).\n             loop of nop is illegal.\n"}},
        {"losscalc", "element 4 of maxfelm 3", "pw-setsum-data.txt", "4 4 1\n0 0 0\n0 0 0\n", 1,
         {"Error. first \"4\" names element 4, outside 1 to maxfelm = 3 at pw-setsum-data.txt, "
          "line 1."},
         {"      Error. finite element no. over the limit.\n"}},
        {"losscalc", "property 5 of maxprp 2", "pw-setsum-data.txt", "0 0 1\n5 5 1\n0 0 0\n", 1,
         {"Error. first \"5\" names property 5, outside 1 to maxprp = 2 at pw-setsum-data.txt, "
          "line 2."},
         {"      Error. prop no. over the limit.\n"}},
        // fort.15
        {"coilcalc", "current 0", "fort.15", "0 1.0 0 1 50.0 0\n", 1,
         {"Error. field 1, current I (A) \"0\" is 0: R and L are per ampere squared at fort.15, "
          "line 1."}},
        {"coilcalc", "current left out", "fort.15", ",,1.0,0,1,50.0,0\n", 1,
         {"Error. field 1, current I (A) \"\" is missing, which reads as 0: R and L are per "
          "ampere squared at fort.15, line 1."}},
        {"coilcalc", "scale -1", "fort.15", "2.0 -1.0 0 1 50.0 0\n", 1,
         {"Error. field 2, scale s \"-1.0\" below 0 (a length and a count of parts) at fort.15, "
          "line 1."}},
        {"coilcalc", "non-linear switch 3", "fort.15", "2.0 1.0 3 1 50.0 0\n", 0,
         {"Note. field 3, non-linear switch \"3\" is taken as 2 at fort.15, line 1: the second "
          "set is read, L comes from the first."}},
        {"coilcalc", "non-linear switch 2.5", "fort.15", "2.0 1.0 2.5 1 50.0 0\n", 1,
         {"Error. field 3, non-linear switch \"2.5\" is no integer: a decimal number where an "
          "integer is due at fort.15, line 1."}},
        {"coilcalc", "kind 3", "fort.15", "2.0 1.0 0 3 50.0 0\n", 2,
         {"Warning. field 4, kind \"3\" names no analysis (0 static, 1 transient, 2 "
          "time-harmonic): no results are read, R = L = X = 0 at fort.15, line 1."}},
        {"coilcalc", "kind 1e10", "fort.15", "2.0 1.0 0 1e10 50.0 0\n", 1,
         {"Error. field 4, kind \"1e10\" beyond the 32-bit integer range at fort.15, line 1."},
         {"      Error. integer parameter over the limit. ip = 4 \n"}},
        {"coilcalc", "reactance factor -50", "fort.15", "2.0 1.0 0 1 -50.0 0\n", 1,
         {"Error. field 5, reactance factor \"-50.0\" below 0 (an angular frequency or a "
          "frequency) at fort.15, line 1."}},
        {"coilcalc", "reactance factor 5O.000000", "fort.15", "2.0 1.0 0 1 5O.000000 0\n", 1,
         {"Error. field 5, reactance factor \"5O.000000\" is no number: the letter O among its "
          "digits (a 0 typed as O?) at fort.15, line 1."},
         {"      Error. illegal double parameter. ip = 5 \n"}},
        {"coilcalc", "axisymmetry switch 2", "fort.15", "2.0 1.0 0 1 50.0 2\n", 0,
         {"Note. field 6, axisymmetry switch \"2\" is taken as 0 at fort.15, line 1: planar."}},
        {"coilcalc", "frequency 50,5 (a decimal comma)", "fort.15", "2.0 1.0 0 1 50,5 0\n", 1,
         {"Error. field 5, reactance factor \"50,5\" is no number: a decimal comma (the decimal "
          "mark is a point, 50.5; a comma separates fields, so this reads as 50 and 5) at "
          "fort.15, line 1."}},
        {"coilcalc", "frequency 50,5 as the last field", "fort.15", "2.0 1.0 0 1 50,5\n", 1,
         {"Error. field 5, reactance factor \"50,5\" is no number: a decimal comma (the decimal "
          "mark is a point, 50.5; a comma separates fields, so this reads as 50 and 5) at "
          "fort.15, line 1."}},
        {"coilcalc", "current 0,5 (a decimal comma, not a zero current)", "fort.15",
         "0,5 1.0 0 1 50.0 0\n", 1,
         {"Error. field 1, current I (A) \"0,5\" is no number: a decimal comma (the decimal mark "
          "is a point, 0.5; a comma separates fields, so this reads as 0 and 5) at fort.15, line "
          "1."}},
        // Commas alone between the fields: a list, read as before.
        {"coilcalc", "a line of commas alone", "fort.15", "2,1,0,1,50,0\n", 0, {}},
        {"coilcalc", "a seventh field", "fort.15", "2.0 1.0 0 1 50.0 0 9\n", 0,
         {"Note. field 7 on \"9\" is not read at fort.15, line 1: the line holds 7 fields, "
          "coilcalc takes six."}},
        {"coilcalc", "a frequency past column 80", "fort.15",
         "2.0 1.0 0 1" + std::string(68, ' ') + "50.0 0\n", 1,
         {"Error. fort.15, line 1 runs past column 80, which the line does not hold: a field cut "
          "there would read as another number."},
         {"      Error. no. of character a line over the limit(80). \n"}},
        // heatprop.inp
        {"heatprop", "property 1000000000 (ten characters)", "heatprop.inp",
         "1000000000\n1 20 1 2 3 4 0\n" + heat_end, 1,
         {"Error. property number nop \"1000000000\" holds 10 characters, more than the 9 of an "
          "integer field at heatprop.inp, line 1."}},
        {"heatprop", "property -1", "heatprop.inp", "-1\n1 20 1 2 3 4 0\n" + heat_end, 1,
         {"Error. property number nop \"-1\" below 0 at heatprop.inp, line 1."}},
        {"heatprop", "row number -1", "heatprop.inp", heat_row("-1 20 1 2 3 4 0"), 1,
         {"Error. row number \"-1\" below 0 at heatprop.inp, line 2."}},
        {"heatprop", "temperature -300", "heatprop.inp", heat_row("1 -300 1 2 3 4 0"), 1,
         {"Error. temperature (°C or K) \"-300\" below absolute zero, -273.15 at heatprop.inp, "
          "line 2."}},
        {"heatprop", "temperatures descending", "heatprop.inp",
         heat_head + "2 10 5 10 19 44 0\n" + heat_end, 1,
         {"Error. temperature (°C or K) \"10\" below the row before's 20 (rows in ascending "
          "temperature) at heatprop.inp, line 3."}},
        {"heatprop", "conductivity -1", "heatprop.inp", heat_row("1 20 -1 2 3 4 0"), 1,
         {"Error. electrical conductivity sigma (S/m) \"-1\" below 0 at heatprop.inp, line 2."},
         {"             at line : 1 20 -1 2 3 4 0\n"}},
        {"heatprop", "permeability -2", "heatprop.inp", heat_row("1 20 1 -2 3 4 0"), 1,
         {"Error. permeability mu (H/m) \"-2\" below 0 at heatprop.inp, line 2."}},
        {"heatprop", "mu0 typed without its e-6", "heatprop.inp", heat_row("1 20 1 1.2566 3 4 0"),
         0,
         {"Note. permeability mu (H/m) \"1.2566\" is mu0 (1.2566e-6 H/m) times 1e6 at "
          "heatprop.inp, line 2: mu is absolute, in H/m."}},
        {"heatprop", "mu below half of mu0", "heatprop.inp", heat_row("1 20 1 1e-9 3 4 0"), 0,
         {"Note. permeability mu (H/m) \"1e-9\" is below half of mu0 (1.2566e-6 H/m), which no "
          "material has at heatprop.inp, line 2: mu is absolute, in H/m."}},
        {"heatprop", "thermal conductivity -3", "heatprop.inp", heat_row("1 20 1 2 -3 4 0"), 1,
         {"Error. thermal conductivity k (W/(m K)) \"-3\" below 0 at heatprop.inp, line 2."}},
        {"heatprop", "heat capacity -4", "heatprop.inp", heat_row("1 20 1 2 3 -4 0"), 1,
         {"Error. heat capacity c (J/(m³ K)) \"-4\" below 0 at heatprop.inp, line 2."}},
        {"heatprop", "field 7 1e301", "heatprop.inp", heat_row("1 20 1 2 3 4 1e301"), 1,
         {"Error. field 7 (not used) \"1e301\" above 1e+300 at heatprop.inp, line 2."}},
        {"heatprop", "a property twice", "heatprop.inp",
         heat_head + "0 0 0 0 0 0 0\n" + heat_head + heat_end, 0,
         {"Note. property number nop \"1\" has a second block (the first at line 1) at "
          "heatprop.inp, line 4: the later one is taken."}},
        {"heatprop", "a block of a property no element has", "heatprop.inp",
         "3\n1 20 1 2 3 4 0\n" + heat_end, 0,
         {"Note. property number nop \"3\" names no element of sc-felm-struct.tmp at "
          "heatprop.inp, line 1: its block sets nothing."}},
        {"heatprop", "a block without rows", "heatprop.inp", "1\n" + heat_end, 1,
         {"Error. row number \"0\" ends the block of property 1 (line 1) before any table row: a "
          "block holds one row at least at heatprop.inp, line 2."}},
        {"heatprop", "a lone 0 ending the block", "heatprop.inp", heat_head + "0\n0\n", 1,
         {"Error. no. of parameters is illegal. at heatprop.inp, line 3: 0"}},
        {"heatprop", "an empty file", "heatprop.inp", "", 1,
         {"Error. heatprop.inp is empty: end of file where line 1 (a property number) is due. "
          "(heatprop.inp, line 1)"}},
        {"heatprop", "a row of commas", "heatprop.inp", "1\n1,20,1,2,3,4,0\n" + heat_end, 1,
         {"Error. no. of parameters is illegal. fields are separated by blanks: a comma is no "
          "separator (nor a decimal mark). at heatprop.inp, line 2: 1,20,1,2,3,4,0"}},
        // heatcheck.inp
        {"heatcheck", "tolerance -1", "heatcheck.inp", "-1\n", 1,
         {"Error. tolerance (K) \"-1\" below 0 (a temperature change: 0 or more) at "
          "heatcheck.inp, line 1."}},
        {"heatcheck", "tolerance 1e301", "heatcheck.inp", "1e301\n", 1,
         {"Error. tolerance (K) \"1e301\" above 1e+300 at heatcheck.inp, line 1."}},
        {"heatcheck", "tolerance 0", "heatcheck.inp", "0\n", 0,
         {"Note. tolerance (K) \"0\" is never passed (the change must be below it) at "
          "heatcheck.inp, line 1: no endflg.dat is written."}},
        {"heatcheck", "a second line", "heatcheck.inp", "1\n0.5\n", 0,
         {"Note. only line 1 is read (the tolerance 1): this line is not used at heatcheck.inp, "
          "line 2."}},
        {"heatcheck", "an empty file", "heatcheck.inp", "", 1,
         {"Error. heatcheck.inp is empty: end of file where line 1 (the tolerance) is due. "
          "(heatcheck.inp, line 1)"}},
        // AnaP.csv
        {"powscale", "factor -2", "AnaP.csv", "-2\n", 1,
         {"Error. factor \"-2\" below 0 (a loss scaled below 0 is a heat sink) at AnaP.csv, line "
          "1."}},
        {"powscale", "factor 0", "AnaP.csv", "0\n", 0,
         {"Note. factor \"0\" gives the listed regions no Joule heat at AnaP.csv, line 1."}},
        {"powscale", "factor 5O", "AnaP.csv", "5O\n", 1,
         {"Error. factor \"5O\" is no number: the letter O after its digits (a 0 typed as O?) at "
          "AnaP.csv, line 1."}},
        {"powscale", "factor 2.0abc", "AnaP.csv", "2.0abc,0\n", 1,
         {"Error. factor \"2.0abc\" is no number: a unit typed in the cell (the number alone is "
          "read) at AnaP.csv, line 1."}},
        {"powscale", "factor inf", "AnaP.csv", "inf\n", 1,
         {"Error. factor \"inf\" is no number: no finite number (only decimal numbers are read) "
          "at AnaP.csv, line 1."}},
        {"powscale", "factor 1e999", "AnaP.csv", "1e999\n", 1,
         {"Error. factor \"1e999\" beyond the 64-bit real range at AnaP.csv, line 1."}},
        {"powscale", "factor 1,5 (a decimal comma)", "AnaP.csv", "1,5\n", 1,
         {"Error. factor \"1,5\" is no number: a decimal comma (the decimal mark is a point, "
          "1.5; a comma separates fields, so this reads as 1 and 5) at AnaP.csv, line 1."}},
        {"powscale", "factor 2,0 (2 either way)", "AnaP.csv", "2,0\n", 0,
         {"Note. only the first value, 2, is the factor: the rest of the line (\"0\") is not "
          "used at AnaP.csv, line 1."}},
        {"powscale", "factor 1.5 2.5", "AnaP.csv", "1.5 2.5\n", 0,
         {"Note. only the first value, 1.5, is the factor: the rest of the line (\"2.5\") is not "
          "used at AnaP.csv, line 1."}},
        {"powscale", "a second factor on line 2", "AnaP.csv", "2\n3\n", 0,
         {"Note. only the first value, 2 (line 1), is the factor: this line is not used at "
          "AnaP.csv, line 2."}},
        // powscale's reading of pw-setsum-data.txt
        {"powscale", "the header line left out", "pw-setsum-data.txt", "3 3 1\n0 0 0\n", 0,
         {"Note. line 1 (\"3 3 1\") reads as the range of region 3, but line 1 is the header "
          "(\"0 0 1\") and is not read: region 3 is not scaled unless a later line lists it at "
          "pw-setsum-data.txt, line 1."}},
        {"powscale", "a header of another form, not a range", "pw-setsum-data.txt",
         "0 0 0\n3 3 1\n0 0 0\n", 0, {}},
        {"powscale", "region -3", "pw-setsum-data.txt", "0 0 1\n-3 0 0\n0 0 0\n", 1,
         {"Error. first (the region) \"-3\" below 1 at pw-setsum-data.txt, line 2."}},
        {"powscale", "range 3 to 5", "pw-setsum-data.txt", "0 0 1\n3 5 1\n0 0 0\n", 1,
         {"Error. last \"5\" is neither 0 nor the first, 3: the range 3 to 5 names more than one "
          "region (one region a line) at pw-setsum-data.txt, line 2."}},
        {"powscale", "a region line of two values", "pw-setsum-data.txt", "0 0 1\n3 3\n0 0 0\n",
         1,
         {"Error. the line \"3 3\" holds 2 fields where three are due: first (the region), last "
          "and step at pw-setsum-data.txt, line 2."}},
        {"powscale", "100 regions", "pw-setsum-data.txt", hundred_regions, 1,
         {"Error. pw-setsum-data.txt lists more than 99 values. (pw-setsum-data.txt, line 101)"}},
        {"powscale", "property 103: region 3 of column 1", "pw-setsum-data.txt",
         "0 0 1\n103 103 1\n0 0 0\n", 0,
         {"Note. 103 is the property of region 3 in temperature column 1, and powscale compares "
          "regions: it scales nothing at pw-setsum-data.txt, line 2."}},
        {"powscale", "region 7, which no element has", "pw-setsum-data.txt",
         "0 0 1\n7 7 1\n0 0 0\n", 0,
         {"Note. no element of Model.msh is of region 7: it scales nothing at "
          "pw-setsum-data.txt, line 2."}},
        // The count line of reswrite's Model.msh
        {"reswrite", "element count x", "Model.msh", "TITL\nt\nMSIZ\n    x,    2\nGRID\n", 1,
         {"Error. element count E \"x\" is no integer at Model.msh, line 4."}},
        {"reswrite", "node count left out", "Model.msh", "TITL\nt\nMSIZ\n    2,\nGRID\n", 1,
         {"Error. node count N \"\" is missing at Model.msh, line 4."}},
        {"reswrite", "element count 2.5, read as E = 2 and N = 5", "Model.msh",
         "TITL\nt\nMSIZ\n    2.5,    2,    1\nGRID\n", 1,
         {"Error. element count E \"2.5\" is no integer: a decimal number where an integer is "
          "due at Model.msh, line 4."}},
        {"reswrite", "node count 99999999999", "Model.msh",
         "TITL\nt\nMSIZ\n    2,99999999999\nGRID\n", 1,
         {"Error. node count N \"99999999999\" beyond the 32-bit integer range at Model.msh, "
          "line 4."}},
        // pw-eresl1-struct.tmp of losssum: the first file has elements 1, 2.
        {"losssum", "a second file that ends after element 1", "pw-eresl1-struct.tmp",
         post_runs::pw(1, 9.0) + post_runs::pw_end, 1,
         {"Error. in pw-eresl1-struct.tmp(r). It ends early: record 2 is its end record, where "
          "pw-eresl-struct.tmp goes on with element 2 (pw-eresl1-struct.tmp holds 1 element "
          "record): the two files are not of one model."}},
        {"losssum", "a second file cut after element 1", "pw-eresl1-struct.tmp",
         post_runs::pw(1, 9.0), 1,
         {"Error. in pw-eresl1-struct.tmp(r). It ends early: record 2 is past the file's end, "
          "where pw-eresl-struct.tmp goes on with element 2 (pw-eresl1-struct.tmp holds 1 "
          "element record): the two files are not of one model."}},
        // probeval's control file
        {"probeval", "point number 2.5", "ctl.txt", "2.5 0.012 0.017\n0\n", 1,
         {"Error. point number \"2.5\" is no integer: a decimal number where an integer is due "
          "at ctl.txt, line 1."},
         {"      Error. illegal integer parameter. ip = 1 \n"}},
        {"probeval", "point number 1e10", "ctl.txt", "1e10 0.012 0.017\n0\n", 1,
         {"Error. point number \"1e10\" beyond the 32-bit integer range at ctl.txt, line 1."}},
        {"probeval", "no end line", "ctl.txt", "1 0.012 0.017\n", 1,
         {"Error. EOF found in data line. at ctl.txt, line 2."}},
        {"probeval", "x abc", "ctl.txt", "1 abc 0.017\n0\n", 1,
         {"Error. x (m) \"abc\" is no number at ctl.txt, line 1."}},
        {"probeval", "y left out", "ctl.txt", "1 0.012\n0\n", 1,
         {"Error. the line of point 1 lacks its x, y. at ctl.txt, line 1: 1 0.012"}},
        {"probeval", "z 0.0.1", "ctl.txt", "1 0.012 0.017 0.0.1\n0\n", 1,
         {"Error. z (m) \"0.0.1\" is no number at ctl.txt, line 1."}},
        {"probeval", "a y past column 80", "ctl.txt",
         "1 0.012" + std::string(72, ' ') + "0.017\n0\n", 1,
         {"Error. no. of character a line over the limit(80). at ctl.txt, line 1: 1 0.012 0"}},
        {"probeval", "a blank line before points", "ctl.txt", "1 0.012 0.017\n\n2 0 0\n0\n", 0,
         {"Note. line 2 of ctl.txt holds no field and ends the point list: the 2 line(s) with "
          "fields after it are not read."}},
        // probeval2's and probeheat2's point file
        {"probeval2", "point number 2.0", "Model.pin", "2.0 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"2.0\" is no integer: a decimal number where an integer is due "
          "at Model.pin, line 1."}},
        {"probeval2", "point number -3", "Model.pin", "-3 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"-3\" below 0 at Model.pin, line 1."},
         {"      Error. integer parameter over the limit. ip = 1 \n"}},
        {"probeval2", "no end line", "Model.pin", "1 0.0002 0.0002\n", 1,
         {"Error. EOF found in data line. at Model.pin, line 2."}},
        {"probeval2", "an end line without its line end", "Model.pin", "1 0.0002 0.0002\n0", 1,
         {"Error. EOF found in data line. the file ends inside the line, before its line end: a "
          "line without one is taken for a line cut short (end a whole last line with a "
          "newline). at Model.pin, line 2: 0"}},
        {"probeval2", "x 1e301", "Model.pin", "1 1e301 0.0002\n0\n", 1,
         {"Error. x (m) \"1e301\" above 1e+300 at Model.pin, line 1."}},
        {"probeval2", "x of 28 characters", "Model.pin",
         "1 0.0002" + std::string(22, '0') + " 0.0002\n0\n", 1,
         {"Error. x (m) \"0.00020000000000000000000000\" holds 28 characters, more than the 27 "
          "of a number field at Model.pin, line 1."},
         {"      Error. no. of character per a parameter too large. ip = 2 \n"}},
        {"probeval2", "y left out", "Model.pin", "1 0.0002\n0\n", 1,
         {"Error. y (m) \"\" is missing: the line holds 2 fields at Model.pin, line 1."},
         {"      Error. ip<=0 or ip>naprm. \n"}},
        {"probeval2", "an empty line before the end", "Model.pin", "1 0.0002 0.0002\n\n0\n", 1,
         {"Error. no. of parameter a line <= 0. at Model.pin, line 2."}},
        {"probeheat2", "point number 1e3", "Model.pin", "1e3 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"1e3\" is no integer: a decimal number where an integer is due "
          "at Model.pin, line 1."}},
        {"probeheat2", "point number 10001", "Model.pin", "10001 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"10001\" above 10000 at Model.pin, line 1."},
         {"   Error. in rd_pin ... point number over the limit(10000). \n"}},
        {"probeheat2", "point 1 twice", "Model.pin", "1 0.0002 0.0002\n1 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"1\" is given twice (lines 1 and 2): the numbers are the points' "
          "places, 1 to n, each once at Model.pin, line 2."}},
        {"probeheat2", "point 2 of one", "Model.pin", "2 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"2\" is beyond the 1 points of the file: the numbers are the "
          "points' places, 1 to n without gaps at Model.pin, line 1."}},
        {"probeheat2", "y 1e301", "Model.pin", "1 0.0002 1e301\n0\n", 1,
         {"Error. y (m) \"1e301\" above 1e+300 at Model.pin, line 1."}},
        {"probeheat2", "a # line before the end", "Model.pin", "1 0.0002 0.0002\n# x\n0\n", 1,
         {"Error. no. of parameter a line <= 0. at Model.pin, line 2: # x"}},
        // probeheat's control file
        {"probeheat", "point number 2.5", "ctl.txt", "2.5 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"2.5\" is no integer: a decimal number where an integer is due "
          "at ctl.txt, line 1."}},
        {"probeheat", "point number 2147483648", "ctl.txt", "2147483648 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"2147483648\" beyond the 32-bit integer range at ctl.txt, "
          "line 1."}},
        {"probeheat", "no end line", "ctl.txt", "1 0.0002 0.0002\n", 1,
         {"** error,end of file before the 0 ending the point data in inter at ctl.txt, line 2"}},
        {"probeheat", "x abc", "ctl.txt", "1 abc 0.0002\n0\n", 1,
         {"Error. x (m) \"abc\" is no number at ctl.txt, line 1."},
         {"      Error. ctl.txt, line 1: \"abc\" is not a number\n"}},
        {"probeheat", "y 1e39", "ctl.txt", "1 0.0002 1e39\n0\n", 1,
         {"Error. y (m) \"1e39\" beyond the 32-bit real range at ctl.txt, line 1."}},
        {"probeheat", "y left out", "ctl.txt", "1 0.0002\n0\n", 1,
         {"** error,the line of point 1 lacks its x, y in inter at ctl.txt, line 1"}},
        // Slips that would read as another number, or pass unseen.
        {"coilcalc", "reactance factor 50.0e, its exponent cut off", "fort.15",
         "2.0 1.0 0 1 50.0e 0\n", 1, {"Error. field 5, reactance factor \"50.0e\" is no number"},
         {"      Error. illegal double parameter. ip = 5 \n"}},
        {"coilcalc", "a line of four fields", "fort.15", "2.0 1.0 0 1\n", 0,
         {"Note. field 5, reactance factor \"\" is missing, which reads as 0 (X = 0) at fort.15, "
          "line 1: the line holds 4 of the six fields.",
          "Note. field 6, axisymmetry switch \"\" is missing, which reads as 0 (planar) at "
          "fort.15, line 1: the line holds 4 of the six fields."}},
        {"coilcalc", "an empty fort.15", "fort.15", "", 0,
         {"Note. fort.15 is empty: no coil is computed, so fort.16 holds the banner alone and "
          "fort.17 no value."}},
        {"heatprop", "a block after the end mark", "heatprop.inp",
         heat_head + heat_end + "2\n1 20 1 2 3 4 0\n" + heat_end, 0,
         {"Note. the property number 0 of line 4 ends the file: this line and those after it "
          "are not read at heatprop.inp, line 5."}},
        {"powscale", "a power file of a larger model", "pw-eresl-structd.tmp",
         post_runs::pw(1, 1.0) + post_runs::pw(2, 1.0) + post_runs::pw_end, 1,
         {"Error. pw-eresl-structd.tmp goes on where Model.msh ends after element 1: record 2 "
          "is of element 2 (the file holds 2 element records): the power file and the mesh are "
          "not of one model."}},
        {"powscale", "a power file of a smaller model", "pw-eresl-structd.tmp",
         post_runs::pw_end, 1,
         {"Error. pw-eresl-structd.tmp ends early: record 1 is its end record, where Model.msh "
          "goes on with element 1 (line 11; it holds 1 element): the power file and the mesh "
          "are not of one model."}},
        {"probeval", "y 0.017e, its exponent cut off", "ctl.txt", "1 0.012 0.017e\n0\n", 1,
         {"Error. y (m) \"0.017e\" is no number"}},
        {"probeval", "Bx 1,5 among values separated by commas and blanks", "post.pst",
         "TITL\n1\n0.5\n-1\nEVAL\n1\n1,5, 2, 3, 4, 0.012, 0.017, 0, 1e-4, 9\n-1\n", 1,
         {"Error. Bx (T) \"1,5\" is no number: a decimal comma (the decimal mark is a point, "
          "1.5; a comma separates fields, so this reads as 1 and 5) at post.pst, line 7."}},
        {"probeval2", "y 0.0002e, its exponent cut off", "Model.pin", "1 0.0002 0.0002e\n0\n",
         1, {"Error. y (m) \"0.0002e\" is no number"},
         {"      Error. illegal double parameter. ip = 3 \n"}},
        {"probeheat2", "y 0.0002-1, an exponent without its letter", "Model.pin",
         "1 0.0002 0.0002-1\n0\n", 1,
         {"Error. y (m) \"0.0002-1\" is no number at Model.pin, line 1."}},
        {"probeval2", "point number 1-0", "Model.pin", "1-0 0.0002 0.0002\n0\n", 1,
         {"Error. point number \"1-0\" is no integer at Model.pin, line 1."}},
        {"probeval2", "potential 0,5", "Model.pst",
         "NODE\n1\n0,5\n2\n0.7\n3\n0.9\n-1\nEVAL\n1\n1, 2, 3, 4, 5, 6, 7, 8, 9\n-1\n", 1,
         {"Error. potential (Wb/m) \"0,5\" is no number: a decimal comma (the decimal mark is a "
          "point, 0.5; a comma separates fields, so this reads as 0 and 5) at Model.pst, line "
          "3."}},
        {"probeval2", "Bx 1,5 among values separated by commas and blanks", "Model.pst",
         "NODE\n1\n0.5\n2\n0.7\n3\n0.9\n-1\nEVAL\n1\n1,5, 2, 3, 4, 5, 6, 7, 8, 9\n-1\n", 1,
         {"Error. Bx (T) \"1,5\" is no number: a decimal comma (the decimal mark is a point, "
          "1.5; a comma separates fields, so this reads as 1 and 5) at Model.pst, line 11."}},
        {"probeheat2", "temperature 2,5", "Temp.pst", "TEMP\n1\nNODE\n1\n2,5\n2\n30\n3\n40\n-1\n",
         1,
         {"Error. temperature of node 1 \"2,5\" is no number: a decimal comma (the decimal mark "
          "is a point, 2.5; a comma separates fields, so this reads as 2 and 5) at Temp.pst, "
          "line 5."}},
        {"probeheat2", "step count 0", "Temp.pst", "TEMP\n0\nNODE\n1\n20\n-1\n", 1,
         {"Error. step count S \"0\" below 1: the file holds no step at Temp.pst, line 2."}},
        // Read as its mantissa, 0.1 mm, the node would leave the point
        // outside the triangle.
        {"probeval2", "x 0.100000+001, the mesh's three-digit exponent", "Model.msh",
         element_line("  1.000000E+00,  0.000000E+00", "  0.100000+001,  0.000000E+00"), 0, {}},
        // Model.msh (gridform) and t-felm-data.txt (elmorient)
        {"gridform", "element type 206", "Model.msh", element_line("  203,", "  206,"), 1,
         {"element type \"206\" neither 203 (a triangle)", "Model.msh, line 11"}},
        {"gridform", "region 0", "Model.msh", element_line("  203,    3,", "  203,    0,"), 1,
         {"region 0 below 1", "Model.msh, line 11"}},
        {"elmorient", "element type 206", "t-felm-data.txt", "1 206 1\n1 3 2\n0 0 0\n", 1,
         {"element type \"206\" neither 203 (a triangle)", "t-felm-data.txt, line 1"}},
    };
}

} // namespace

// Runs the table. For each row it writes the fixture, replaces one file, runs the program and then
// compares the status, standard error, the log and, after a refusal, the files left behind. The
// checks are EXPECTs, so one failing row does not hide the rows after it.
TEST(PostDomain, EachFieldOutsideItsDomain)
{
    // The vector that rows() returns lives until the loop ends, so the references to its rows stay
    // valid throughout.
    for (const DomainRow& r : rows()) {
        // Adds the program and the field to any failure below, which would otherwise name only a
        // line shared by all rows. It lasts until the end of this pass.
        SCOPED_TRACE(std::string(r.program) + ": " + r.field);
        // A new folder for each row, so no output or log of one row can be counted for the next.
        WorkFolder wf;
        // The fixture goes first and the row's file second. The other way round, the fixture would
        // put its good file back over the value under test.
        write_setup(r.program, wf);
        wf.write(r.file, r.text);
        // Taken after the last write and before the run, so that what files_besides reports
        // further down is what the run itself has added. The row's own file belongs in it too,
        // even where the fixture has no file of that name.
        const std::set<std::string> inputs = wf.files();
        // A wrong status does not end the pass: the text checks that follow still run and print
        // standard error, which usually tells why the status differs.
        EXPECT_EQ(wf.run(r.program, post_run_args(r.program)), r.status);
        // Pieces are looked for, not whole lines, so the program's name in front or a further line
        // does no harm. The row with phase 30 and isw_phase 0 uses this: it expects a note and
        // also the later error on the file that cannot be opened.
        for (const std::string& s : r.stderr_has)
            EXPECT_NE(wf.stderr_text().find(s), std::string::npos) << wf.stderr_text();
        // The log keeps the reader's own wording beside the new form on standard error, so both
        // are checked in the rows that give it. Blanks and line ends within these texts count.
        for (const std::string& s : r.log_has) {
            // The log's name comes from the fixture entry. The call stands inside the loop, so it
            // is made only for programs whose rows quote the log.
            const std::string log = wf.read(post_run(r.program).log);
            EXPECT_NE(log.find(s), std::string::npos) << log;
        }
        // Without this a row with an empty list would check the status alone. Such rows hold legal
        // values, for example maxfelm 999999999 or the fort.15 line "2,1,0,1,50,0", and must pass
        // without even a note.
        if (r.stderr_has.empty()) {
            EXPECT_EQ(wf.stderr_text(), "");
        }
        // Only a refusal is held to leaving no results; runs with status 0 or 2 go on to write
        // theirs. Of the new files, fort.17 must be empty, fort.16 may hold its banner but no R,
        // and anything else must be a log or made-from.txt. A program that opened its result file
        // before checking its input would fail here.
        if (r.status == 1) {
            // Refused before any result was written: its logs alone, and
            // coilcalc's banner with an empty list.
            for (const std::string& f : wf.files_besides(inputs))
                if (f == "fort.17")
                    EXPECT_EQ(wf.read(f), "");
                else if (f == "fort.16")
                    EXPECT_EQ(wf.read(f).find("\x82\x71"), std::string::npos) << "R written";
                else
                    EXPECT_TRUE(logs.count(f) == 1 || f.ends_with(".log") ||
                                f == "made-from.txt")
                        << f;
        }
    }
}

// Cases that change more than one file of the fixture.
TEST(PostDomain, ACauseInAnotherFileIsNamed)
{
    // A case that changes the fixture by a function, since a DomainRow can replace one file but
    // can neither remove one nor write two.
    struct Row {
        // The label for the failure trace; it is not checked against anything.
        const char* name;
        // Called on the folder after the fixture is written and before the run. It may remove
        // files as well as write them, and what it does not touch stays as the fixture left it.
        std::function<void(const WorkFolder&)> change;
        // Here 0 means more than in the table above: it also demands an empty standard error,
        // whatever stderr_has holds.
        int status;
        // Pieces that must each be found on standard error. For a case of status 0 it has to stay
        // empty, because the loop then wants no output at all.
        std::vector<std::string> stderr_has;
    };
    // Within this test the name hides the function rows(), so the loop below runs over these cases
    // and not over the big table.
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
             // Defines local system 1, the number the property file below names. The table above
             // has rows where the fixture's own file defines no system and a property naming one
             // is refused.
             wf.write("t-lcs-data.txt", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n");
             // Property 1 with isw 0, then system 1, direction 0 0 1, magnitude 5 and phase 0.
             // Apart from the magnitude, this is the entry that the table above expects to be
             // refused with system 1; here the system exists, so the run must pass in silence.
             wf.write("pw-propev-data.txt", "1 0\n1 0 0 1 5 0\n0 0\n");
         },
         0, {}},
        // Kind 0 takes no impressed field: its system is not looked at, as
        // before.
        {"kind 0 with a local system t-lcs-data.txt lacks",
         [](const WorkFolder& wf) {
             // Kind 0, and on the last line isw_prev 0 with a time step of 0.5, so the control
             // file itself gives no cause for a message.
             wf.write("pw-cntl-data.txt", "0 0 1 0\n3 2\n0 0\n0 0.5\n");
             // The very entry that is refused in the table above under kind 1, system 2 being
             // undefined. This run ends with status 1 as well, so the status could not tell the
             // two apart: the expected text on the file that cannot be opened shows that the run
             // ended there.
             wf.write("pw-propev-data.txt", "1 0\n2 0 0 1 5 0\n0 0\n");
         },
         1, {"Can't open sc-felm-struct.tmp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        // Each case starts from the complete losscalc fixture, so the change is the only
        // difference from a good input.
        post_run("losscalc").write(wf);
        // Must follow the fixture's write, which would otherwise restore a removed file or
        // overwrite a changed one.
        r.change(wf);
        // The run takes no arguments here. Standard error is printed with a wrong status, as it
        // holds the cause.
        EXPECT_EQ(wf.run("losscalc"), r.status) << wf.stderr_text();
        for (const std::string& s : r.stderr_has)
            EXPECT_NE(wf.stderr_text().find(s), std::string::npos) << wf.stderr_text();
        // Ties silence to status 0 and not to an empty list, as the first test does. A case that
        // expects a note would need this condition changed.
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
    // The good fixture supplies everything but the element results, among it the source current
    // density: with je = 1 set below, the sum of 3 needs j0 = 2 from here.
    post_run("losscalc").write(wf);
    // Two records, one for each element, starting out value-initialised. Only the fields that
    // matter to this case are set in the loop.
    std::vector<at_eresl> eresl(2);
    for (int k = 0; k < 2; ++k) {
        // Element numbers start at 1, the index at 0, so the records carry the numbers 1 and 2.
        eresl[k].noe = k + 1;
        // Type 204 belongs to a planar or axisymmetric model, as a message expected in the test
        // above says, and so fits the fixture's planar run.
        eresl[k].itype = 204;
        eresl[k].nop = 1;
        // Index 2 is the third component. Current density and field are both set there and with
        // opposite signs, so their product is negative: (2 + 1) times -4 is -12 in both elements.
        eresl[k].j[2] = 1.0;
        eresl[k].e[2] = -4.0;
    }
    // Replaces the fixture's element results, so it has to come after the fixture's write. The
    // records go in as raw bytes, in the order of the vector.
    wf.write("at-eresl-struct.tmp", selka_test::records_bytes(eresl));
    // Neither 0 nor 1: the total is suspect, yet the run goes on to its end, as the last check of
    // this test confirms.
    EXPECT_EQ(wf.run("losscalc"), 2) << wf.stderr_text();
    const std::vector<std::string> lines = selka_test::lines_of(wf.read("losscalc.log"));
    // An ASSERT, because lines[29] is read next and a shorter log would put that index past the
    // end of the vector.
    ASSERT_GT(lines.size(), 31u);
    // The width 31 in the format below leaves one place of each buffer for the closing zero. The
    // buffers and the format must be changed together.
    char word1[32], word2[32];
    double total = 0.0;
    ASSERT_EQ(std::sscanf(lines[29].c_str(), "%31s%31s%lf", word1, word2, &total), 3) << lines[29];
    EXPECT_STREQ(word1, "pj(=jc*ec)");
    // -12 times 0.5 is -6 and -12 times 0.25 is -3, together -9. The small tolerance allows for
    // the rounding of a number printed as text.
    EXPECT_NEAR(total, -9.0, 1e-4);
    // Stays 0 if the warning is not found. The comparison with 29 below then fails, so one check
    // covers both a missing warning and one that stands too early.
    std::size_t warning = 0;
    // Looks for the line by the text with the total in it. Should several match, the last one
    // counts.
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("Warning. The Joule total pj = -9.00000e+00 is below 0") !=
            std::string::npos)
            warning = k;
    EXPECT_GT(warning, 29u);
    // The warning must reach the user on standard error as well as in the log. The shorter piece
    // leaves the wording of the number to the check of the log.
    EXPECT_NE(wf.stderr_text().find("Warning. The Joule total"), std::string::npos);
    // The text on standard error must also name the relation by which an impressed field for the
    // source current is found, so the user can act on the warning.
    EXPECT_NE(wf.stderr_text().find("e0 = j0/sigma"), std::string::npos);
    // The results are written whole all the same.
    EXPECT_TRUE(wf.exists("pw-eresl-struct.tmp"));
}

// losssum without the second file: legal (no earlier run kept), every pj
// 0, said on standard error.
TEST(PostDomain, LosssumWithoutTheSecondFileSaysSo)
{
    WorkFolder wf;
    // Writes both input files, so that the removal below is the only thing that sets this run
    // apart from a regular one.
    post_run("losssum").write(wf);
    // The file is removed and not emptied. A second file that is there but ends early is another
    // case, which the table above expects to be refused with status 1.
    std::filesystem::remove(wf.file("pw-eresl1-struct.tmp"));
    // A missing second file is legal, so the note must leave the status at 0.
    EXPECT_EQ(wf.run("losssum"), 0);
    // The piece begins with the program's name, so this check also covers the prefix in front of
    // the note, which the rows of the table leave out.
    EXPECT_NE(wf.stderr_text().find("losssum: Note. pw-eresl1-struct.tmp is missing: every pj of "
                                    "pw-eresl2-struct.tmp is 0"),
              std::string::npos)
        << wf.stderr_text();
    // 2 times 56 is 112 bytes. The exact length shows that the result was written in spite of the
    // missing file, neither cut short nor with more behind it.
    EXPECT_EQ(wf.read("pw-eresl2-struct.tmp").size(), 2u * 56u);
}

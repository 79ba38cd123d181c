// What a user really types, named as typed: a model kind that reads as
// planar, a unit in a cell, a decimal comma or semicolons from a
// spreadsheet of another language, quotes, thousands separators, the empty
// fields a spreadsheet adds to short rows, a file saved as UTF-16; a B-H
// table a thermal run does not use; a mesh written in metres.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

std::string tiny_msh() { return selka_test::msh_text(tiny_nodes, tiny_elems); }

const std::string empty_region_3 = tiny_notes(tiny_elems);

// A model kind that reads as planar but is not "2DIM" would run
// axisymmetric without an error: a planar bar's loss comes out hundreds of
// times too small. It is refused, and so is a kind that is no word ("2" for
// 2D ran axisymmetric) and a field after it; "2DIM" stays planar, "AXIS"
// axisymmetric, and another word runs axisymmetric with a note.
TEST(ModelprepKind, AKindThatReadsAsPlanarIsRefused)
{
    const std::string rule = "): only \"2DIM\" as the line's first four characters is planar, "
                             "any other kind axisymmetric at Ana.csv, line 2.\n";
    const std::string one_off = "\" reads as a mistyped \"2DIM\" (one character off" + rule;
    const std::string two_d = "\" reads as a planar model (it begins with \"2D\"" + rule;
    const std::string word = "\" reads as a planar model (a word for planar" + rule;
    const auto no_word = [](const char* what) {
        return std::string("\" begins with ") + what +
               ": the kind is a word, \"2DIM\" for a planar model and \"AXIS\" for an "
               "axisymmetric one at Ana.csv, line 2.\n";
    };
    const std::string shifted =
        "modelprep: Error. model kind \"\" is empty and a kind stands after a comma (the kind is "
        "the line's first field): \"2DIM\" for a planar model, \"AXIS\" for an axisymmetric "
        "one at Ana.csv, line 2.\n";
    const auto fields = [](const std::string& line) {
        return "modelprep: Error. model kind line \"" + line +
               "\" holds 2 fields where 1 is due (empty fields after the last are taken) at "
               "Ana.csv, line 2.\n";
    };
    const auto note = [](const std::string& kind) {
        return "modelprep: Note. model kind \"" + kind +
               "\" neither \"2DIM\" nor \"AXIS\" at Ana.csv, line 2: it is taken as axisymmetric "
               "(x is r, y is z); only \"2DIM\" is planar, and \"AXIS\" says axisymmetric.\n";
    };
    const struct {
        std::string line;         // line 2 of Ana.csv
        std::string error;        // after "modelprep: Error. model kind \"<kind>"; "" runs
        const char* dimension = nullptr;   // "t-dimension-data.txt" of a run
        std::string notes = {};            // before the note on region 3
        std::string whole_error = {};      // the whole standard error of a refusal
    } cases[] = {
        {"2DIN", one_off},
        {"2DM", one_off},
        {"2DlM", one_off},
        {"+2DIM", one_off},
        {"\xEF\xBC\x92" "DIM", one_off},   // a full-width 2
        {"2D", two_d},
        {"2-D", two_d},
        {"2D plane", two_d},
        {"PLANE", word},
        {"PLANAR", word},
        {"planar", word},
        {"X-Y", word},
        // No word: "2" ran axisymmetric, where the bar's loss was 0.0169 W/m
        // for 7.377.
        {"2", no_word("a digit")},
        {"2,", no_word("a digit")},
        {"3", no_word("a digit")},
        {" 2", no_word("a digit")},
        {"2D axisymmetric", no_word("a digit")},
        {"-1", no_word("a sign")},
        {"'RZ'", no_word("a punctuation mark")},
        {".", no_word("a punctuation mark")},
        // The kind shifted a field on: an empty kind is axisymmetric.
        {",2DIM", {}, nullptr, {}, shifted},
        {",AXIS", {}, nullptr, {}, shifted},
        // Line 2 holds the kind alone: "2,0DIM" is the kind "2".
        {"2,0DIM", {}, nullptr, {}, "modelprep: Error. model kind \"2" + no_word("a digit")},
        {"2DIM, x-y", {}, nullptr, {}, fields("2DIM, x-y")},
        {"AXIS,0", {}, nullptr, {}, fields("AXIS,0")},
        {"RZ,axisymmetric", {}, nullptr, {}, fields("RZ,axisymmetric")},
        {"2DIM", "", "0\n", ""},
        {"2DIM planar model", "", "0\n", ""},
        {"2DIM,,,,", "", "0\n", ""},   // a spreadsheet's padding
        {"AXIS", "", "1\n", ""},
        {"AXIS,,", "", "1\n", ""},
        {"RZ", "", "1\n", note("RZ")},
        {"RZ,,,", "", "1\n", note("RZ")},
        {"Cylinder", "", "1\n", note("Cylinder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WorkFolder wf;
        write_tiny(wf, tiny_ana(c.line));
        const int status = run_modelprep(wf, {"0", "0"});
        if (!c.error.empty() || !c.whole_error.empty()) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(wf.stderr_text(),
                      !c.whole_error.empty()
                          ? c.whole_error
                          : "modelprep: Error. model kind \"" +
                                c.line.substr(0, c.line.find(',')) + c.error);
            EXPECT_FALSE(wf.exists("t-dimension-data.txt"));
            continue;
        }
        EXPECT_EQ(status, 0) << wf.stderr_text();
        EXPECT_EQ(wf.read("t-dimension-data.txt"), c.dimension);
        EXPECT_EQ(wf.stderr_text(), c.notes + empty_region_3);
    }
}

// The file as a text editor saved it in another encoding: each byte of the
// fixture followed by a NUL (UTF-16 LE), preceded by NULs (UTF-32 BE), ...
std::string wide(const std::string& s, const std::string& mark, int width, bool big_endian)
{
    std::string out = mark;
    for (char c : s) {
        if (big_endian)
            out.append(static_cast<std::size_t>(width - 1), '\0');
        out += c;
        if (!big_endian)
            out.append(static_cast<std::size_t>(width - 1), '\0');
    }
    return out;
}

// A spreadsheet set to a language whose decimal mark is a comma saves a
// point as a comma and separates the fields by semicolons.
std::string european(std::string s)
{
    for (char& c : s)
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    return s;
}

std::string advice(const char* file, const char* what)
{
    return std::string("modelprep: ") + file + " holds " + what +
           " where the language's decimal mark is a comma: save it with commas as separators and "
           "a point as the decimal mark.\n";
}
const std::string decimal_comma = "a decimal comma, as a spreadsheet writes it";
const std::string semicolons = "semicolons between its fields, as a spreadsheet writes them";

// The readers named the field that was due, not what stood in the file.
// Each row: the tiny files with one of them changed, the one error (and the
// line after it) or, for a form that reads, "" and a complete run. Lines:
// Ana.csv frequency 10, segments 12 and 13, temperatures 14, boundary 15,
// coils 8 and 9; Prop.csv copper's first column 5, steel's last B-H row
// 15; Model.msh node 2 on line 7.
TEST(ModelprepTyped, WhatWasTypedIsNamed)
{
    using Change = std::function<std::string(std::string)>;
    const auto swap = [](std::string from, std::string to) -> Change {
        return [=](std::string s) { return replace(s, from, to); };
    };
    const struct {
        const char* what;
        const char* file;
        Change change;
        std::string error;   // "" : the run takes it
        std::vector<std::string> args = {"0", "0"};
    } cases[] = {
        {"a unit typed in the cell", "Ana.csv", swap("\n50.0\n", "\n50 Hz\n"),
         "frequency (Hz) \"50 Hz\" is no number: a unit typed in the cell (the number alone is "
         "read) at Ana.csv, line 10.\n"},
        {"a decimal comma in the row's last field", "Ana.csv", swap("0,0.8\n", "1,10,5\n"),
         "heat-transfer coefficient (W/(m2 K)) \"10,5\" is no number: a decimal comma (the "
         "decimal mark is a point) at Ana.csv, line 15.\n" + advice("Ana.csv", decimal_comma.c_str())},
        {"decimal commas that shift the row", "Ana.csv", swap("60.000000,25.0", "60,5,25,0"),
         "initial temperature (degrees C) \"60,5\" is no number: a decimal comma (the decimal mark "
         "is a point) at Ana.csv, line 14.\n" + advice("Ana.csv", decimal_comma.c_str())},
        // The step "0,5" would read as 0 and be refused as no step at all.
        {"a decimal comma that reads as a step of 0", "Ana.csv", swap("3,0.5,0,1", "3,0,5,0,1"),
         "time step (s) \"0,5\" is no number: a decimal comma (the decimal mark is a point) at "
         "Ana.csv, line 12.\n" + advice("Ana.csv", decimal_comma.c_str())},
        {"a European spreadsheet's Prop.csv", "Prop.csv", european,
         "material number \"5;AIR;0;1;x\" is no integer: a semicolon, which separates no fields "
         "at Prop.csv, line 2.\n" + advice("Prop.csv", semicolons.c_str())},
        {"a European column line", "Prop.csv",
         swap("1,20.0,5.0e7,400.0,3.4e6", "1;20,0;5,8e7;400,0;3,4e6"),
         "column index \"1;20\" is no integer: a semicolon, which separates no fields at "
         "Prop.csv, line 5.\n" + advice("Prop.csv", semicolons.c_str())},
        // One typed among the commas is that line's slip: no file to save anew.
        {"a semicolon among commas", "Ana.csv", swap("2,BILL,2,1,0,1", "2,BILL,2;1,0,1"),
         "material number \"2;1\" is no integer: a semicolon, which separates no fields at "
         "Ana.csv, line 5.\n"},
        // Prop.csv's last line: read no further, its extra fields once went unseen.
        {"a decimal comma on the last B-H line", "Prop.csv",
         swap("2,500.0,5000.0,4500.0,4000.0", "2,500,0,5000,0,4500,0,4000,0"),
         "H (Oe) \"500,0\" is no number: a decimal comma (the decimal mark is a point) at "
         "Prop.csv, line 15.\n" + advice("Prop.csv", decimal_comma.c_str())},
        {"the same in a thermal run", "Prop.csv",
         swap("2,500.0,5000.0,4500.0,4000.0", "2,500,0,5000,0,4500,0,4000,0"),
         "H (Oe) \"500,0\" is no number: a decimal comma (the decimal mark is a point) at "
         "Prop.csv, line 15.\n" + advice("Prop.csv", decimal_comma.c_str()),
         {"0", "-1"}},
        {"a field beyond the last B-H line", "Prop.csv",
         swap("2,500.0,5000.0,4500.0,4000.0", "2,500.0,5000.0,4500.0,4000.0,7"),
         "B-H line \"2,500.0,5000.0,4500.0,4000.0,7\" holds 6 fields where 5 are due (empty "
         "fields after the last are taken) at Prop.csv, line 15.\n"},
        {"a decimal comma in the mesh", "Model.msh",
         swap("\n    2,  1.000000E+01,", "\n    2,  1,000000E+01,"),
         "x (mm) \"1,000000E+01\" is no number: a decimal comma (the decimal mark is a point) at "
         "Model.msh, line 7.\n" + advice("Model.msh", decimal_comma.c_str())},
        {"a quoted count", "Ana.csv", swap("\n3\n1,COIL", "\n\"3\"\n1,COIL"),
         "region count \"\"3\"\" is no integer: quotes around the number (no field is quoted) at "
         "Ana.csv, line 3.\n"},
        {"a quoted material", "Ana.csv", swap("2,BILL,2,1,0,1", "2,BILL,\"2\",1,0,1"),
         "material number \"\"2\"\" is no integer: quotes around the number (no field is quoted) "
         "at Ana.csv, line 5.\n"},
        {"a quoted name", "Ana.csv", swap("2,BILL,2,1,0,1", "2,\"BILL\",2,1,0,1"),
         "region name \"\"BILL\"\" in quotes, more than 4 characters (no field is quoted, and a "
         "name has at most 4) at Ana.csv, line 5.\n"},
        {"a thousands separator", "Prop.csv", swap("1,20.0,5.0e7", "1,20.0,50.000.000"),
         "electrical conductivity (S/m) \"50.000.000\" is no number: a thousands separator (write "
         "the number without one) at Prop.csv, line 5.\n"},
        {"a thousands comma", "Ana.csv", swap("1,1,2.5,60.0", "1,1,1,000,000,60.0"),
         "coil current (A/m2) \"1,000,000\" is no number: a thousands separator (write the number "
         "without one) at Ana.csv, line 8.\n"},
        // A cell shown with a thousands separator or a decimal comma is saved
        // in quotes, which split with the number; the row's width was all
        // that was said.
        {"a quoted thousands comma", "Ana.csv", swap("1,1,2.5,60.0", "1,1,\"1,000,000\",60.0"),
         "coil current (A/m2) \"\"1,000,000\"\" is no number: a thousands separator (write the "
         "number without one), in the quotes a spreadsheet puts round a cell that holds a comma "
         "at Ana.csv, line 8.\n"},
        {"a quoted decimal comma", "Prop.csv", swap("1,20.0,5.0e7", "1,20.0,\"5,0e7\""),
         "electrical conductivity (S/m) \"\"5,0e7\"\" is no number: a decimal comma (the decimal "
         "mark is a point), in the quotes a spreadsheet puts round a cell that holds a comma at "
         "Prop.csv, line 5.\n" + advice("Prop.csv", decimal_comma.c_str())},
        {"an empty field", "Ana.csv", swap("2,BILL,2,1,0,1", "2,BILL,2,,0,1"),
         "second material number \"\" is no integer: an empty field at Ana.csv, line 5.\n"},
        {"a decimal where an integer is due", "Ana.csv", swap("3,0.5,0,1", "3,0.5,0,1.0"),
         "heat switch \"1.0\" is no integer: a decimal number where an integer is due at Ana.csv, "
         "line 12.\n"},
        {"a row of too few fields", "Ana.csv", swap("3,0.5,0,1", "3,0.5"),
         "segment line \"3,0.5\" holds 2 fields where 4 are due at Ana.csv, line 12.\n"},
        {"an integer beyond the range", "Ana.csv", swap("\n3\n1,COIL", "\n99999999999\n1,COIL"),
         "region count \"99999999999\" beyond the 32-bit integer range at Ana.csv, line 3.\n"},
        {"a number beyond the range", "Ana.csv", swap("\n50.0\n", "\n1e999\n"),
         "frequency (Hz) \"1e999\" beyond the 64-bit real range at Ana.csv, line "
         "10.\n"},
        {"a blank before the comma", "Ana.csv", swap("60.000000,25.0", "60.0 ,25.0"),
         "initial temperature (degrees C) \"60.0\" is followed by a blank: a comma follows its "
         "number at once at Ana.csv, line 14.\n"},
        {"a row parted by tabs", "Ana.csv", swap("2,BILL,2,1,0,1", "2\tBILL\t2\t1\t0\t1"),
         "region number \"2\\x09BILL\\x092\\x091\\x090\\x091\" is no integer: a tab between "
         "values (the fields are separated by commas) at Ana.csv, line 5.\n"},
        {"a row parted by blanks", "Prop.csv", swap("1,20.0,5.0e7", "1 20.0 5.0e7"),
         "column index \"1 20.0 5.0e7\" is no integer: blanks between values (the fields are "
         "separated by commas) at Prop.csv, line 5.\n"},
        {"a blank after the comma of a name", "Ana.csv", swap("2,BILL,2,1,0,1", "2, BILL,2,1,0,1"),
         "region name \" BILL\" of more than 4 characters with its blanks: a name follows its "
         "comma at once at Ana.csv, line 5.\n"},
        {"blanks after the commas of a header", "Prop.csv", swap(",x\n", ", x\n"),
         "last field of the material header \" x\" holds a blank: the header's fifth field is a "
         "text without blanks at Prop.csv, line 2.\n"},
        // A spreadsheet pads every row to the widest.
        {"the empty fields of short rows", "Ana.csv",
         [](std::string s) {
             s = replace(s, "\n3\n1,COIL", "\n3,,,\n1,COIL");
             return replace(s, "2,BILL,2,1,0,1\n", "2,BILL,2,1,0,1,,,\n");
         },
         ""},
        // Saved as "Unicode text": the readers take UTF-8 alone.
        {"Ana.csv in UTF-16", "Ana.csv",
         [](std::string s) { return wide(s, "\xFF\xFE", 2, false); },
         "Ana.csv is saved as UTF-16 (a byte-order mark FF FE): save it as UTF-8 (a "
         "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed).\n"},
        {"Prop.csv in UTF-16 BE", "Prop.csv",
         [](std::string s) { return wide(s, "\xFE\xFF", 2, true); },
         "Prop.csv is saved as UTF-16 (a byte-order mark FE FF): save it as UTF-8 (a "
         "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed).\n"},
        {"Model.msh in UTF-32", "Model.msh",
         [](std::string s) { return wide(s, std::string("\xFF\xFE\0\0", 4), 4, false); },
         "Model.msh is saved as UTF-32 (a byte-order mark FF FE 00 00): save it as UTF-8 (a "
         "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed).\n"},
        {"Prop.csv with lines ended by CR alone", "Prop.csv",
         [](std::string s) {
             std::replace(s.begin(), s.end(), '\n', '\r');
             return s;
         },
         "Prop.csv is saved as text with lines ended by CR alone (as classic Mac OS saves it): "
         "save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed).\n"},
        {"UTF-16 without its mark", "Ana.csv", [](std::string s) { return wide(s, "", 2, false); },
         "Ana.csv is saved as UTF-16 or UTF-32 without a byte-order mark (NUL bytes): save it as "
         "UTF-8 (a spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf);
        const std::string name = c.file;
        wf.write(name, c.change(name == "Ana.csv"    ? tiny_ana()
                                : name == "Prop.csv" ? std::string(tiny_prop)
                                                     : tiny_msh()));
        const int status = run_modelprep(wf, c.args);
        if (c.error.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(wf.stderr_text(), empty_region_3);
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(wf.stderr_text(), "modelprep: Error. " + c.error);
        EXPECT_FALSE(wf.exists("t-cntl-data.txt"));
    }
}

// A thermal run writes the B-H tables as read but uses none: a table that
// an electromagnetic run refuses is noted there (its first flaw), so that a
// thermal model stored with it runs on. Steel (material 2) has its rows on
// Prop.csv lines 14 and 15.
TEST(ModelprepTyped, AThermalRunNotesATableItDoesNotUse)
{
    const std::string refuses =
        " (a thermal run does not use the table; an electromagnetic run refuses it)";
    const struct {
        const char* what;
        std::string from, to;
        std::string flaw;   // the error of an electromagnetic run, without its line
        long line;
    } cases[] = {
        {"not from the origin", "1,0.0,0.0,0.0,0.0\n2,500", "1,10.0,0.0,0.0,0.0\n2,500",
         "H (Oe) \"10.0\" not 0 in the first row of the B-H table of material 2: a B-H curve "
         "runs through the origin",
         14},
        {"a column not from the origin, then H not rising",
         "1,0.0,0.0,0.0,0.0\n2,500.0", "1,0.0,0.0,0.0,9.0\n2,0.0",
         "B (G) \"9.0\" not 0 in the first row of the B-H table of material 2 (column 2, table "
         "202): a B-H curve runs through the origin",
         14},
        {"B not rising", "2,500.0,5000.0,4500.0,4000.0", "2,500.0,5000.0,4500.0,0.0",
         "B (G) \"0.0\" not above 0 (the row before) in the B-H table of material 2 (column 2, "
         "table 202)",
         15},
        {"typed in A/m and T", "2,500.0,5000.0,4500.0,4000.0", "2,500.0,0.0006,0.0005,0.0004",
         "the B-H table of material 2 ends at a relative permeability of 1.2e-06, far below air's "
         "1: the rows are H in oersted and B in gauss (B in T and H in A/m give about 1.26e-6 of "
         "it; 1 T is 10000 G, 1 A/m is 0.012566 Oe)",
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string at = " at Prop.csv, line " + std::to_string(c.line);
        WorkFolder wf;
        write_tiny(wf);
        wf.write("Prop.csv", replace(tiny_prop, c.from, c.to));
        EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
        EXPECT_EQ(wf.stderr_text(), "modelprep: Error. " + c.flaw + at + ".\n");
        EXPECT_EQ(run_modelprep(wf, {"0", "-1"}), 0);
        EXPECT_EQ(wf.stderr_text(), "modelprep: Note. " + c.flaw + refuses + at + ".\n" +
                                        empty_region_3);
        EXPECT_TRUE(wf.exists("sc-proptv-struct.tmp"));
    }
}

// A mesh written in metres by another tool: every coordinate a thousandth,
// a wall of 30 mm 30 um thick, and the road runs to the end. Below a span
// of 0.1 mm (the larger extent) a note says so.
TEST(ModelprepTyped, AMeshInMetresIsNoted)
{
    const struct {
        double scale;   // of the tiny mesh, 20 by 10 mm
        const char* note;
    } cases[] = {
        {1e-3, "modelprep: Note. span of the nodes (mm) \"0.02\" below 0.1 in Model.msh: "
               "Model.msh is in millimetres, so a mesh written in metres is 1000 times too small "
               "(modelprep divides by 1000).\n"},
        {0.0049, "modelprep: Note. span of the nodes (mm) \"0.098\" below 0.1 in Model.msh: "
                 "Model.msh is in millimetres, so a mesh written in metres is 1000 times too "
                 "small (modelprep divides by 1000).\n"},
        {0.005, ""},
        {1.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        std::vector<MshNode> nodes = tiny_nodes;
        for (MshNode& n : nodes)
            n = {n.x * c.scale, n.y * c.scale};
        WorkFolder wf;
        write_tiny(wf);
        wf.write("Model.msh", selka_test::msh_text(nodes, tiny_elems));
        ASSERT_EQ(run_modelprep(wf, {"0", "-1"}), 0) << wf.stderr_text();
        EXPECT_EQ(wf.stderr_text(), c.note + empty_region_3);
    }
}

} // namespace

// Air marked thermal with the body: no region of flag 0 touches the thermal
// model, so it has no boundary edge and keeps its heat whatever the
// boundary line says (a body that should cool stays at its start).
TEST(ModelprepTyped, AThermalModelThatNothingTouchesIsNoted)
{
    const std::string none =
        "modelprep: Note. the thermal model has no boundary edge: no region of thermal flag 0 "
        "touches it (the mesh's outer boundary exchanges no heat), so the emissivity 0.8 of "
        "Ana.csv's boundary line takes no heat away; a region it gives its heat to has the "
        "thermal flag 0.\n";
    const struct {
        const char* what;
        std::string ana;
        std::string note;
    } cases[] = {
        {"both regions thermal", replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"), none},
        {"both thermal, no exchange asked",
         replace(replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"), "0,0.8\n", "0,0\n"),
         ""},
        {"the billet alone thermal", tiny_ana(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf, c.ana);
        EXPECT_EQ(run_modelprep(wf, {"0", "-1"}), 0);
        EXPECT_EQ(wf.stderr_text(), c.note + empty_region_3);
    }
}

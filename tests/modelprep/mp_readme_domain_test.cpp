// The domains the READMEs state, held against the readers: for each field
// of modelprep's input tables (and the region line's bullets) the README's
// words stand in its row, and a value just outside them ends the run (or is
// noted, where the README says the value reads as another) with a message
// that names the same bound; where a value just inside is cheap to give, it
// runs. The mesh text's README on the number forms its readers take, the
// same way.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

// The README's text of one item: the domain cell of the table row that
// starts "| item |", or the bullet "- item:" with its wrapped lines joined;
// bold marks left out.
std::string readme_domain(const std::string& item)
{
    // The README is read from the source tree on each call. If it doesn't open, the loop sees no
    // line and the text stays empty, so the caller's search for the domain's words fails and shows
    // as a failed expectation, not as a skipped check.
    std::ifstream f(std::string(SELKA_SOURCE_DIR) + "/preproc/modelprep/README.md");
    std::string line, text;
    bool in_bullet = false;
    while (std::getline(f, line)) {
        // Indentation is stripped so that a bullet's wrapped lines join cleanly. A line of blanks
        // gives npos, which substr would answer with an exception, so it becomes an empty body
        // instead.
        const std::size_t lead = line.find_first_not_of(' ');
        const std::string body = lead == std::string::npos ? "" : line.substr(lead);
        // Once inside a bullet, each line belongs to it until an empty line or another "- ". The
        // indentation is already gone at this point, so a nested bullet ends the text as well.
        if (in_bullet) {
            if (body.empty() || body.starts_with("- "))
                break;
            // One blank replaces the line break and the indentation, so words that the README
            // wraps over two lines are still found as one phrase.
            text += " " + body;
        } else if (line.starts_with("| " + item + " |")) {
            // The row begins with '|', so splitting it gives an empty cell first, then the item,
            // then the second column, then the third. For "| a | b | c |" the cells are "", " a ",
            // " b " and " c ", which puts the domain at index 3. A '|' inside a cell would shift
            // that index.
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, '|');)
                cells.push_back(cell);
            // A row with fewer than three columns yields an empty text instead of a read past the
            // end. The break below means the first matching row wins, so a second table with the
            // same item name is not looked at.
            text = cells.size() > 3 ? cells[3] : "";
            break;
        } else if (line.starts_with("- " + item + ":")) {
            // The bullet is matched on the unstripped line, so only one at the left margin can
            // start an item. Its "- item:" label stays in the text, and words of the label can
            // therefore satisfy a search too.
            text = line;
            in_bullet = true;
        }
    }
    // Bold marks would otherwise split a phrase such as "**0** or more". The search restarts from
    // the front after each erase, and it ends because every pass shortens the text by two
    // characters.
    for (std::size_t at = text.find("**"); at != std::string::npos; at = text.find("**"))
        text.erase(at, 2);
    // An item found neither as a row nor as a bullet comes back as an empty text, so renaming one
    // in the README makes its rows fail here.
    return text;
}

// Whether `text` holds `words` as whole words ("1 to 100" is not in "1 to
// 1000").
bool holds(const std::string& text, const std::string& words)
{
    // Characters that can continue a word or a number. '.' and '-' count, so that "1" isn't found
    // in "1.001" nor "0" in "-0.001". A position past the end is no such character, which makes
    // the end of the text a word edge. The cast is needed because isalnum is undefined for
    // negative values, and the bytes of "σ" can be negative as a plain char.
    const auto part = [&](std::size_t at) {
        return at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) ||
                                    text[at] == '.' || text[at] == '-');
    };
    // A match is turned down only where an edge has such characters on both sides. For "1 to 100"
    // in "1 to 1000" the last '0' is followed by another '0', so it fails; in "1 to 100." it fails
    // too, as '.' may continue a number. Words that end in a bracket or a quote need no free
    // neighbour. The search moves on by one character, so overlapping matches are tried as well.
    // Empty words match at once.
    for (std::size_t at = text.find(words); at != std::string::npos;
         at = text.find(words, at + 1))
        if (!(at > 0 && part(at - 1) && part(at)) && !(part(at + words.size()) &&
                                                       part(at + words.size() - 1)))
            return true;
    return false;
}

// One bound of one field, checked from both sides: `domain` is sought in the README's text,
// `bound` in both `domain` and `message`, and `outside` and `inside` take the place of `from` in
// separate runs. Rows are filled by position, so a new field belongs at the end with a default, or
// every row must change.
struct Row {
    const char* item;     // the table row or bullet of the README
    const char* domain;   // words of its domain
    const char* bound;    // what both the words and the message name ("" where they differ)
    const char* file;     // the tiny input changed, at its first `from`
    // Wide enough to single out the field, since only the first occurrence is changed: the region
    // count is found as "\n3\n1,COIL", because a bare "3" could match elsewhere. The replacement
    // must repeat the surrounding text that is to stay.
    std::string from, outside;
    // The opening "Note." or "Error." also decides the exit status the test expects. An empty
    // message says that the value is accepted without remark.
    std::string message;  // after "modelprep: ": an error, or a note on a run that goes on
    std::string inside = {};   // a value just inside, which runs ("" for none given)
    // The arguments handed to modelprep. A row overrides them where its check needs another mode:
    // the time step's limit is tested with "-1", the thermal run.
    std::vector<std::string> args = {"0", "0"};
    const char* kind = "2DIM planar model";
};

// Region 3 of the tiny model has no elements, so even a run with nothing to complain about writes
// this note. A run without other remarks is therefore compared with this text and not with an
// empty one.
const std::string empty_region_3 = tiny_notes(tiny_elems);

// A run on the tiny files with one of them changed.
void run_changed(const char* kind, const char* file,
                 const std::function<std::string(std::string)>& change,
                 const std::vector<std::string>& args, std::string& err, int& status)
{
    // All three inputs start from their unchanged texts on every call, so a message can come only
    // from the one change made below.
    std::string ana = tiny_ana(kind), prop = tiny_prop,
                msh = selka_test::msh_text(tiny_nodes, tiny_elems);
    // Both conditionals yield the variable itself, so the reference lets the change land in the
    // text that is written later. A file name other than the two CSV names selects the mesh, so a
    // misspelt name would change the mesh instead. The name is wrapped in a std::string because
    // comparing two char pointers would compare addresses.
    std::string& text = std::string(file) == "Ana.csv"    ? ana
                        : std::string(file) == "Prop.csv" ? prop
                                                          : msh;
    text = change(text);
    // Each run gets its own folder, so the files left by a row's outside value can't affect the
    // run with its inside value.
    WorkFolder wf;
    // This comes before the two writes below, which replace the material and mesh files it puts
    // there. In the other order a change to either of them would be lost.
    write_tiny(wf, ana);
    wf.write("Prop.csv", prop);
    wf.write("Model.msh", msh);
    status = run_modelprep(wf, args);
    err = wf.stderr_text();
}

// The replacement is a parameter and not taken from the row, so the same row serves for its
// outside value and its inside value.
void run_row(const Row& r, const std::string& to, std::string& err, int& status)
{
    // The lambda holds references to the row and to the replacement. That is enough because
    // run_changed calls it before returning and doesn't keep it.
    run_changed(
        r.kind, r.file, [&](const std::string& s) { return replace(s, r.from, to); }, r.args,
        err, status);
}

// The tiny files' lines: Ana.csv regions 4 to 6, coils 8 and 9, frequency
// 10, segment count 11, segments 12 and 13, temperatures 14, boundary 15,
// inductance 17; Prop.csv copper's header 4, columns 5 to 7, B-H rows 8
// and 9, steel's header 10; Model.msh count line 4, nodes 6 to 10,
// elements 13 and 14.
TEST(ModelprepReadmeDomain, EachFieldRefusesJustOutsideWhatTheReadmeSays)
{
    // A worked row: "material" turns "2,BILL,2,1,0,1" into "2,BILL,0,1,0,1", the README must say
    // "1 or more", and the message must say "below 1", so the bound "1" stands in both. Messages
    // are compared word for word, line number included, so adding a line to the tiny files shifts
    // the numbers in the rows after it. A field with two limits has a row for each, such as 101
    // and -1 for "0 to 100".
    const Row rows[] = {
        // Ana.csv
        {"line 2", "begins with a digit, a sign or a punctuation mark", "a digit", "Ana.csv",
         "2DIM planar model", "2",
         "Error. model kind \"2\" begins with a digit: the kind is a word, \"2DIM\" for a "
         "planar model and \"AXIS\" for an axisymmetric one at Ana.csv, line 2."},
        {"line 2", "begins with a digit, a sign or a punctuation mark", "a sign", "Ana.csv",
         "2DIM planar model", "-1",
         "Error. model kind \"-1\" begins with a sign: the kind is a word, \"2DIM\" for a "
         "planar model and \"AXIS\" for an axisymmetric one at Ana.csv, line 2."},
        {"line 2", "begins with a digit, a sign or a punctuation mark", "a punctuation mark",
         "Ana.csv", "2DIM planar model", "'RZ'",
         "Error. model kind \"'RZ'\" begins with a punctuation mark: the kind is a word, "
         "\"2DIM\" for a planar model and \"AXIS\" for an axisymmetric one at Ana.csv, line 2."},
        {"line 2", "a field after the kind refused", "", "Ana.csv", "2DIM planar model",
         "2DIM,0",
         "Error. model kind line \"2DIM,0\" holds 2 fields where 1 is due (empty fields after "
         "the last are taken) at Ana.csv, line 2.",
         "2DIM,,,"},
        {"region count", "0 to 100", "0 to 100", "Ana.csv", "\n3\n1,COIL", "\n101\n1,COIL",
         "Error. region count \"101\" outside 0 to 100 at Ana.csv, line 3."},
        {"region count", "0 to 100", "0 to 100", "Ana.csv", "\n3\n1,COIL", "\n-1\n1,COIL",
         "Error. region count \"-1\" outside 0 to 100 at Ana.csv, line 3."},
        {"material", "1 or more", "1", "Ana.csv", "2,BILL,2,1,0,1", "2,BILL,0,1,0,1",
         "Error. material number \"0\" below 1 at Ana.csv, line 5."},
        {"second material", "0 or more", "0", "Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,-1,0,1",
         "Error. second material number \"-1\" below 0 at Ana.csv, line 5.",
         "2,BILL,2,0,0,1"},
        {"voltage flag", "0 or 1. 1 puts", "1", "Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,1,2,1",
         "Note. voltage flag \"2\" not 0 or 1 at Ana.csv, line 5: it is taken as 0 (only 1 puts "
         "the region in the circuit list)."},
        {"thermal flag", "0 or 1. 1 makes", "1", "Ana.csv", "2,BILL,2,1,0,1", "2,BILL,2,1,0,2",
         "Note. thermal flag \"2\" not 0 or 1 at Ana.csv, line 5: it is taken as 0 (only 1 makes "
         "the region thermal)."},
        {"one line per region named \"COIL\"", "frequency 0 or more", "0", "Ana.csv",
         "1,1,2.5,60.0", "1,1,2.5,-0.001",
         "Error. coil frequency (Hz) \"-0.001\" below 0 at Ana.csv, line 8.", "1,1,2.5,0.0"},
        {"global frequency", "0 or more", "0", "Ana.csv", "\n50.0\n", "\n-1e-9\n",
         "Error. frequency (Hz) \"-1e-9\" below 0 at Ana.csv, line 10."},
        {"segment count", "0 to 1000", "0 to 1000", "Ana.csv", "\n2\n3,0.5", "\n1001\n3,0.5",
         "Error. segment count \"1001\" outside 0 to 1000 at Ana.csv, line 11."},
        {"segment count", "0 to 1000", "0 to 1000", "Ana.csv", "\n2\n3,0.5", "\n-1\n3,0.5",
         "Error. segment count \"-1\" outside 0 to 1000 at Ana.csv, line 11."},
        {"`nseg` segment lines", "steps 0 or more", "0", "Ana.csv", "3,0.5,0,1", "-1,0.5,0,1",
         "Error. number of steps \"-1\" below 0 at Ana.csv, line 12.", "0,0.5,0,1"},
        {"`nseg` segment lines", "time step above 1e-60 in a segment with steps",
         "above 1e-60", "Ana.csv", "3,0.5,0,1", "3,1e-60,0,1",
         "Error. time step (s) \"1e-60\" not above 1e-60 in a segment with steps (the solvers "
         "take a shorter step for none and solve the steady state) at Ana.csv, line 12.",
         "3,1e-59,0,1", {"0", "-1"}},
        {"`nseg` segment lines", "any in one of 0 steps", "0", "Ana.csv", "3,0.5,0,1",
         "0,-1.0,0,1", "", "0,-1.0,0,1"},
        {"`nseg` segment lines", "heat switch 0 or 1 (any other value reads as 1, with a note)",
         "1", "Ana.csv", "3,0.5,0,1", "3,0.5,0,2",
         "Note. heat switch \"2\" not 0 or 1 at Ana.csv, line 12: it is taken as 1 (0 generates "
         "no heat, any other value the heat of the sources)."},
        {"temperatures", "-273.15 or more", "-273.15", "Ana.csv", "60.000000,25.0",
         "-273.16,25.0",
         "Error. initial temperature (degrees C) \"-273.16\" below -273.15 at Ana.csv, line 14."},
        {"temperatures", "-273.15 or more", "-273.15", "Ana.csv", "60.000000,25.0",
         "60.000000,-273.16",
         "Error. ambient temperature (degrees C) \"-273.16\" below -273.15 at Ana.csv, line 14.",
         "60.000000,-273.15"},
        {"boundary", "kind 0 or 1 (any other reads as radiation, with a note)", "radiation",
         "Ana.csv", "\n0,0.8\n", "\n2,0.8\n",
         "Note. boundary kind \"2\" not 0 or 1 at Ana.csv, line 15: it is taken as radiation (1 "
         "is a heat-transfer coefficient, any other kind an emissivity)."},
        {"boundary", "value 0 or more", "0", "Ana.csv", "\n0,0.8\n", "\n1,-0.001\n",
         "Error. heat-transfer coefficient (W/(m2 K)) \"-0.001\" below 0 at Ana.csv, line 15.",
         "\n1,0.0\n"},
        {"boundary", "an emissivity 0 to 1", "1", "Ana.csv", "\n0,0.8\n", "\n0,1.001\n",
         "Error. emissivity \"1.001\" above 1 at Ana.csv, line 15.", "\n0,1.0\n"},
        {"boundary", "an emissivity 0 to 1", "0", "Ana.csv", "\n0,0.8\n", "\n0,-0.001\n",
         "Error. emissivity \"-0.001\" below 0 at Ana.csv, line 15.", "\n0,0.0\n"},
        {"inductance values", "scale 0 or more", "0", "Ana.csv", "1.0,2.5", "-0.001,2.5",
         "Error. inductance scale \"-0.001\" below 0 at Ana.csv, line 17.", "0.0,2.5"},
        // Prop.csv
        {"entry count", "0 or more", "0", "Prop.csv", "3\n5,AIR", "-1\n5,AIR",
         "Error. entry count \"-1\" below 0 at Prop.csv, line 1."},
        {"entry count", "a file that ends before them is refused", "ends", "Prop.csv",
         "3\n5,AIR", "4\n5,AIR",
         "Error. entry count \"4\" above the 3 entries that follow: the file ends where entry 4 "
         "is due at Prop.csv, line 1."},
        {"header", "material 1 or more", "1", "Prop.csv", "1,COPPER", "0,COPPER",
         "Error. material number \"0\" below 1 at Prop.csv, line 4."},
        {"header", "no two entries of one number", "", "Prop.csv", "2,STEEL", "1,STEEL",
         "Error. material number \"1\" given twice (the first entry at line 4) at Prop.csv, "
         "line 10."},
        {"header", "`nbh` 0 to 100", "0 to 100", "Prop.csv", "1,COPPER,2,3", "1,COPPER,101,3",
         "Error. number of B-H rows \"101\" outside 0 to 100 at Prop.csv, line 4."},
        {"header", "`nbh` 0 to 100", "0 to 100", "Prop.csv", "1,COPPER,2,3", "1,COPPER,-1,3",
         "Error. number of B-H rows \"-1\" outside 0 to 100 at Prop.csv, line 4."},
        {"header", "2 or more for a listed material in electromagnetic mode", "2", "Prop.csv",
         "1,COPPER,2,3", "1,COPPER,1,3",
         "Error. number of B-H rows \"1\" below 2 in material 1: an electromagnetic run needs a "
         "B-H table of 2 rows or more of every listed material (air: \"1,0.0,0.0\" and "
         "\"2,1000.0,1000.0\" with one B per column) at Prop.csv, line 4."},
        {"header", "`ncol` 1 to 100", "1 to 100", "Prop.csv", "1,COPPER,2,3", "1,COPPER,2,0",
         "Error. number of temperature columns \"0\" outside 1 to 100 at Prop.csv, line 4."},
        {"header", "`ncol` 1 to 100", "1 to 100", "Prop.csv", "1,COPPER,2,3", "1,COPPER,2,101",
         "Error. number of temperature columns \"101\" outside 1 to 100 at Prop.csv, line 4."},
        {"header", "last field a text without blanks, not empty", "empty", "Prop.csv",
         "1,COPPER,2,3,x", "1,COPPER,2,3,",
         "Error. last field of the material header \"\" is empty: the header's fifth field holds "
         "a text (not used) at Prop.csv, line 4."},
        {"header", "last field a text without blanks, not empty", "without blanks", "Prop.csv",
         "1,COPPER,2,3,x", "1,COPPER,2,3,a b",
         "Error. last field of the material header \"a b\" holds a blank: the header's fifth "
         "field is a text without blanks at Prop.csv, line 4.",
         "1,COPPER,2,3,a-b"},
        {"`ncol` column lines", "temperature -273.15 or more", "-273.15", "Prop.csv",
         "1,20.0,5.0e7", "1,-273.16,5.0e7",
         "Error. column temperature (degrees C) \"-273.16\" below -273.15 at Prop.csv, line 5.",
         "1,-273.15,5.0e7"},
        {"`ncol` column lines", "not below the column before", "the column before", "Prop.csv",
         "2,100.0,4.0e7", "2,19.9,4.0e7",
         "Error. column temperature (degrees C) \"19.9\" below the column before's 20: the "
         "columns ascend at Prop.csv, line 6."},
        {"`ncol` column lines", "σ, κ and c 0 or more", "0", "Prop.csv", "5.0e7,400.0,3.4e6",
         "-1e-9,400.0,3.4e6",
         "Error. electrical conductivity (S/m) \"-1e-9\" below 0 at Prop.csv, line 5."},
        {"`ncol` column lines", "σ, κ and c 0 or more", "0", "Prop.csv", "5.0e7,400.0,3.4e6",
         "5.0e7,-1e-9,3.4e6",
         "Error. thermal conductivity (W/(m K)) \"-1e-9\" below 0 at Prop.csv, line 5.",
         "5.0e7,0.0,3.4e6"},
        {"`ncol` column lines", "σ, κ and c 0 or more", "0", "Prop.csv", "5.0e7,400.0,3.4e6",
         "5.0e7,400.0,-1e-9",
         "Error. heat capacity (J/(m3 K)) \"-1e-9\" below 0 at Prop.csv, line 5.",
         "5.0e7,400.0,0.0"},
        {"`ncol` column lines", "σ above 1e9 S/m, beyond any metal's, a note",
         "beyond any metal's", "Prop.csv", "5.0e7,400.0", "1.1e9,400.0",
         "Note. electrical conductivity (S/m) \"1.1e9\" above 1e+09, beyond any metal's (silver "
         "6.3e7) at Prop.csv, line 5: taken as typed."},
        {"`nbh` B-H lines", "the first row H = 0, B = 0 in every column", "first row",
         "Prop.csv", "1,0.0,0.0,0.0,0.0\n2,200.0", "1,0.001,0.0,0.0,0.0\n2,200.0",
         "Error. H (Oe) \"0.001\" not 0 in the first row of the B-H table of material 1: a B-H "
         "curve runs through the origin at Prop.csv, line 8."},
        {"`nbh` B-H lines", "each further row's H and each column's B above the row before",
         "the row before", "Prop.csv", "2,200.0,200.0,201.0", "2,0.0,200.0,201.0",
         "Error. H (Oe) \"0.0\" not above 0 (the row before) in the B-H table of material 1 at "
         "Prop.csv, line 9."},
        {"`nbh` B-H lines", "each further row's H and each column's B above the row before",
         "the row before", "Prop.csv", "2,200.0,200.0,201.0", "2,200.0,200.0,0.0",
         "Error. B (G) \"0.0\" not above 0 (the row before) in the B-H table of material 1 "
         "(column 1, table 101) at Prop.csv, line 9."},
        // Model.msh
        {"count line", "elements 0 to 214748363", "214748363", "Model.msh", "\n    2,    5,",
         "\n214748364,    5,",
         "Error. element count \"214748364\" above 214748363, the solvers' limit (10 x "
         "(elements + 1) in the control files) at Model.msh, line 4."},
        {"count line", "elements 0 to 214748363", "0", "Model.msh", "\n    2,    5,",
         "\n   -1,    5,", "Error. element count \"-1\" below 0 at Model.msh, line 4."},
        {"count line", "nodes 1 to 21474835", "21474835", "Model.msh", "\n    2,    5,",
         "\n    2,21474836,",
         "Error. node count \"21474836\" above 21474835, the solvers' limit (100 x (nodes + 1) "
         "in the control files) at Model.msh, line 4."},
        {"count line", "nodes 1 to 21474835", "1", "Model.msh", "\n    2,    5,",
         "\n    2,    0,", "Error. node count \"0\" below 1 at Model.msh, line 4."},
        {"node line", "x and y finite (within the 64-bit real range)", "real range", "Model.msh", "    1,  0.000000E+00,  0.000000E+00",
         "    1,  0.000000E+00,  1e999",
         "Error. y (mm) \"1e999\" beyond the 64-bit real range at Model.msh, "
         "line 6."},
        {"node line", "x (the radius r) 0 or more in an axisymmetric model", "0", "Model.msh",
         "    1,  0.000000E+00,", "    1, -1.000000E-03,",
         "Error. x (mm) \"-1.000000E-03\" below 0 in an axisymmetric model, where x is the "
         "radius at Model.msh, line 6.",
         "", {"0", "0"}, "AXIS"},
        {"element line", "type 203 (3 nodes) or 204 (4 nodes)", "204", "Model.msh", "  203,",
         "  205,",
         "Error. element type \"205\" neither 203 (a triangle) nor 204 (a quadrilateral) at "
         "Model.msh, line 14."},
        {"element line", "region 1 to the region count", "1 to", "Model.msh", "  203,    2,",
         "  203,    4,",
         "Error. region index \"4\" outside 1 to 3 (the region lines of Ana.csv) at Model.msh, "
         "line 14."},
        {"element line", "region 1 to the region count", "1 to", "Model.msh", "  203,    2,",
         "  203,    0,",
         "Error. region index \"0\" outside 1 to 3 (the region lines of Ana.csv) at Model.msh, "
         "line 14."},
        {"element line", "node numbers 1 to the node count", "1 to", "Model.msh",
         "    3,    5,    1\n", "    3,    6,    1\n",
         "Error. node number \"6\" outside 1 to 5 (the node lines) at Model.msh, line 14."},
        {"element line", "node numbers 1 to the node count", "1 to", "Model.msh",
         "    3,    5,    1\n", "    3,    0,    1\n",
         "Error. node number \"0\" outside 1 to 5 (the node lines) at Model.msh, line 14."},
        {"element line", "no node twice in one element", "twice in one element", "Model.msh",
         "    2,    3,    5,    1\n", "    2,    3,    3,    1\n",
         "Error. node number \"3\" twice in one element at Model.msh, line 14."},
    };
    for (const Row& r : rows) {
        // The outside value is part of the trace because several rows share item and domain and
        // would otherwise look alike in a failure.
        SCOPED_TRACE(std::string(r.item) + ": " + r.domain + " (" + r.outside + ")");
        const std::string domain = readme_domain(r.item);
        // These are expectations and not assertions, so one wrong domain is reported and the
        // remaining checks and rows still run.
        EXPECT_TRUE(holds(domain, r.domain)) << "the README says: " << domain;
        // The README's words contain `domain`, `domain` contains `bound`, and further down the
        // message contains `bound` too. Together the three checks tie the documented limit to the
        // one the program names, so changing one alone fails.
        EXPECT_TRUE(holds(r.domain, r.bound));
        std::string err;
        int status = 0;
        run_row(r, r.outside, err, status);
        // The case is a time step of -1.0 in a segment of 0 steps: the run must end with status 0
        // and write only the usual note on region 3.
        if (r.message.empty()) {   // the README's "any": nothing to refuse
            EXPECT_EQ(status, 0) << err;
            EXPECT_EQ(err, empty_region_3);
        } else {
            EXPECT_TRUE(holds(r.message, r.bound));
            // A note leaves the run going, so status 0 is due and the note on region 3 follows the
            // row's own. An error ends the run with status 1 before that note is written. The
            // whole of standard error is compared, so an additional line fails the row.
            const bool note = r.message.starts_with("Note.");
            EXPECT_EQ(status, note ? 0 : 1);
            EXPECT_EQ(err, "modelprep: " + r.message + "\n" + (note ? empty_region_3 : ""));
        }
        // The outside run shows that the limit isn't looser than stated, this one that it isn't
        // tighter: an emissivity of 1.001 is refused, while 1.0 must run with no remark of its
        // own. Rows without an inside value check the refusal only.
        if (!r.inside.empty()) {
            run_row(r, r.inside, err, status);
            EXPECT_EQ(status, 0) << err;
            EXPECT_EQ(err, empty_region_3);
        }
    }
}

// The mesh text's README on the forms its readers take, held against
// modelprep's reading of "Model.msh" (node 2's x on line 7).
TEST(ModelprepReadmeDomain, TheMeshTextTakesTheFormsItsReadmeNames)
{
    // Here the whole README becomes one text, so the words may stand anywhere in it, not just in a
    // certain row or bullet. Bold marks are kept, so a phrase with a mark inside it wouldn't be
    // found.
    std::ifstream f(std::string(SELKA_SOURCE_DIR) + "/preproc/meshtext/README.md");
    std::string readme;
    for (std::string line; std::getline(f, line);) {
        // Wrapped lines join with one blank, as for the bullets above. An empty line adds a blank
        // of its own, so two paragraphs stand two blanks apart and a phrase can't match across
        // them.
        const std::size_t lead = line.find_first_not_of(' ');
        readme += " " + (lead == std::string::npos ? "" : line.substr(lead));
    }
    // Builds a change of node 2's x. The returned function outlives this call, so it copies `to`;
    // a reference would dangle once the temporary made from the literal is gone. The leading
    // blanks and the comma are part of the replacement, which lets a case alter the spacing as
    // well as the number.
    const auto x2 = [](const std::string& to) {
        return [to](const std::string& s) { return replace(s, "  1.000000E+01,", to); };
    };
    // The accepted forms leave the model as it was: "1.000000+001" is 1.0 x 10^1 = 10, the same x
    // as "1.000000E+01". In the last case the literal is split after the byte-order mark, because
    // a hex escape takes in all hex digits that follow and would swallow the "1" of "1.0".
    const struct {
        const char* words;   // of the README
        std::function<std::string(std::string)> change;
        std::string error;   // "" where the file runs
    } cases[] = {
        {"decimal numbers only (no hex, \"nan\" or \"inf\")", x2("  nan,"),
         "x (mm) \"nan\" is no number: no finite number (only decimal numbers are read) at "
         "Model.msh, line 7."},
        {"decimal numbers only (no hex, \"nan\" or \"inf\")", x2("  0x10,"),
         "x (mm) \"0x10\" is no number: a hexadecimal form (only decimal numbers are read) at "
         "Model.msh, line 7."},
        {"the three-digit exponent without E", x2("  1.000000+001,"), ""},
        {"blanks before a number", x2("     1.000000E+01,"), ""},
        {"not between a number and its comma", x2("  1.000000E+01 ,"),
         "x (mm) \"1.000000E+01\" is followed by a blank: a comma follows its number at once "
         "at Model.msh, line 7."},
        {"CR LF line ends", [](const std::string& s) { return replace_all(s, "\n", "\r\n"); },
         ""},
        {"a byte-order mark before the first line",
         [](const std::string& s) { return "\xEF\xBB\xBF" + s; }, ""},
        {"A byte-order mark anywhere else is refused", x2("  \xEF\xBB\xBF" "1.0,"),
         "x (mm) \"<U+FEFF>1.0\" is no number: a byte-order mark <U+FEFF> inside the file (a "
         "reader skips one only before the file's first line) at Model.msh, line 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // The search is case-sensitive, so the words must be copied as the README has them,
        // capital letter at a sentence's start included.
        EXPECT_TRUE(holds(readme, c.words));
        std::string err;
        int status = 0;
        run_changed("2DIM planar model", "Model.msh", c.change, {"0", "0"}, err, status);
        EXPECT_EQ(status, c.error.empty() ? 0 : 1);
        // `error` leaves out the common "modelprep: Error. " and the line end, which are added
        // here. An accepted form must produce nothing beyond the note on region 3, so a form that
        // is read but remarked on fails too.
        EXPECT_EQ(err, c.error.empty() ? empty_region_3 : "modelprep: Error. " + c.error + "\n");
    }
}

} // namespace

// Lines as users type them, read by the four probe tools as they meant
// them: tabs separate fields as blanks do; a mesh line whose number is not
// its place (read by gridform and modelprep as another node) is refused; a
// refused line shows a byte-order mark and other bytes a terminal does not
// show by their code; probeval's post-file errors carry "Error."; a blank
// line that ends probeval's point list before further points is noted;
// probeheat2 names a temperature line shorter than the step count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_files.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using selka_test::WorkFolder;

namespace {

// The text with every comma a tab.
std::string tabbed(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = '\t';
    return text;
}

// The text with the first field of line n (from 1), right-aligned in five
// columns, numbered `number`.
std::string renumbered(const std::string& text, int n, int number)
{
    std::string field = std::to_string(number);
    field.insert(0, 5 - field.size(), ' ');
    std::size_t at = 0;
    for (int k = 1; k < n; ++k)
        at = text.find('\n', at) + 1;
    std::string out = text;
    out.replace(at, 5, field);
    return out;
}

struct Case {
    const char* name;
    const Tool* tool;
    std::string msh, post, pin;
    int status;
    std::vector<std::string> log;   // in the log
    std::string err;                // in standard error; "" for none at all
    std::size_t out_lines = 0;      // of the output when the run ends 0 or 2
};

void run_case(const Case& c)
{
    const std::string what = std::string(c.name) + " (" + c.tool->program + ")";
    WorkFolder w;
    w.write("Model.msh", c.msh);
    w.write(c.tool->post, c.post);
    w.write("Model.pin", c.pin);
    EXPECT_EQ(w.run(c.tool->program, command(*c.tool)), c.status) << what << w.stderr_text();
    const std::string log = w.read("probe.log");
    for (const std::string& s : c.log)
        EXPECT_NE(log.find(s), std::string::npos) << what << ": " << s << "\n" << log;
    const std::string& err = w.stderr_text();
    if (c.err.empty())
        EXPECT_EQ(err, "") << what;
    else
        EXPECT_NE(err.find(c.err), std::string::npos) << what << ": " << c.err << "\n" << err;
    // A mark quoted raw would be invisible on a terminal.
    EXPECT_EQ(err.find("\xEF\xBB\xBF"), std::string::npos) << what;
    if (c.status == 1) {
        EXPECT_FALSE(w.exists("out.field")) << what;
        return;
    }
    EXPECT_EQ(selka_test::lines_of(w.read("out.field")).size(), c.out_lines) << what;
}

const std::string& post_of(const GridInputs& in, const Tool& t)
{
    return std::string(t.post) == "Temp.pst" ? in.temp : in.model;
}

} // namespace

TEST(ProbeTypedLines, TabsSeparateFieldsInEveryFile)
{
    const GridInputs in;
    const std::string pin = "1\t0.005\t0.005\n2 \t0.015,\t0.015\n0\n";
    std::vector<Case> cases;
    for (const Tool* t : {&probeval2, &probeheat2, &probeval, &probeheat}) {
        cases.push_back({"tab-separated point file", t, in.msh, post_of(in, *t), pin, 0, {}, "", 2});
        cases.push_back({"tab-separated mesh, post and point files", t, tabbed(in.msh),
                         tabbed(post_of(in, *t)), pin, 0, {}, "", 2});
    }
    // A refused line keeps its tabs in the log's echo.
    cases.push_back({"tab line refused", &probeval2, in.msh, in.model, "1\t0.005\tx\n0\n", 1,
                     {"      Error. illegal double parameter. ip = 3 \n",
                      "             at line : 1\t0.005\tx\n"},
                     "probeval2: Error. y (m) \"x\" is no number at Model.pin, line 1."});
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeTypedLines, MeshNumbersAreTheLinesPlaces)
{
    // Model.msh: node k on line 5 + k, element j on line 16 + j.
    const GridInputs in;
    const std::string node_3_at_2 =
        "   Error. in rd_msh ... node number 3 is not its position 2 in the list: number the "
        "lines 1, 2, 3, ... in order. \n";
    const std::string elem_4_at_2 =
        "   Error. in rd_msh ... element number 4 is not its position 2 in the list: number "
        "the lines 1, 2, 3, ... in order. \n";
    const std::string node_0_at_1 =
        "   Error. in rd_msh ... node number 0 is not its position 1 in the list: number the "
        "lines 1, 2, 3, ... in order. \n";
    std::vector<Case> cases;
    for (const Tool* t : {&probeval2, &probeheat2}) {
        const std::string& post = post_of(in, *t);
        const std::string pin = "1 0.005 0.005\n0\n";
        // Nodes 2 and 3 swapped: gridform and modelprep read line 7 as node 2.
        cases.push_back({"nodes 2 and 3 swapped", t, renumbered(renumbered(in.msh, 7, 3), 8, 2),
                         post, pin, 1, {node_3_at_2}, "at Model.msh, line 7: 3,"});
        cases.push_back({"element 2 numbered 4", t, renumbered(in.msh, 18, 4), post, pin, 1,
                         {elem_4_at_2}, "at Model.msh, line 18: 4,"});
        cases.push_back({"nodes numbered from 0", t, renumbered(in.msh, 6, 0), post, pin, 1,
                         {node_0_at_1}, "at Model.msh, line 6: 0,"});
        cases.push_back({"numbered by place", t, in.msh, post, pin, 0, {}, "", 1});
    }
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeTypedLines, RefusedLinesShowWhatATerminalHides)
{
    const GridInputs in;
    const std::string mark_inside = "a byte-order mark inside the file";
    const std::string pin_mark = "1 0.005 0.005\n\xEF\xBB\xBF" "2 0.015 0.015\n0\n";
    const std::string shown = "<U+FEFF>2 0.015 0.015";
    std::vector<Case> cases;
    const std::string mark_why = ": a byte-order mark <U+FEFF> inside the file (a reader skips "
                                 "one only before the file's first line) at Model.pin, line 2.";
    for (const Tool* t : {&probeval2, &probeheat2, &probeval})
        cases.push_back({"a mark at the start of line 2", t, in.msh, post_of(in, *t), pin_mark, 1,
                         {"             at line : " + shown + "\n", mark_inside},
                         "point number \"<U+FEFF>2\" is no " +
                             std::string(t == &probeval ? "number" : "integer") + mark_why});
    cases.push_back({"a mark at the start of line 2", &probeheat, in.msh, in.temp, pin_mark, 1,
                     {"      Error. Model.pin, line 2: \"<U+FEFF>2\" is not an integer\n",
                      mark_inside},
                     "probeheat: Error. point number \"<U+FEFF>2\" is no integer" + mark_why});
    // A no-break space looks like a blank and separates nothing.
    cases.push_back({"a no-break space", &probeval2, in.msh, in.model,
                     "1 0.005\xC2\xA0" "0.005\n0\n", 1,
                     {"             at line : 1 0.005<U+00A0>0.005\n"},
                     "x (m) \"0.005<U+00A0>0.005\" is no number: a no-break space <U+00A0> that "
                     "looks like a blank and separates no fields at Model.pin, line 1. (log "
                     "probe.log)"});
    cases.push_back({"a control byte and a Latin-1 byte", &probeval2, in.msh, in.model,
                     "1 0.005 0.005\x01\xB5\n0\n", 1,
                     {"             at line : 1 0.005 0.005\\x01\\xB5\n"},
                     "y (m) \"0.005\\x01\\xB5\" is no number: a byte a terminal does not show "
                     "(\\x01) at Model.pin, line 1. (log probe.log)"});
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeTypedLines, ProbevalPostErrorsBlankLinesAndShortStepLines)
{
    const GridInputs in;
    // Model.pst: "GVAL", then node 1's number on line 2.
    const std::string post_bar = with_line(in.model, 2, "Bar");
    const std::string note =
        "Note. line 2 of Model.pin holds no field and ends the point list: the 2 line(s) with "
        "fields after it are not read.\n";
    // Temp.pst of two steps with the step count raised to 3 on line 2.
    const std::string temp_3 = with_line(in.temp2, 2, "3");
    const Case cases[] = {
        {"an id that is no integer", &probeval, in.msh, post_bar, "1 0.005 0.005\n0\n", 1,
         {"      Error. Model.pst, line 2: \"Bar\" is not an integer\n"},
         "probeval: Error. node id \"Bar\" is no integer at Model.pst, line 2. (log probe.log)"},
        {"a value that is no number", &probeval, in.msh, with_line(in.model, 3, "1.0x"),
         "1 0.005 0.005\n0\n", 1, {"      Error. Model.pst, line 3: \"1.0x\" is not a number\n"},
         "probeval: Error. value of node 1 \"1.0x\" is no number: a unit typed in the cell (the "
         "number alone is read) at Model.pst, line 3. (log probe.log)"},
        {"a blank line before points", &probeval, in.msh, in.model,
         "1 0.005 0.005\n\n2 0.015 0.015\n0\n", 0, {"   " + note}, "probeval: " + note, 1},
        {"a blank last line", &probeval, in.msh, in.model, "1 0.005 0.005\n2 0.015 0.015\n\n", 0,
         {}, "", 2},
        {"a blank line after the end line", &probeval, in.msh, in.model,
         "1 0.005 0.005\n0\n\n3 0 0\n", 0, {}, "", 1},
        {"step count above the temperatures", &probeheat2, in.msh, temp_3,
         "1 0.005 0.005\n0\n", 1,
         {"   Error. in rd_pst ... the line holds 2 of the 3 temperatures that the step count "
          "of line 2 asks. \n"},
         "the line of node 1 holds 2 of the 3 temperatures that the step count of line 2 asks "
         "at Temp.pst, line 5."},
    };
    for (const Case& c : cases)
        run_case(c);
}

// The text inputs of post-processing as users save and type them: a file
// saved as UTF-16 or UTF-32 (or with NUL bytes) is refused with its
// encoding and how to save it, whichever text the program reads; the slips
// of a spreadsheet that saves with a decimal comma (a semicolon between
// the fields, "0,025", quotes, a thousands separator, a unit after the
// number) are named in the refusal of the field where they stand.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "post_runs.hpp"

using selka_test::WorkFolder;

namespace {

using post_runs::post_run;

// The text as a program saving "Unicode text" writes it: each byte of the
// ASCII text a code unit of `width` bytes, little-endian unless `big`,
// after the byte-order mark when `mark`.
std::string encoded(const std::string& text, int width, bool big, bool mark)
{
    std::string out;
    const auto unit = [&](unsigned cp) {
        for (int k = 0; k < width; ++k) {
            const int shift = 8 * (big ? width - 1 - k : k);
            out.push_back(static_cast<char>(cp >> shift & 0xFF));
        }
    };
    if (mark)
        unit(0xFEFF);
    for (char c : text)
        unit(static_cast<unsigned char>(c));
    return out;
}

struct Encoding {
    const char* name;
    int width;
    bool big, mark;
    const char* said;   // how the refusal names it
};

const Encoding encodings[] = {
    {"UTF-16", 2, false, true, "UTF-16 (a byte-order mark FF FE)"},
    {"UTF-16 big-endian", 2, true, true, "UTF-16 (a byte-order mark FE FF)"},
    {"UTF-32", 4, false, true, "UTF-32 (a byte-order mark FF FE 00 00)"},
    {"UTF-16 without a mark", 2, false, false,
     "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)"},
};

} // namespace

// Every text input of every post-processing program, in each encoding the
// readers take for no text: read as bytes, a UTF-16 line is a number
// followed by NULs, and every field a slip nobody could see.
TEST(PostTyped, ATextSavedInAnotherEncodingIsRefusedWithIt)
{
    struct Input {
        const char* program;
        const char* file;
        // A change to the fixture that makes the program read the file.
        const char* cntl = nullptr;
    };
    const Input inputs[] = {
        {"losscalc", "pw-cntl-data.txt"},
        {"losscalc", "t-dimension-data.txt"},
        {"losscalc", "t-lcs-data.txt"},
        {"losscalc", "pw-setsum-data.txt"},
        {"losscalc", "pw-propev-data.txt"},
        {"coilcalc", "fort.15"},
        {"reswrite", "losscalc.log"},
        {"reswrite", "Model.msh"},
        {"heatprop", "heatprop.inp"},
        {"heatcheck", "heatcheck.inp"},
        {"powscale", "AnaP.csv"},
        {"powscale", "pw-setsum-data.txt"},
        {"powscale", "Model.msh"},
        {"probeval", "ctl.txt"},
        {"probeval", "post.pst"},
        {"probeheat", "ctl.txt"},
        {"probeheat", "Model.msh"},
        {"probeheat", "Temp.pst"},
        {"probeval2", "Model.pin"},
        {"probeval2", "Model.msh"},
        {"probeval2", "Model.pst"},
        {"probeheat2", "Model.pin"},
        {"probeheat2", "Model.msh"},
        {"probeheat2", "Temp.pst"},
    };
    for (const Input& in : inputs)
        for (const Encoding& e : encodings) {
            const post_runs::PostRun& run = post_run(in.program);
            SCOPED_TRACE(std::string(in.program) + ", " + in.file + " as " + e.name);
            WorkFolder wf;
            run.write(wf);
            const std::string text = wf.read(in.file);
            ASSERT_FALSE(text.empty());
            wf.write(in.file, encoded(text, e.width, e.big, e.mark));
            const std::set<std::string> before = wf.files();
            EXPECT_EQ(wf.run(in.program, run.args), 1);
            const std::string said = std::string(in.file) + " is saved as " + e.said +
                                     ": save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the "
                                     "byte-order mark is allowed).";
            EXPECT_NE(wf.stderr_text().find("Error. " + said), std::string::npos)
                << wf.stderr_text();
            if (run.log != nullptr) {
                EXPECT_NE(wf.read(run.log).find(said), std::string::npos) << wf.read(run.log);
            }
            // Refused before any result: its log alone is left (and the
            // record of the files, a log of another kind).
            for (const std::string& f : wf.files_besides(before))
                EXPECT_TRUE((run.log != nullptr && f == run.log) || f == "made-from.txt") << f;
        }
}

// A field written as a spreadsheet of a comma locale writes it, in every
// text input a number is read from: the refusal names the slip, so the
// user knows what to change, and keeps the reader's line in the log.
TEST(PostTyped, ASpreadsheetsSlipIsNamedInTheRefusal)
{
    struct Row {
        const char* program;
        const char* name;
        const char* file;
        std::string text;
        std::string error;   // the line on standard error after "Error. "
        std::vector<std::string> log_has = {};   // the reader's own lines in the log
    };
    const std::string pin_as = "takes blanks, tabs or commas between fields and a point as the "
                               "decimal mark)";
    const std::vector<Row> rows = {
        // pw-cntl-data.txt, pw-propev-data.txt, pw-setsum-data.txt
        {"losscalc", "mode 3", "pw-cntl-data.txt", "1 3 1 0\n3 2\n0 0\n1 0.5\n",
         "mode \"3\" outside 0 to 2 at pw-cntl-data.txt, line 1.",
         {"      Error. integer parameter over the limit. ip = 2 \n"
          "             at line : 1 3 1 0\n"
          "             mode \"3\" outside 0 to 2 at pw-cntl-data.txt, line 1.\n"}},
        {"losscalc", "time step 0,5", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 0,5\n",
         "time step delta_t (s) \"0,5\" is no number: a decimal comma (the decimal mark is a "
         "point) at pw-cntl-data.txt, line 4."},
        {"losscalc", "time step 0.5s", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 0.5s\n",
         "time step delta_t (s) \"0.5s\" is no number: a unit typed in the cell (the number "
         "alone is read) at pw-cntl-data.txt, line 4."},
        {"losscalc", "maxfelm 1,000,000", "pw-cntl-data.txt",
         "1 2 1 0\n1,000,000 2\n0 0\n1 0.5\n",
         "maxfelm \"1,000,000\" is no integer: a thousands separator (write the number without "
         "one) at pw-cntl-data.txt, line 2."},
        {"losscalc", "a quoted time step", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 \"0.5\"\n",
         "time step delta_t (s) \"\"0.5\"\" is no number: quotes around the number (no field is "
         "quoted) at pw-cntl-data.txt, line 4."},
        {"losscalc", "magnitude 5,5", "pw-propev-data.txt", "1 0\n0 1 0 0 5,5 0\n0 0\n",
         "magnitude (V/m) \"5,5\" is no number: a decimal comma (the decimal mark is a point) at "
         "pw-propev-data.txt, line 2."},
        {"losscalc", "a range 1;1;1", "pw-setsum-data.txt", "0 0 1\n1;1;1 1 1\n0 0 0\n",
         "first \"1;1;1\" is no integer: a semicolon as the field separator (pw-setsum-data.txt "
         "takes blanks between fields and a point as the decimal mark) at pw-setsum-data.txt, "
         "line 2."},
        // fort.15
        {"coilcalc", "a line of semicolons", "fort.15", "2;1;0;1;50,5;0\n",
         "field 1, current I (A) \"2;1;0;1;50\" is no number: a semicolon as the field "
         "separator and a decimal comma (fort.15 " + pin_as + " at fort.15, line 1."},
        // heatprop.inp, heatcheck.inp
        {"heatprop", "sigma 1,5", "heatprop.inp", "1\n1 20 1,5 2 3 4 0\n0 0 0 0 0 0 0\n0\n",
         "electrical conductivity sigma (S/m) \"1,5\" is no number: a decimal comma (the decimal "
         "mark is a point) at heatprop.inp, line 2."},
        {"heatprop", "temperature 20C", "heatprop.inp", "1\n1 20C 1 2 3 4 0\n0 0 0 0 0 0 0\n0\n",
         "temperature (°C or K) \"20C\" is no number: a unit typed in the cell (the number "
         "alone is read) at heatprop.inp, line 2."},
        {"heatprop", "heat capacity 2.400.000", "heatprop.inp",
         "1\n1 20 1 2 3 2.400.000 0\n0 0 0 0 0 0 0\n0\n",
         "heat capacity c (J/(m³ K)) \"2.400.000\" is no number: a thousands separator (write "
         "the number without one) at heatprop.inp, line 2."},
        {"heatcheck", "tolerance 0,5", "heatcheck.inp", "0,5\n",
         "tolerance (K) \"0,5\" is no number: a decimal comma (the decimal mark is a point) at "
         "heatcheck.inp, line 1."},
        // AnaP.csv
        {"powscale", "factor 2;0", "AnaP.csv", "2;0\n",
         "factor \"2;0\" is no number: a semicolon as the field separator (AnaP.csv " + pin_as +
             " at AnaP.csv, line 1."},
        {"powscale", "factor \"2\"", "AnaP.csv", "\"2\"\n",
         "factor \"\"2\"\" is no number: quotes around the number (no field is quoted) at "
         "AnaP.csv, line 1."},
        {"powscale", "factor 2 W", "AnaP.csv", "2W\n",
         "factor \"2W\" is no number: a unit typed in the cell (the number alone is read) at "
         "AnaP.csv, line 1."},
        // The point and control files of the probe tools.
        {"probeval2", "1;0,025;0,0", "Model.pin", "1;0,025;0,0\n0\n",
         "point number \"1;0\" is no integer: a semicolon as the field separator and a decimal "
         "comma (Model.pin " + pin_as + " at Model.pin, line 1.",
         {"      Error. illegal integer parameter. ip = 1 \n"
          "             at line : 1;0,025;0,0\n"}},
        {"probeheat2", "1;0,025;0,0", "Model.pin", "1;0,025;0,0\n0\n",
         "point number \"1;0\" is no integer: a semicolon as the field separator and a decimal "
         "comma (Model.pin " + pin_as + " at Model.pin, line 1."},
        {"probeval", "1;0,025;0,0", "ctl.txt", "1;0,025;0,0\n0\n",
         "point number \"1;0\" is no number: a semicolon as the field separator and a decimal "
         "comma (ctl.txt " + pin_as + " at ctl.txt, line 1."},
        {"probeheat", "1;0,025;0,0", "ctl.txt", "1;0,025;0,0\n0\n",
         "point number \"1;0\" is no integer: a semicolon as the field separator and a decimal "
         "comma (ctl.txt " + pin_as + " at ctl.txt, line 1."},
        {"probeval2", "1 0,0002 0,0002", "Model.pin", "1 0,0002 0,0002\n0\n",
         "x (m) \"0,0002\" is no number: a decimal comma (the decimal mark is a point, 0.0002; a "
         "comma separates fields, so this reads as 0 and 0002) at Model.pin, line 1."},
        {"probeheat", "y 0.0002m", "ctl.txt", "1 0.0002 0.0002m\n0\n",
         "y (m) \"0.0002m\" is no number: a unit typed in the cell (the number alone is read) at "
         "ctl.txt, line 1."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.program) + ": " + r.name);
        const post_runs::PostRun& run = post_run(r.program);
        WorkFolder wf;
        run.write(wf);
        wf.write(r.file, r.text);
        EXPECT_EQ(wf.run(r.program, run.args), 1);
        EXPECT_NE(wf.stderr_text().find(std::string(r.program) + ": Error. " + r.error),
                  std::string::npos)
            << wf.stderr_text();
        for (const std::string& s : r.log_has)
            EXPECT_NE(wf.read(run.log).find(s), std::string::npos) << wf.read(run.log);
    }
}

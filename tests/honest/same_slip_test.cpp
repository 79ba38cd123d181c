// One slip typed into a number field of each reader family's input is
// named by the same cause in the same form: modelprep's Ana.csv and
// Prop.csv, the parameter reader's control file (inpsplit),
// post-processing's control and point files (losscalc, probeval2) and
// delmesh's input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../inpsplit/inpsplit_fixture.hpp"
#include "../modelprep/mp_fixture.hpp"
#include "post_runs.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Only the first match is changed, and s is taken by value, so the shared fixture texts stay as
// they are for the next slip.
std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    // A failure recorded here does not stop the test, so the return below must cope with npos
    // itself: std::string::replace at npos would throw.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// A reader family's input with one real field to type the slip into.
struct Family {
    // Used for the trace and the expected message only; run starts the program itself, so a new
    // row has to name the same one in both places.
    const char* program;
    const char* file;
    // Counted from 1, and it must be the line on which run puts the slip: losscalc's text before
    // the slip holds three line ends, hence 4.
    int line;
    const char* field;   // as the error names it, with its unit
    // Writes the run's inputs with `slip` in the field; returns the status.
    std::function<int(WorkFolder&, const std::string& slip)> run;
};

// A post-processing run whose input `file` is `before`, the slip, `after`.
std::function<int(WorkFolder&, const std::string&)> post_family(const char* program,
                                                                const char* file,
                                                                std::string before,
                                                                std::string after)
{
    // Captured by copy because the function outlives this call in the families table; references
    // to before and after would dangle. post_run is called only when the test runs, not while the
    // table is built.
    return [=](WorkFolder& wf, const std::string& slip) {
        const post_runs::PostRun& run = post_runs::post_run(program);
        run.write(wf);
        // Comes after run.write, so that the text with the slip is what the program finds.
        wf.write(file, before + slip + after);
        return wf.run(program, run.args);
    };
}

// delmesh's square of side 1, 20 nodes; line 9 holds point 4 (0, 1).
const std::string square = "square\n1 20\n4 \n1,2,3,4,\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1 \n";

const Family families[] = {
    {"modelprep", "Ana.csv", 10, "frequency (Hz)",
     [](WorkFolder& wf, const std::string& slip) {
         // The line ends in the pattern tie the match to a line holding nothing but 50.0.
         mp_test::write_tiny(wf, replaced(mp_test::tiny_ana(), "\n50.0\n", "\n" + slip + "\n"));
         return mp_test::run_modelprep(wf, {"0", "0"});
     }},
    {"modelprep", "Prop.csv", 5, "electrical conductivity (S/m)",
     [](WorkFolder& wf, const std::string& slip) {
         mp_test::write_tiny(wf);
         // The commas on both sides are kept, so the slip stays a single cell of its row.
         wf.write("Prop.csv", replaced(mp_test::tiny_prop, "\n1,20.0,5.0e7,",
                                       "\n1,20.0," + slip + ","));
         return mp_test::run_modelprep(wf, {"0", "0"});
     }},
    {"inpsplit", "t-cntl-data.txt", 12, "frequency (Hz)",
     [](WorkFolder& wf, const std::string& slip) {
         inpsplit_test::MasterCntl m;
         m.set(12, slip);
         return inpsplit_test::run_inpsplit(wf, m);
     }},
    {"losscalc", "pw-cntl-data.txt", 4, "time step delta_t (s)",
     post_family("losscalc", "pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 ", "\n")},
    {"probeval2", "Model.pin", 1, "x (m)",
     post_family("probeval2", "Model.pin", "1 ", " 0.0002\n0\n")},
    {"delmesh", "in.txt", 9, "y of point 4",
     [](WorkFolder& wf, const std::string& slip) {
         wf.write("in.txt", replaced(square, "\n4 0 1\n", "\n4 0 " + slip + "\n"));
         return wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"});
     }},
};

} // namespace

// Runs each of the 11 slips through each of the 6 families, 66 runs in all, and expects one
// sentence that differs only in program, field, file and line.
TEST(SameSlip, EveryReaderFamilyNamesItsCauseAlike)
{
    const struct {
        const char* what;
        // Some literals are split after a hex escape, since the escape would otherwise take the
        // digits that follow it as its own.
        std::string slip;
        // Characters that can't be seen appear by code point, as 5<U+200B>, while the minus sign
        // and the en dash appear as typed.
        const char* shown;   // the slip as quoted
        const char* cause;
    } slips[] = {
        {"an O typed for a 0", "5O", "5O", "the letter O after its digits (a 0 typed as O?)"},
        {"an exponent without digits", "0.5e", "0.5e",
         "an exponent without digits (write 5e-3 or 0.005)"},
        {"a no-break space between thousands", "1\xC2\xA0" "000", "1<U+00A0>000",
         "a thousands separator (write the number without one)"},
        {"points between thousands", "1.000.000", "1.000.000",
         "a thousands separator (write the number without one)"},
        {"a unit", "50Hz", "50Hz", "a unit typed in the cell (the number alone is read)"},
        {"a hexadecimal number", "0x10", "0x10",
         "a hexadecimal form (only decimal numbers are read)"},
        {"not a number", "nan", "nan", "no finite number (only decimal numbers are read)"},
        {"a byte-order mark inside the file", "\xEF\xBB\xBF" "5", "<U+FEFF>5",
         "a byte-order mark <U+FEFF> inside the file (a reader skips one only before the "
         "file's first line)"},
        {"a word processor's minus sign", "\xE2\x88\x92" "5", "\xE2\x88\x92" "5",
         "a minus sign <U+2212> where the minus is due, as a word processor writes it (type "
         "the minus as -)"},
        {"a word processor's dash in the exponent", "5e\xE2\x80\x93" "3", "5e\xE2\x80\x93" "3",
         "an en dash <U+2013> where the minus is due, as a word processor writes it (type the "
         "minus as -)"},
        {"a zero-width space", "5\xE2\x80\x8B", "5<U+200B>",
         "a character <U+200B> that looks like a blank and separates no fields"},
    };
    for (const auto& s : slips) {
        for (const Family& f : families) {
            SCOPED_TRACE(std::string(f.program) + ": " + s.what);
            WorkFolder wf;
            EXPECT_EQ(f.run(wf, s.slip), 1);
            const std::string form = std::string(f.field) + " \"" + s.shown +
                                     "\" is no number: " + s.cause + " at " + f.file +
                                     ", line " + std::to_string(f.line);
            // Searched for rather than compared whole, so other text on standard error does not
            // fail the test.
            EXPECT_NE(wf.stderr_text().find(std::string(f.program) + ": Error. " + form),
                      std::string::npos)
                << wf.stderr_text();
        }
    }
}

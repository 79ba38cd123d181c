// The parameter file, the parameter sets of each attempt, the listing and
// the environment variables.
#include <cstdlib>

#include <gtest/gtest.h>

#include "orx_param.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

// Defaults 1000 + slot, so a slot the file sets stands out.
double default_of(int slot)
{
    return 1000.0 + slot;
}

// What one call of ORX_Set_Param should give. `k` is the number of the attempt and `result` the
// number of the last set applied, which stops at the last set in the file: with two sets attempt 3
// returns 2.
struct attempt {
    int k;
    int result;
    std::vector<std::pair<int, double>> changed;  // slots that differ from the defaults
};

std::vector<std::pair<int, double>> changed_slots(const double* v)
{
    std::vector<std::pair<int, double>> out;
    // Slots count from 1 and the array from 0. The exact comparison is sound because the defaults
    // are whole numbers a double holds exactly, and the files in these tests set values far below
    // 1000.
    for (int s = 1; s <= orx_nslots; ++s)
        if (v[s - 1] != default_of(s))
            out.emplace_back(s, v[s - 1]);
    return out;
}

// Reads `content` as the parameter file; the log goes to the folder.
void read_file(WorkFolder& w, const std::string& content)
{
    w.write("param.txt", content);
    reset_shell(w.file("orx.log").string());
    orx_copy_cut(ORXDAT.PARAMFILE, sizeof ORXDAT.PARAMFILE, w.file("param.txt").c_str());
    // The defaults are in place before the sets are applied, since a slot that no set names must
    // come out with its default.
    for (int s = 1; s <= orx_nslots; ++s)
        ORXDAT.PARAMDEFAULT[s - 1] = default_of(s);
    ORX_Read_Param();
}

} // namespace

TEST(ShellParam, SetsOfTheFileForEachAttempt)
{
    // The reader takes values in single precision and widens them. 0.1f as a double is about
    // 0.10000000149, so comparing with the literal 0.1 would fail.
    const double f01 = static_cast<double>(0.1f);
    const double f1em5 = static_cast<double>(1e-5f);
    struct row {
        const char* name;
        std::string file;
        std::vector<attempt> attempts;
    };
    // Attempt k starts from the defaults and applies sets 1 to k in order. For "PARAM, MSTEP 100,
    // PARAM, LOP1 2" attempt 1 changes slot 3 only, while attempt 2 changes slots 3 and 4. An
    // entry that is refused leaves its slot alone: after 1e+5 and 1E5 slot 3 still has its
    // default, and just slot 5 differs.
    const row rows[] = {
        {"keywords without PARAM form one set", "MSTEP 100\nLOP1 2\n",
         {{1, 1, {{3, 100}, {4, 2}}}, {2, 1, {{3, 100}, {4, 2}}}}},
        {"sets apply cumulatively", "PARAM\nMSTEP 100\nPARAM\nLOP1 2\n",
         {{1, 1, {{3, 100}}}, {2, 2, {{3, 100}, {4, 2}}}, {3, 2, {{3, 100}, {4, 2}}}}},
        {"an empty file is one empty set", "", {{1, 1, {}}, {2, 1, {}}}},
        {"keywords are upper-cased, values single precision", "rczzz 1e-5\nOMG 0.1\n",
         {{1, 1, {{14, f1em5}, {20, f01}}}}},
        {"only the lower-case exponent without + is numeric", "MSTEP 1e+5\nMSTEP 1E5\nLU0SW -3\n",
         {{1, 1, {{5, -3}}}}},
        {"slot numbers 1 to 40; slot 2 and others skipped", "40 7\n41 8\nFOO 9\n2 5\n1 6\n-3 4\n",
         {{1, 1, {{1, 6}, {40, 7}}}}},
        {"comments, blanks and tabs", "# head\n  MSTEP 5 # tail\n\tlop1\t3\n\n#\n",
         {{1, 1, {{3, 5}, {4, 3}}}}},
        {"CR LF line ends", "PARAM\r\nMSTEP 100\r\nPARAM\r\nLOP1 2\r\n",
         {{2, 2, {{3, 100}, {4, 2}}}}},
        {"no final newline", "MSTEP 100\nLOP1 2", {{1, 1, {{3, 100}, {4, 2}}}}},
        {"a byte-order mark before the first line", "\xEF\xBB\xBF" "MSTEP 100\nLOP1 2\n",
         {{1, 1, {{3, 100}, {4, 2}}}}},
        {"a mark before a later line belongs to its keyword",
         "MSTEP 100\n\xEF\xBB\xBF" "LOP1 2\n", {{1, 1, {{3, 100}}}}},
        {"the value word ends at a blank", "MRC 4 5\nMINRC\n", {{1, 1, {{10, 4}}}}},
    };
    for (const auto& r : rows) {
        WorkFolder w;
        read_file(w, r.file);
        for (const auto& a : r.attempts) {
            // Left unset on purpose of the check: ORX_Set_Param has to fill all slots, because
            // changed_slots reads each of them.
            double v[orx_nslots];
            EXPECT_EQ(ORX_Set_Param(a.k, v), a.result) << r.name << " attempt " << a.k;
            EXPECT_EQ(changed_slots(v), a.changed) << r.name << " attempt " << a.k;
        }
        // 900 and 901 are the codes for a missing file and a full list. Neither may come from a
        // file that merely has entries to skip.
        EXPECT_LT(ORXDAT.ERRORCODE, 900) << r.name;
    }
}

TEST(ShellParam, LinesOfTheReaderAndTheListing)
{
    WorkFolder w;
    read_file(w, "PARAM\nrczzz 1e-5\nMSTEP 1e+5\n");
    double v[orx_nslots];
    ASSERT_EQ(ORX_Set_Param(1, v), 1);
    ORX_LOGCLOSE();
    auto lines = lines_of(w.read("orx.log"));
    // Five lines from the reader and the heading of the listing, then 40 slots at five to a line,
    // which makes eight.
    ASSERT_EQ(lines.size(), 5u + 8u);
    EXPECT_EQ(lines[0], std::string(" (Read_Param )       : PARAMETER FILE:") +
                            w.file("param.txt").string());
    EXPECT_EQ(lines[1], "                     : PARAMETER NO:1");
    // The line shows the value as stored and, in brackets, the entry as written in the file,
    // before its keyword was upper-cased.
    EXPECT_EQ(lines[2], "                     :     [14] RCZZZ    = 1.000000e-05\t [rczzz 1e-5]");
    EXPECT_EQ(lines[3], "                     :     Not Numeric[1e+5]");
    EXPECT_EQ(lines[4], " (Dump_Param )       : PARAM NO:01");
    // Five values of 11 columns to a line, the changed slot among them.
    EXPECT_EQ(lines[5], "                     : 01:1001    02:1002    03:1003    04:1004    05:1005    ");
    // Slots 11 to 15 stand in the third line of values, index 5 + 2. Slot 14 shows the value from
    // the file, and its neighbours keep their defaults.
    EXPECT_EQ(lines[7], "                     : 11:1011    12:1012    13:1013    14:1e-05   15:1015    ");
    EXPECT_EQ(lines[12], "                     : 36:1036    37:1037    38:1038    39:1039    40:1040    ");
}

TEST(ShellParam, MissingFileGives900AndTheDefaults)
{
    WorkFolder w;
    reset_shell(w.file("orx.log").string());
    orx_copy_cut(ORXDAT.PARAMFILE, sizeof ORXDAT.PARAMFILE, w.file("none.txt").c_str());
    // Index 2 is slot 3, which reappears as v[2] below.
    ORXDAT.PARAMDEFAULT[2] = 7.0;
    ORX_Read_Param();
    EXPECT_EQ(ORXDAT.ERRORCODE, 900);
    EXPECT_EQ(ORXDAT.PARAMFILE[0], '\0');
    double v[orx_nslots];
    // A missing file counts as one empty set, so attempt 2 also returns 1 and the defaults come
    // through unchanged.
    EXPECT_EQ(ORX_Set_Param(2, v), 1);
    EXPECT_EQ(v[2], 7.0);
}

TEST(ShellParam, OverlongLinesAreCutNotSplit)
{
    WorkFolder w;
    // 600 characters: behind the 511 kept stands a keyword line that must not
    // be read as a line of its own.
    std::string line = "MSTEP 3" + std::string(504, ' ') + "LOP1 9" + std::string(83, ' ');
    // "MSTEP 3" and 504 blanks make exactly the 511 characters kept, so "LOP1 9" begins at the
    // first character cut off.
    ASSERT_EQ(line.size(), 600u);
    read_file(w, line + "\nLG 2\n");
    double v[orx_nslots];
    ASSERT_EQ(ORX_Set_Param(1, v), 1);
    // Had the tail been read as a line of its own, slot 4 would show 9. Slot 12 proves that
    // reading goes on with the next real line.
    EXPECT_EQ(changed_slots(v), (std::vector<std::pair<int, double>>{{3, 3}, {12, 2}}));
    ORX_LOGCLOSE();
    EXPECT_NE(w.read("orx.log").find("Lines longer than 511 characters were cut"), std::string::npos);
}

TEST(ShellParam, MoreThan256EntriesKeepTheListAndWarn)
{
    WorkFolder w;
    std::string file;
    for (int i = 1; i <= 300; ++i)
        file += "MSTEP " + std::to_string(i) + "\n";
    read_file(w, file);
    EXPECT_EQ(ORXDAT.NPARAMLIST, orx_nlist);
    // The last place of the list keeps slot 0 as its end mark, so one entry fewer than orx_nlist
    // fits.
    EXPECT_EQ(ORXDAT.PARAMSLOT[orx_nlist - 1], 0);
    EXPECT_EQ(ORXDAT.ERRORCODE, 901);
    double v[orx_nslots];
    ASSERT_EQ(ORX_Set_Param(1, v), 1);
    // The entries all name slot 3 and apply in order, so the last one kept decides. That is number
    // 255; 256 to 300 were dropped.
    EXPECT_EQ(v[2], 255.0);
}

TEST(ShellParam, SyntaxTestsAndKeywordSlots)
{
    for (const char* t : {"-", ".", "1e-5", "3.", "12", "-0.5", "1e5"})
        EXPECT_EQ(checkTypeFloat(t), 1) << t;
    // The exponent takes a lower-case e and a minus sign, but no plus. A second point, a second
    // exponent or a point inside the exponent is refused, and so are blanks and a leading plus.
    for (const char* t : {"", "1e+5", "1E5", "1.2.3", "1e5e2", "+1", "1 ", "1d5", "1e-5.0", "--1"})
        EXPECT_EQ(checkTypeFloat(t), 0) << t;
    for (const char* t : {"-", "12", "-3", "0"})
        EXPECT_EQ(checkTypeInteger(t), 1) << t;
    for (const char* t : {"", "+3", "1a", "1.0"})
        EXPECT_EQ(checkTypeInteger(t), 0) << t;
    // A number is its own slot when it lies in 1 to 40; outside that range, or too long for an
    // int, it gives 0. Names must already be in upper case: the reader converts them first, so
    // "mstep" gives 0 here.
    const std::pair<const char*, int> slots[] = {
        {"MSTEP", 3}, {"LOP1", 4}, {"LU0SW", 5}, {"MRC", 10}, {"MINRC", 11}, {"LG", 12},
        {"LPMW", 13}, {"RCZZZ", 14}, {"OMG", 20}, {"1", 1}, {"40", 40}, {"41", 0},
        {"0", 0}, {"-5", 0}, {"-", 0}, {"mstep", 0}, {"FOO", 0}, {"99999999999", 0}};
    for (const auto& [kw, slot] : slots)
        EXPECT_EQ(varno(kw), slot) << kw;
}

TEST(ShellParam, EnvironmentVariables)
{
    struct row {
        const char* name;
        const char* value;
        // A pointer to the member, so that one table can check variables that end up in different
        // fields.
        int ORXDAT_T::*field;
        int expected;
    };
    // ORX_DEBUG looks at the first character only and takes its distance from '0': "12" gives 1,
    // and '/', which stands just before '0' in ASCII, gives -1. ORX_DUMP reads the leading digits,
    // so "12abc" is 12, and a number too large for an int gives 0.
    const row rows[] = {
        {"ORX_DEBUG", "12", &ORXDAT_T::DEBUGLEVEL, 1},
        {"ORX_DEBUG", "x", &ORXDAT_T::DEBUGLEVEL, 0},
        {"ORX_DEBUG", "/", &ORXDAT_T::DEBUGLEVEL, -1},
        {"ORX_DEBUG", "", &ORXDAT_T::DEBUGLEVEL, 0},
        {"ORX_TRAPOFF", "0", &ORXDAT_T::EXCEPTIONSW, 1},
        {"ORX_TRAPOFF", "yes", &ORXDAT_T::EXCEPTIONSW, 9},
        {"ORX_TRAPOFF", "", &ORXDAT_T::EXCEPTIONSW, 1},
        {"ORX_DUMP", "12abc", &ORXDAT_T::DUMPCYCLE, 12},
        {"ORX_DUMP", "abc", &ORXDAT_T::DUMPCYCLE, 0},
        {"ORX_DUMP", "99999999999", &ORXDAT_T::DUMPCYCLE, 0},
        {"ORX_TESTCASE", "90102", &ORXDAT_T::TESTCASE, 90102},
    };
    for (const auto& r : rows) {
        reset_shell();
        // Variables inherited from the environment the tests run in would otherwise mix with the
        // single one this row sets.
        for (const char* v : {"ORX_LOG_FILE", "ORX_DEBUG", "ORX_TRAPOFF", "ORX_DUMP", "ORX_TESTCASE"})
            unsetenv(v);
        setenv(r.name, r.value, 1);
        // A debug level above 0 makes the reader echo its lines, which are caught here and thrown
        // away.
        testing::internal::CaptureStdout();
        ORX_Read_Environ();
        int got = ORXDAT.*r.field;
        ORXDAT.DEBUGLEVEL = 0;
        testing::internal::GetCapturedStdout();
        unsetenv(r.name);
        EXPECT_EQ(got, r.expected) << r.name << "=" << r.value;
    }
    // Paths are cut at their field's capacity.
    reset_shell();
    setenv("ORX_DUMP_FILE", std::string(700, 'd').c_str(), 1);
    ORX_Read_Environ();
    unsetenv("ORX_DUMP_FILE");
    // 511 characters and the terminator; the other 189 of the 700 are dropped.
    EXPECT_EQ(std::strlen(ORXDAT.DUMPFILE), 511u);
}

TEST(ShellParam, MemoryLimitOfTheMultigridBuilds)
{
    // A trailing n or N turns the sign of the number, so the one field MEMMAX carries both the
    // limit and that choice. Text without a number gives 0.
    const std::pair<const char*, double> rows[] = {
        {"512", 512.0}, {"1.5n", -1.5}, {"300N", -300.0}, {"abc", 0.0}};
    for (const auto& [value, expected] : rows) {
        reset_shell();
        setenv("ORX_MEM_MAX", value, 1);
        ORX_Read_Environ();
        unsetenv("ORX_MEM_MAX");
        EXPECT_EQ(ORXDAT.MEMMAX, expected) << value;
    }
}

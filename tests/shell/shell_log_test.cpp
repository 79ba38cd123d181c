// Message lines, the highest-code rule, the log's backup chain and its
// failures.
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell_fixture.hpp"

using namespace shell_test;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

std::string line_of(const char* tag, int code, const char* text)
{
    char out[512];
    orx_format_line(out, sizeof out, tag, code, text);
    return out;
}

} // namespace

TEST(ShellLog, FourFormsAndTheWarningErrorBoundary)
{
    struct row {
        const char* tag;
        int code;
        const char* expected;
    };
    // A code of 0 or below prints no code, 1 to 9999 prints W and 10000 upwards E, both with five
    // digits. The tag is padded to 11 columns. An empty tag loses its brackets only when there is
    // no code either; with code 203 the empty brackets stay.
    const row rows[] = {
        {"TAG", -1, " (TAG        )       : text"},
        {"TAG", 0, " (TAG        )       : text"},
        {"", -2, "                     : text"},
        {"TAG", 1, " (TAG        ) W00001: text"},
        {"TAG", 9999, " (TAG        ) W09999: text"},
        {"TAG", 10000, " (TAG        ) E10000: text"},
        {"", 203, " (           ) W00203: text"},
        {"ABCDEFGHIJK", -1, " (ABCDEFGHIJK)       : text"},
        {"TAG_OF_13_CH", 20201, " (TAG_OF_13_CH) E20201: text"},
    };
    for (const auto& r : rows) {
        std::string line = line_of(r.tag, r.code, "text");
        EXPECT_EQ(line, r.expected) << r.tag << " " << r.code;
        // Two characters before the tag, 11 for it, the bracket and seven columns for the code put
        // the colon at index 21. A longer tag is not cut, so it moves the colon to the right and
        // is left out of this check.
        if (std::strlen(r.tag) <= 11) {
            EXPECT_EQ(line.find(": "), 21u) << r.tag << " " << r.code;
        }
    }
}

TEST(ShellLog, CountedTextsAreCutAsTheWritersTakeThem)
{
    struct row {
        std::string text;
        int len;
        std::string expected;
    };
    // The text comes with a length and needs no terminator, as a Fortran caller passes it. Blanks
    // and tabs at the end are dropped, while those at the front or inside stay. A zero byte ends
    // the text early, even when the length reaches past it.
    const row rows[] = {
        {"      ", 6, ""},
        {"  lead\t \t", 9, "  lead"},
        {std::string("ab\0cd", 5), 5, "ab"},
        {"abcdef", 3, "abc"},
        {"tab\tinside", 10, "tab\tinside"},
        // Only 999 characters are examined: the blanks behind them are cut.
        {std::string(998, 'x') + "  y", 1001, std::string(998, 'x')},
    };
    for (const auto& r : rows) {
        char out[1200];
        // The length is passed apart from the data, so {"abcdef", 3} must stop at "abc" although
        // more characters follow.
        orx_counted_text(r.text.data(), r.len, out, sizeof out);
        EXPECT_EQ(std::string(out), r.expected) << r.len;
    }
}

TEST(ShellLog, WritersKeepTheHighestCodeAndCutLongInput)
{
    WorkFolder w;
    std::string log = w.file("orx.log").string();
    reset_shell(log);
    ORX_ERR_C("A", 300, "first");
    // The lower code still gets its line in the log, but ERRORCODE stays at 300.
    ORX_ERR_C("A", 200, "lower");
    // ORX_SetErrorCode follows the same rule: 100 changes nothing against 300, whereas 900 below
    // replaces it.
    ORX_SetErrorCode(100);
    std::string raw(300, 'r');
    ORX_LOG(raw.data(), static_cast<int>(raw.size()));
    EXPECT_EQ(ORXDAT.ERRORCODE, 300);
    ORX_SetErrorCode(900);
    EXPECT_EQ(ORXDAT.ERRORCODE, 900);

    std::string tag(80, 't');
    std::string text(400, 'm');
    int code = 5;
    // The tag and the text go in with explicit lengths and the code by address. Both are longer
    // than the writer keeps, so one call covers the cut of the tag and the cut of the whole line.
    ORX_ERR(tag.data(), 80, &code, text.data(), 400);
    ORX_LOGCLOSE();
    auto lines = lines_of(w.read("orx.log"));
    // Two ORX_ERR_C lines, the raw line and the long ORX_ERR line. The ORX_SetErrorCode calls
    // write nothing.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " (A          ) W00300: first");
    EXPECT_EQ(lines[2], std::string(255, 'r'));
    // 63 characters of the tag, the line cut at 255.
    EXPECT_EQ(lines[3].size(), 255u);
    // 67 characters are the two before the tag, the 63 kept of it and the two behind it.
    EXPECT_EQ(lines[3].substr(0, 67), " (" + std::string(63, 't') + ") ");
}

TEST(ShellLog, EchoByDebugLevel)
{
    reset_shell();
    ORXDAT.DEBUGLEVEL = 0;
    testing::internal::CaptureStdout();
    ORX_ERR_C("T", -1, "silent");
    ORXDAT.DEBUGLEVEL = 2;
    ORX_ERR_C("T", -1, "shown");
    // The level goes back to 0 so that later tests do not print their log lines to standard
    // output.
    ORXDAT.DEBUGLEVEL = 0;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " (T          )       : shown\n");
}

TEST(ShellLog, UnwritableLogRaises201AndGoesOff)
{
    // On Linux /dev/full opens normally and fails each write with "no space left". The failure
    // therefore comes from writing, code 201, and not from opening, which is code 200 in the next
    // test.
    reset_shell("/dev/full");
    ORX_ERR_C("T", -1, "lost");
    EXPECT_EQ(ORXDAT.ERRORCODE, 201);
    EXPECT_EQ(ORXDAT.LOGFILE[0], '\0');
    EXPECT_EQ(ORXDAT.LOGSTREAM, nullptr);
    // A device named as the log is never moved to a backup.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_FALSE(std::filesystem::exists("/dev/full.bak"));
    // Once the log is off, a further message must not open it again: the stream stays null.
    ORX_ERR_C("T", -1, "still off");
    EXPECT_EQ(ORXDAT.LOGSTREAM, nullptr);
}

TEST(ShellLog, UnopenableLogRaises200)
{
    // The folder does not exist, so the log cannot be created, and its name is cleared just as
    // after a failed write.
    reset_shell("/nonexistent-folder/orx.log");
    ORX_ERR_C("T", -1, "x");
    EXPECT_EQ(ORXDAT.ERRORCODE, 200);
    EXPECT_EQ(ORXDAT.LOGFILE[0], '\0');
}

TEST(ShellLog, RotationOfTheBackupChain)
{
    using files = std::map<std::string, std::string>;
    struct row {
        const char* name;
        files before;
        files after;  // the new log itself is checked apart
        bool renamed;
    };
    // Each file moves one place up the chain, starting from the old end so that none is
    // overwritten before it has moved. A gap absorbs the shift: without .bak4, b3 moves into it
    // and b5 stays where it is. With all six present b4 replaces b5, which is the only content
    // lost.
    const row rows[] = {
        {"no log", {}, {}, false},
        {"log only", {{"L", "log0"}}, {{"L.bak", "log0"}}, true},
        {"log, .bak and .bak1",
         {{"L", "log0"}, {"L.bak", "b0"}, {"L.bak1", "b1"}},
         {{"L.bak", "log0"}, {"L.bak1", "b0"}, {"L.bak2", "b1"}},
         true},
        {"bak5 without bak4",
         {{"L", "log0"}, {"L.bak", "b0"}, {"L.bak1", "b1"}, {"L.bak2", "b2"}, {"L.bak3", "b3"},
          {"L.bak5", "b5"}},
         {{"L.bak", "log0"}, {"L.bak1", "b0"}, {"L.bak2", "b1"}, {"L.bak3", "b2"},
          {"L.bak4", "b3"}, {"L.bak5", "b5"}},
         true},
        {"all six",
         {{"L", "log0"}, {"L.bak", "b0"}, {"L.bak1", "b1"}, {"L.bak2", "b2"}, {"L.bak3", "b3"},
          {"L.bak4", "b4"}, {"L.bak5", "b5"}},
         {{"L.bak", "log0"}, {"L.bak1", "b0"}, {"L.bak2", "b1"}, {"L.bak3", "b2"},
          {"L.bak4", "b3"}, {"L.bak5", "b4"}},
         true},
    };
    for (const auto& r : rows) {
        // A fresh folder for each row, since files left by an earlier chain would take part in the
        // next rotation.
        WorkFolder w;
        for (const auto& [name, content] : r.before)
            w.write(name, content);
        reset_shell(w.file("L").string());
        ORX_ERR_C("T", -1, "new line");
        ORX_LOGCLOSE();

        files seen;
        for (const auto& name : w.files())
            if (name != "L")
                seen[name] = w.read(name);
        EXPECT_EQ(seen, r.after) << r.name;
        // The rename is itself logged, ahead of the message, and its code 203 stays in ERRORCODE
        // because the message carries code -1.
        std::string expected = r.renamed ? " (OpenLOG    ) W00203: Old logfile was renamed\n" : "";
        expected += " (T          )       : new line\n";
        EXPECT_EQ(w.read("L"), expected) << r.name;
        EXPECT_EQ(ORXDAT.ERRORCODE, r.renamed ? 203 : 0) << r.name;
    }
}

TEST(ShellLog, ALogAnotherWriterHoldsIsAppendedToAndRotatedOncePerProcess)
{
    // Another library of the process (or another process) has the log open:
    // its lock says so, and the log is neither renamed nor cut.
    WorkFolder w;
    w.write("L", "other\n");
    const std::string log = w.file("L").string();
    int other = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file, not to the process. The one taken through this
    // descriptor is therefore seen by the shell's own open of the log, although both are in the
    // same process.
    ASSERT_EQ(flock(other, LOCK_SH), 0);
    reset_shell(log);
    ORX_ERR_C("T", -1, "mine");
    // O_APPEND puts each write at the current end of the file, so the lines of the two writers
    // alternate without overwriting one another.
    ASSERT_EQ(write(other, "other again\n", 12), 12);
    ORX_ERR_C("T", -1, "mine again");
    // Closing the descriptor also gives up its lock, so from here on `other` no longer keeps the
    // log from being rotated.
    close(other);
    // A rotation would have left 203 here and a second file in the folder.
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);
    EXPECT_EQ(w.files(), std::set<std::string>{"L"});
    EXPECT_EQ(w.read("L"), "other\n (T          )       : mine\nother again\n"
                           " (T          )       : mine again\n");

    // A library's detach leaves the log marked: one loaded later in the
    // process appends to it.
    orx_log_close(true);
    reset_shell(log);
    ORX_ERR_C("T", -1, "later");
    ORX_LOGCLOSE();
    // No backup appears although `other` is closed: the mark left by orx_log_close(true) is what
    // makes the second opening append.
    EXPECT_EQ(w.files(), std::set<std::string>{"L"});
    EXPECT_NE(w.read("L").find("mine again\n (T          )       : later\n"), std::string::npos);
}

// The suite's buffered output streams: a result's identity taken as its
// bytes go out equals the file's as read back, or is not given where a
// write went around the stream; a log's lines written by a stop's end in
// their order before the stop's line, none lost, none twice.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "made_from_record.hpp"
#include "output_stream.hpp"
#include "work_folder.hpp"
#include "written_files.hpp"

using selka_test::WorkFolder;

namespace {

struct WriteCase {
    const char* name;
    const char* mode;
    std::function<void(FILE*)> write;
    bool known;   // the identity comes from the stream
};

std::string big_text()
{
    std::string text;
    for (int k = 0; text.size() < 300000; ++k)
        text += "      node " + std::to_string(k) + "  1.25e-03  -7.5e+02 \n";
    return text;
}

} // namespace

TEST(OutputStream, AResultsIdentityIsTheFilesOrNotGiven)
{
    const std::string text = big_text();
    const WriteCase cases[] = {
        {"text", "w", [](FILE* fp) { std::fprintf(fp, "  %d %s\n", 3, "lines"); }, true},
        {"text of many buffers", "w",
         [&](FILE* fp) {
             for (std::size_t at = 0; at < text.size(); at += 1000)
                 std::fputs(text.substr(at, 1000).c_str(), fp);
         },
         true},
        {"binary, one write past the buffer", "wb",
         [&](FILE* fp) {
             std::fwrite(text.data(), 1, text.size(), fp);
             const int tail[3] = {1, -2, 0};
             std::fwrite(tail, sizeof tail, 1, fp);
         },
         true},
        {"empty", "wb", [](FILE*) {}, true},
        {"told its position on the way", "wb",
         [](FILE* fp) {
             std::fputs("head ", fp);
             // In the run's child: its status tells.
             if (std::ftell(fp) != 5)
                 std::_Exit(15);
             std::fputs("rest\n", fp);
         },
         true},
        {"a count written back over its head", "wb",
         [](FILE* fp) {
             std::fputs("0000 records\nabc\n", fp);
             std::fseek(fp, 0, SEEK_SET);
             std::fputs("0001", fp);
             std::fseek(fp, 0, SEEK_END);
         },
         false},
        {"rewritten in place by a second handle", "w",
         [](FILE* fp) {
             std::fputs("first\n", fp);
             std::fflush(fp);
             FILE* other = std::fopen("out.dat", "r+");
             std::fputs("FIRST", other);
             std::fclose(other);
         },
         false},
        {"opened again by the run", "w",
         [](FILE* fp) {
             std::fputs("first\n", fp);
             std::fflush(fp);
             t_close_file(t_open_output("out.dat", "w", nullptr), nullptr);
         },
         false},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE*) {
            FILE* fp = t_buffer_output(std::fopen("out.dat", c.mode), c.mode,
                                       t_output_kind::result);
            if (fp == nullptr || t_output_of(fp) == nullptr)
                std::_Exit(10);
            c.write(fp);
            t_file_identity given;
            bool known = false;
            if (t_close_output(fp, given, known) != 0)
                std::_Exit(11);
            t_file_identity read;
            if (!t_identify_file("out.dat", read))
                std::_Exit(12);
            if (known != c.known)
                std::_Exit(13);
            if (known && !(given == read))
                std::_Exit(14);
            std::_Exit(0);
        });
        EXPECT_EQ(out.status, 0);

        // Through the results' layer: the record's block of the file is the
        // file's identity, taken from the stream or read back.
        WorkFolder rf;
        const selka_test::Outcome rec = selka_test::run_captured(rf.path(), [&](FILE*) {
            t_records_begin("writer", nullptr, nullptr);
            FILE* fp = t_open_result("out.dat", c.mode, nullptr);
            c.write(fp);
            t_close_file(fp, nullptr);
            t_records_flush();
            std::_Exit(0);
        });
        ASSERT_EQ(rec.status, 0);
        t_made_from_record record;
        EXPECT_TRUE(t_parse_made_from(rf.read("made-from.txt"), record).empty());
        t_file_identity read;
        ASSERT_TRUE(t_identify_file(rf.file("out.dat").c_str(), read));
        ASSERT_TRUE(record.blocks.contains("out.dat"));
        EXPECT_TRUE(record.blocks["out.dat"].own == read);
    }
}

TEST(OutputStream, ADeviceOrAnAppendIsLeftAsItWasOpened)
{
    FILE* null = std::fopen("/dev/null", "w");
    EXPECT_EQ(t_buffer_output(null, "w", t_output_kind::log), null);
    std::fclose(null);
    WorkFolder wf;
    const std::string path = wf.file("a.txt").string();
    FILE* add = std::fopen(path.c_str(), "a");
    EXPECT_EQ(t_buffer_output(add, "a", t_output_kind::result), add);
    std::fclose(add);
}

// A log written line by line with no flush: a stop ends the run with every
// line in the file in its order, the stop's line after them; the log
// around it (a program's own while a reader's is open) keeps its lines too.
TEST(OutputStream, AStopWritesTheLogsBufferedLinesBeforeItsLine)
{
    for (const int lines : {3, 5000}) {
        SCOPED_TRACE(lines);
        WorkFolder wf;
        const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE*) {
            FILE* outer = t_open_log("outer.log");
            for (int k = 1; k <= lines; ++k)
                std::fprintf(outer, "      outer %d\n", k);
            FILE* log = t_open_log("run.log");
            for (int k = 1; k <= lines; ++k)
                std::fprintf(log, "      line %d\n", k);
            std::fputs("      cut sh", log);
            ::raise(SIGTERM);
        });
        EXPECT_EQ(out.status, 128 + SIGTERM);
        std::string want;
        for (int k = 1; k <= lines; ++k)
            want += "      line " + std::to_string(k) + "\n";
        want += "      cut sh\n      Error. Stopped by signal SIGTERM (terminate).\n";
        EXPECT_EQ(wf.read("run.log"), want);
        std::string outer;
        for (int k = 1; k <= lines; ++k)
            outer += "      outer " + std::to_string(k) + "\n";
        EXPECT_EQ(wf.read("outer.log"), outer);
    }
}

// A fatal end writes the lines the log was given before its error line,
// and the error line on standard error is found in the file.
TEST(OutputStream, AFatalEndFlushesTheLogBeforeItsLine)
{
    WorkFolder wf;
    const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE*) {
        FILE* log = t_open_log("run.log");
        for (int k = 1; k <= 2000; ++k)
            std::fprintf(log, "      line %d\n", k);
        t_fail(log, "  Error. something at the end.\n");
    });
    EXPECT_EQ(out.status, 1);
    const std::string text = wf.read("run.log");
    const std::vector<std::string> lines = selka_test::lines_of(text);
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines[1999], "      line 2000");
    EXPECT_EQ(lines[2000], "  Error. something at the end.");
}

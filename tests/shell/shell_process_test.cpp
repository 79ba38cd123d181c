// Library builds of the shell loaded by the dump host, one child process per
// environment (the libraries read it when they are loaded).
#include <cstring>

#include <gtest/gtest.h>

#include "shell_fixture.hpp"

using namespace shell_test;
using selka_test::bin_dir;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

// One record as Fortran writes unformatted sequential files: the length in bytes as a 4-byte
// integer, the data, and the same length again. 20 bytes of data thus take 28 in the file.
std::string frame(const std::string& data)
{
    std::string n(4, '\0');
    std::uint32_t len = static_cast<std::uint32_t>(data.size());
    std::memcpy(n.data(), &len, 4);
    return n + data + n;
}

// The record holds the elements' bytes as they lie in memory, so T has to be a plain type such as
// int or double.
template <class T>
std::string frame_of(const std::vector<T>& v)
{
    return frame(std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)));
}

// Fills a text with zero bytes to a fixed record length. `s` must not be longer than n, as the
// unsigned difference would wrap to a huge count.
std::string padded(const std::string& s, std::size_t n)
{
    return frame(s + std::string(n - s.size(), '\0'));
}

// A row-storage dump of `m` and b, written record by record.
std::string dump_bytes(const ns22& m, const std::vector<double>& b)
{
    // Seven header records come first, then the diagonal, the row counts, the off-diagonal values,
    // their columns and b: twelve in all. The order matters, because a test below picks the
    // diagonal out as record 7, counted from 0.
    std::string out = padded("TOLVAMATRIXUNS010101", 20) + padded("ID 1.0 date", 128) +
                      padded("NCALL:1", 32) + padded("20 51014100019", 14) +
                      padded("NCALL:1", 128) + frame_of(std::vector<int>{8}) +
                      frame_of(std::vector<int>{m.nd, m.ns, m.nd, 0});
    return out + frame_of(m.ad) + frame_of(m.lnd) + frame_of(m.alu) + frame_of(m.lnt) +
           frame_of(b);
}

// [4 -1 0; -1 4 -1; 0 -1 4] x = (3, 2, 3) has the solution (1, 1, 1).
const ns22 good = to_ns22({4, -1, 0, -1, 4, -1, 0, -1, 4}, 3);
// The same with a zero in the diagonal: the Jacobi step divides by it.
const ns22 zero_diagonal = to_ns22({4, -1, 0, -1, 0, -1, 0, -1, 4}, 3);
// Also written into the dump with zero_diagonal, so that the two systems differ in a single
// diagonal entry.
const std::vector<double> rhs = {3, 2, 3};

std::string lib(const char* name)
{
    return (bin_dir() / name).string();
}

// What a child process leaves behind: its exit status, its standard output and the content of
// orx.log.
struct run_result {
    int status;
    std::string out;
    std::string log;
};

// Writes the system as m.bin into the work folder and starts the host on it. `count` is the number
// of calls to make, as text for the command line, and `second` may name another library to load
// beside the first.
run_result run_host(WorkFolder& w, const ns22& m, std::vector<std::string> env,
                    const std::string& count = "1", const std::string& second = "")
{
    w.write("m.bin", dump_bytes(m, rhs));
    // In a build with AddressSanitizer its own handlers would take SIGSEGV and SIGFPE before the
    // trap under test could. The option has no effect on other builds.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigfpe=0");
    std::vector<std::string> args = {lib("libshelltest.so"), "SHELLTEST", "m.bin", count};
    if (!second.empty())
        args.push_back(second);
    int status = w.run("shell_host", args, env);
    return {status, w.stdout_text(), w.read("orx.log")};
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(ShellProcess, FaultCasesWithTheTrapOnAndOff)
{
    struct row {
        int testcase;
        bool trap;
        // A process killed by a signal is reported as 128 plus the signal number, so 128 + SIGSEGV
        // means the host itself died.
        int status;      // of the host process
        // -1 marks the rows in which the host dies before the entry can return, and the check is
        // skipped for them.
        int returned;    // by the entry
        const char* banner;  // exception name line, or nullptr
        const char* out;     // printed by the case, or nullptr
        const char* line;    // a log line of the case
    };
    // Each case runs with the trap on and off. A division by zero, a bad access and a stack
    // overflow end in a return code when trapped. Without the trap the division yields inf and the
    // run goes on, while the other two kill the host. The domain error gives nan and returns 0
    // either way, so it is not among the faults trapped. The integer overflow, the failed
    // allocation and the retry case return 0 both times too.
    const row rows[] = {
        {90101, true, 0, 90101, "!!!! FLOAT_DIVIDE_BY_ZERO          !!!!", nullptr,
         " (TESTCASE-C )       : CASE-90101 Zero Devide"},
        {90101, false, 0, 0, nullptr, "inf\n", " (TESTCASE   )       : CASE-90101 Zero devide"},
        {90102, true, 0, 90102, "!!!! ACCESS_VIOLATION              !!!!", nullptr,
         " (TESTCASE-C )       : CASE-90102 Access valiation"},
        {90102, false, 128 + SIGSEGV, -1, nullptr, nullptr,
         " (TESTCASE-C )       : CASE-90102 Access valiation"},
        {20201, true, 0, 20201, "!!!! STACK_OVERFLOW                !!!!", nullptr,
         " (TESTCASE-C )       : CASE-20201 Stack over flow"},
        {20201, false, 128 + SIGSEGV, -1, nullptr, nullptr,
         " (TESTCASE-C )       : CASE-20201 Stack over flow"},
        {90104, true, 0, 0, nullptr, nullptr, " (TESTCASE   )       : CASE-90104-1 Integer Overflow"},
        {90104, false, 0, 0, nullptr, nullptr, " (TESTCASE-C )       : CASE-90104-1 Integer Overflow"},
        {101, true, 0, 0, nullptr, "nan\n", " (TESTCASE   )       : CASE-101 Domain error"},
        {101, false, 0, 0, nullptr, "nan\n", " (TESTCASE   )       : CASE-101 Domain error"},
        {20200, true, 0, 0, nullptr, nullptr, "                     : ALLOC_ERR = 1"},
        {20200, false, 0, 0, nullptr, nullptr, "                     : ALLOC_ERR = 1"},
        {90100, true, 0, 0, nullptr, nullptr, " (TESTCASE   )       : CASE-90100 RETRAY"},
        {90100, false, 0, 0, nullptr, nullptr, " (TESTCASE   )       : CASE-90100 RETRAY"},
    };
    for (const auto& r : rows) {
        // A new folder for each row: a log left by the row before would be rotated, and the first
        // call would then return 203 in place of 0.
        WorkFolder w;
        std::vector<std::string> env = {"ORX_LOG_FILE=orx.log", "ORX_DUMP_FILE=d%d.bin",
                                        "ORX_TESTCASE=" + std::to_string(r.testcase)};
        // Only the rows without the trap set the variable; for the others its absence leaves the
        // trap on.
        if (!r.trap)
            env.push_back("ORX_TRAPOFF=1");
        run_result got = run_host(w, good, env);
        std::string what = std::to_string(r.testcase) + (r.trap ? " trap on" : " trap off");
        EXPECT_EQ(got.status, r.status) << what;
        if (r.returned >= 0) {
            EXPECT_TRUE(has(got.out, "first returned " + std::to_string(r.returned) + " "))
                << what << "\n" << got.out;
        }
        if (r.out != nullptr) {
            EXPECT_TRUE(has(got.out, r.out)) << what;
        }
        // Neither a trapped fault nor a plain return may leave the host with a changed
        // floating-point environment.
        EXPECT_FALSE(has(got.out, "fenv changed")) << what;
        EXPECT_TRUE(has(got.log, std::string(r.line) + "\n")) << what << "\n" << got.log;
        // Checked in both directions: the banner must appear when a fault is trapped and must be
        // absent when it is not.
        EXPECT_EQ(has(got.log, "!!!! Exception was detected in ORX !!!!"), r.banner != nullptr)
            << what;
        if (r.banner != nullptr) {
            EXPECT_TRUE(has(got.log, std::string(r.banner) + "\n")) << what;
            // The entry's own message directly follows the jump line, which shows that control
            // came back into the entry and did not resume at the fault.
            EXPECT_TRUE(has(got.log, "ORX WILL JUMP TO RECOVERY ROUTINE......\n\n"
                                     " (SHELLTEST  )       : Exception was detected\n"))
                << what;
        }
        EXPECT_FALSE(has(got.log, "W00904")) << what;
    }
}

TEST(ShellProcess, FaultInTheSolveDumpsTwice)
{
    WorkFolder w;
    run_result got = run_host(w, zero_diagonal,
                              {"ORX_LOG_FILE=orx.log", "ORX_DUMP_FILE=d%03d.bin"});
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(has(got.out, "first returned 90101 ")) << got.out;
    auto lines = lines_of(got.log);
    std::vector<std::string> dump_lines;
    // Only the dump lines and the entry's message are kept, because their order relative to each
    // other is what the test is about.
    for (const auto& l : lines)
        if (has(l, "(DUMP       )") || l == " (SHELLTEST  )       : Exception was detected")
            dump_lines.push_back(l);
    // The first dump comes before the entry reports the exception and the second after it. Both
    // belong to call 1 and so have the same file name, which is why the second one warns with 803
    // that it overwrites.
    const std::vector<std::string> expected = {
        " (DUMP       )       : ORX will dump matrix data",
        " (SHELLTEST  )       : Exception was detected",
        " (DUMP       ) W00803: dump file will be overwritten",
        " (DUMP       )       : ORX will dump matrix data",
    };
    EXPECT_EQ(dump_lines, expected);
    // %03d in the name became the call number, 001, and the two dumps left one file.
    EXPECT_EQ(w.files(), (std::set<std::string>{"d001.bin", "m.bin", "orx.log"}));
    // The dump is the system of the call.
    std::vector<std::string> rec;
    ASSERT_TRUE(split_records(w.read("d001.bin"), rec));
    ASSERT_EQ(rec.size(), 12u);
    // Record 7 is the diagonal. frame_of puts a 4-byte length in front, so the data begin at
    // offset 4 and are three doubles, 24 bytes, long.
    EXPECT_EQ(rec[7], frame_of(zero_diagonal.ad).substr(4, 24));

    // With the trap off the division runs on to a residual that is no
    // number; the host carries on.
    WorkFolder off;
    got = run_host(off, zero_diagonal, {"ORX_LOG_FILE=orx.log", "ORX_TRAPOFF=1"});
    EXPECT_EQ(got.status, 0);
    // The residual test cannot be met by a NaN, so the solve ends with the code for no
    // convergence, 1090, and not with a fault.
    EXPECT_TRUE(has(got.out, "first returned 1090 ")) << got.out;
    EXPECT_TRUE(has(got.log, " (SHELLTEST  ) W01090: Not converged\n"));
}

TEST(ShellProcess, SolveDumpCycleAndTheDumpHost)
{
    WorkFolder w;
    run_result got = run_host(w, good,
                              {"ORX_LOG_FILE=orx.log", "ORX_DUMP=2", "ORX_DUMP_FILE=call%d.bin"},
                              "3");
    EXPECT_EQ(got.status, 0);
    auto out = lines_of(got.out);
    ASSERT_EQ(out.size(), 3u);
    // Each of the three calls has to solve the system anew and reach (1, 1, 1), whether or not it
    // also writes a dump.
    for (const auto& l : out)
        EXPECT_TRUE(has(l, "first returned 0 ") && has(l, " X 1 1 1")) << l;
    // ORX_DUMP=2 leaves call 1 without a dump and writes calls 2 and 3, each to its own file
    // because %d is the number of the call.
    EXPECT_EQ(w.files(), (std::set<std::string>{"call2.bin", "call3.bin", "m.bin", "orx.log"}));

    // A dump the library wrote is read back by the host and solved again.
    WorkFolder again;
    // The file takes the name m.bin but comes from the library, so this run checks that the
    // library's writer and the host's reader agree on the format.
    again.write("m.bin", w.read("call3.bin"));
    int status = again.run("shell_host", {lib("libshelltest.so"), "SHELLTEST", "m.bin"},
                           {"ORX_TESTCASE=0"});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(again.stdout_text(), "first returned 0 ")) << again.stdout_text();

    again.write("bad.bin", "not a dump");
    // Status 2 is the host's answer to a file it cannot read as a dump, distinct from the 0 of a
    // completed run.
    EXPECT_EQ(again.run("shell_host", {lib("libshelltest.so"), "SHELLTEST", "bad.bin"}), 2);
}

TEST(ShellProcess, AttachRotatesTheOldLogAndDetachSummarises)
{
    WorkFolder w;
    w.write("orx.log", "old run\n");
    run_result got = run_host(w, good, {"ORX_LOG_FILE=orx.log"}, "2");
    auto out = lines_of(got.out);
    ASSERT_EQ(out.size(), 2u);
    // The rename happens while the library loads, and its code 203 is handed out by the first
    // call. The second call returns 0, so the code does not carry over from one call to the next.
    EXPECT_TRUE(has(out[0], "first returned 203 "));
    EXPECT_TRUE(has(out[1], "first returned 0 "));
    EXPECT_EQ(w.read("orx.log.bak"), "old run\n");
    auto lines = lines_of(got.log);
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[0], " (OpenLOG    ) W00203: Old logfile was renamed");
    EXPECT_EQ(lines[1], " (Read_Env   )       : ORX ENVIRONMENT VARIABLE");
    EXPECT_EQ(lines[2], "                     : LOG FILE       : orx.log");
    EXPECT_EQ(lines[3], "                     : EXCEPTION SW   : 1");
    EXPECT_TRUE(has(lines[9], " (ORX_ATTACH )       : MODULE:SHELLTEST DATE:"));
    // An 8-character build identifier, then the build date with its blank.
    EXPECT_EQ(lines[11].substr(0, 34), "                     : +++        ");
    // Columns 34 to 41 hold the build identifier, which can differ between builds and is therefore
    // left out of both comparisons.
    EXPECT_EQ(lines[11].substr(42), " compiled at Dec 15 2026 10:00:19 ");
    EXPECT_TRUE(has(lines[12], "+++        DLLHOME:" + bin_dir().string() + "/"));
    EXPECT_TRUE(has(lines[13], "+++        EXEFILE:" + (bin_dir() / "shell_host").string()));
    // The detach lines are the last ones in the log, so they are counted from the end, whatever
    // was written between attach and unload.
    EXPECT_TRUE(has(lines[lines.size() - 3], " (ORX_DETACH )       : DATE:"));
    EXPECT_TRUE(has(lines.back(), "                     : NCALL:0002 DATE:"));

    // Without a call the detach lines show zeros; without ORX_LOG_FILE no
    // file is written, and the echo still shows the lines.
    WorkFolder quiet;
    quiet.write("m.bin", dump_bytes(good, rhs));
    // A count of 0 loads and unloads the library without calling the entry, so that only the
    // attach and detach lines are echoed.
    EXPECT_EQ(quiet.run("shell_host", {lib("libshelltest.so"), "SHELLTEST", "m.bin", "0"},
                        {"ORX_DEBUG=1"}),
              0);
    // No orx.log and no dump may appear beside the input.
    EXPECT_EQ(quiet.files(), std::set<std::string>{"m.bin"});
    auto echo = lines_of(quiet.stdout_text());
    ASSERT_GE(echo.size(), 2u);
    EXPECT_EQ(echo[echo.size() - 2], "                     : NCALL:0001 DATE:000000 TIME:000000");
    EXPECT_EQ(echo.back(), "                     : NCALL:0000 DATE:000000 TIME:000000");
}

TEST(ShellProcess, TwoShellLibrariesInOneProcessKeepApart)
{
    WorkFolder w;
    // Both fail to converge with the trap off: the same code, 1090, is a
    // warning in the first build and an error in the second (older writers).
    run_result got = run_host(w, zero_diagonal, {"ORX_DEBUG=2", "ORX_TRAPOFF=1"}, "2",
                              lib("libshelltest-iccg.so"));
    EXPECT_EQ(got.status, 0);
    auto lines = lines_of(got.out);
    int first_calls = 0, second_calls = 0;
    for (const auto& l : lines) {
        // has() gives a bool, which adds 1 for each line that matches.
        first_calls += has(l, "first returned 1090 ");
        second_calls += has(l, "second returned 1090 ");
        // Each library counts its own calls.
        EXPECT_FALSE(has(l, "NCALL:0003")) << l;
    }
    EXPECT_EQ(first_calls, 2);
    EXPECT_EQ(second_calls, 2);
    // The tags differ as well as the letters, so each line can be traced to the library that wrote
    // it.
    EXPECT_TRUE(has(got.out, " (SHELLTEST  ) W01090: Not converged\n"));
    EXPECT_TRUE(has(got.out, " (SHELLTESTB ) E01090: Not converged\n"));
    EXPECT_TRUE(has(got.out, " (ORX_ATTACH )       : MODULE:SHELLTESTB DATE:"));
    EXPECT_FALSE(has(got.out, "fenv changed"));

    // A trapped fault in one library leaves the other's trap and state alone.
    WorkFolder f;
    // Now the trap is on in both. The second library must still catch its own fault after the
    // first has already recovered from one.
    got = run_host(f, zero_diagonal, {"ORX_DEBUG=2"}, "1", lib("libshelltest-iccg.so"));
    EXPECT_TRUE(has(got.out, "first returned 90101 ")) << got.out;
    EXPECT_TRUE(has(got.out, "second returned 90101 ")) << got.out;
}

TEST(ShellProcess, OlderWritersAndParametersOfTheIccgVariant)
{
    WorkFolder w;
    w.write("m.bin", dump_bytes(good, rhs));
    // In this variant the numbered entries for slots 1 and 2 are both passed over, whereas the
    // reader tested in shell_param_test.cpp accepts slot 1. Only OMG, slot 20, takes effect.
    w.write("p.txt", "1 5\n2 6\nOMG 0.5\n");
    int status = w.run("shell_host", {lib("libshelltest-iccg.so"), "SHELLTEST", "m.bin"},
                       {"ORX_LOG_FILE=orx.log", "ORX_PARAM_FILE=p.txt", "ORX_DUMP=1",
                        "ORX_DUMP_FILE=d.bin"});
    EXPECT_EQ(status, 0);
    auto lines = lines_of(w.read("orx.log"));
    std::vector<std::string> param;
    // The third pattern finds the lines that report a slot being set, since these have the slot
    // number in square brackets behind the indent.
    for (const auto& l : lines)
        if (has(l, "PARAMETER FILE:") || has(l, "PARAMETER NO:") || has(l, "     ["))
            param.push_back(l);
    // Slots 1 and 2 are skipped silently; seven values of 12 columns a line.
    ASSERT_EQ(param.size(), 3u);
    EXPECT_EQ(param[0], " (Read_Param )       : PARAMETER FILE:p.txt");
    EXPECT_EQ(param[1], "                     : PARAMETER NO:1");
    EXPECT_EQ(param[2], "                     :     [20] OMG      = 5.000000e-01\t [OMG 0.5]");
    // The defaults are 0 here, so in the whole listing only slot 20 may show another value.
    EXPECT_TRUE(has(w.read("orx.log"),
                    " (Dump_Param )       : PARAM NO:01\n"
                    "                     : 01:0        02:0        03:0        04:0        "
                    "05:0        06:0        07:0        \n"));
    EXPECT_TRUE(has(w.read("orx.log"),
                    "                     : 15:0        16:0        17:0        18:0        "
                    "19:0        20:0.5      21:0        \n"));
    // 40 slots at seven to a line leave five for the last line, 36 to 40.
    EXPECT_TRUE(has(w.read("orx.log"),
                    "                     : 36:0        37:0        38:0        39:0        "
                    "40:0        \n"));
    // This writer spells "Will" with a capital, unlike the line expected from the other build
    // above, so the exact text tells which writer ran.
    EXPECT_TRUE(has(w.read("orx.log"), " (DUMP       )       : ORX Will dump matrix data\n"));
    std::vector<std::string> rec;
    ASSERT_TRUE(split_records(w.read("d.bin"), rec));
    // The first record names the kind of dump: RLS from this variant, where dump_bytes writes UNS
    // for the row-storage form.
    EXPECT_EQ(rec[0], "TOLVAMATRIXRLS010101");
}

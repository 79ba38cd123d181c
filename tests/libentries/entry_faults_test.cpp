// Faults every solver entry shares, one table row an entry: the code of an
// unconverged ending differs from every converged one, an NS above the
// entries stored is refused before a value is read, and a parameter file
// that never ends reads as a read error instead of hanging the load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entries.hpp"

using namespace libentries_test;
using selka_test::WorkFolder;

namespace {

constexpr double eps = 1e-10;

struct loaded : log_mark {
    void* handle = nullptr;
};

// Each library loaded once, with a fresh log of its own; the ICCG libraries
// on one thread (the step counts follow the thread count).
loaded& library(const char* file)
{
    static std::map<std::string, loaded> all;
    setenv("OMP_NUM_THREADS", "1", 1);
    auto [it, added] = all.try_emplace(file);
    if (added) {
        it->second.logfile = fresh_temp_log(std::string("libentries-") + file);
        it->second.handle = open_library(file, it->second.logfile);
    }
    return it->second;
}

bool converged_code(int code)
{
    return code < 10000 && code != 1000 && code != 1001;
}

// One call of `entry` in a child process of this program (the libraries
// read their environment at the load); its code, or -1.
int run_child(WorkFolder& w, const char* entry, std::vector<std::string> env)
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    env.push_back("ORX_LOG_FILE=orx.log");
    env.push_back("OMP_NUM_THREADS=1");
    env.push_back(std::string("LIBENTRY_CASE=") + entry);
    const int status = w.run(self.string(),
                             {"--gtest_also_run_disabled_tests",
                              "--gtest_filter=LibEntriesChild.DISABLED_RunCase"},
                             env);
    EXPECT_EQ(status, 0) << w.stdout_text() << w.stderr_text();
    const auto at = w.stdout_text().find("code ");
    if (status != 0 || at == std::string::npos)
        return -1;
    return std::stoi(w.stdout_text().substr(at + 5));
}

// One entry of each library, with its tag.
const std::pair<const char*, const char*> one_of_each[] = {
    {"ORXAMG4ED", "ORXAMG4ED"}, {"ORXAMGD", "ORXAMGD"}, {"DCGSOLV", "DCGSOLV"},
    {"ZCGSOLV_QLN", "ZCGSOLV"}};

} // namespace

TEST(LibEntries, EndingsTellAConvergedSolveFromAnUnconvergedOne)
{
    for (const entry_info& e : all_entries()) {
        SCOPED_TRACE(e.name);
        loaded& lib = library(e.library);
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        // 40 unknowns: the multigrid entries take the relaxation path (9000).
        lib.mark();
        const call_result ok = call_entry(lib.handle, e, regular_chain(40, e.full_rows),
                                          regular_chain(40, e.full_rows).ns(), eps, 500);
        EXPECT_EQ(ok.code, e.full_rows ? 9000 : 0) << lib.log();
        EXPECT_LE(ok.abrs, eps);
        // The singular Neumann chain with b = e1 + e40 has no solution.
        lib.mark();
        const row_system bad = inconsistent_chain(40, e.full_rows);
        const call_result no = call_entry(lib.handle, e, bad, bad.ns(), eps, 500);
        // (A breakdown of the complex iteration on it is a fault, 90106.)
        EXPECT_FALSE(converged_code(no.code)) << no.code << "\n" << lib.log();
        EXPECT_FALSE(no.abrs <= eps);
    }
}

TEST(LibEntries, CountsBeyondTheStoredEntriesAreRefusedBeforeTheyAreRead)
{
    // The arrays hold exactly the entries stored: a read past them is a
    // heap overflow under the sanitizer.
    struct bad_count {
        const char* what;
        int extra_ns;     // NS passed above the entries stored
        int extra_lnd0;   // added to the first row's count
    };
    const bad_count rows[] = {{"NS above the entries", 5, 0}, {"LND above NS", 0, 1}};
    for (const entry_info& e : all_entries()) {
        loaded& lib = library(e.library);
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        for (const bad_count& b : rows) {
            SCOPED_TRACE(std::string(e.name) + ": " + b.what);
            row_system s = regular_chain(12, e.full_rows);
            const int ns = s.ns() + b.extra_ns;
            s.lnd[0] += b.extra_lnd0;
            lib.mark();
            const call_result r = call_entry(lib.handle, e, s, ns, eps, 500);
            EXPECT_EQ(r.code, 20050) << lib.log();
            EXPECT_NE(lib.log().find("NS differs from the sum total value of LND"),
                      std::string::npos);
        }
    }
}

TEST(LibEntries, AParameterFileThatIsNotARegularFileOrTooLargeIsAReadError)
{
    struct param_case {
        const char* what;
        const char* path;   // "" for the file written below
        std::string text;
        bool read_error;
    };
    const std::string long_text(std::size_t{2} << 20, '#');
    std::string many_lines;
    for (int i = 0; i < 20000; ++i)
        many_lines += "# comment\n";
    const param_case cases[] = {
        {"endless device", "/dev/zero", "", true},
        {"pipe nobody writes", "fifo", "", true},
        {"over its size", "", long_text, true},
        {"over its lines", "", many_lines, true},
        {"a plain set", "", "MSTEP 100\r\n", false},
    };
    for (const auto& [entry, tag] : one_of_each) {
        for (const param_case& c : cases) {
            SCOPED_TRACE(std::string(entry) + ": " + c.what);
            WorkFolder w;
            std::string path = c.path;
            if (path == "fifo") {
                ASSERT_EQ(mkfifo(w.file("fifo").c_str(), 0600), 0);
            }
            if (path.empty()) {
                w.write("p.txt", c.text);
                path = "p.txt";
            }
            const int code = run_child(w, entry, {"ORX_PARAM_FILE=" + path});
            const std::string log = w.read("orx.log");
            const bool warned =
                log.find(" (Read_Param ) W00901: Read error in parameter file\n") != std::string::npos;
            EXPECT_EQ(warned, c.read_error) << log;
            // The call solves all the same; the warning counts towards its code.
            EXPECT_TRUE(converged_code(code)) << code;
            if (c.read_error) {
                EXPECT_GE(code, 901);
            }
        }
    }
}

TEST(LibEntries, EveryEntrySaysSoAfterTheDumpOfItsDumpCycle)
{
    for (const auto& [entry, tag] : one_of_each) {
        SCOPED_TRACE(entry);
        WorkFolder w;
        const int code = run_child(w, entry, {"ORX_DUMP=1", "ORX_DUMP_FILE=d%d.bin"});
        EXPECT_TRUE(converged_code(code)) << code;
        EXPECT_TRUE(w.exists("d1.bin"));
        const auto lines = selka_test::lines_of(w.read("orx.log"));
        std::size_t dump = 0;
        // ("ORX Will dump matrix data" in the ICCG builds.)
        while (dump < lines.size() && lines[dump].find("ill dump matrix data") == std::string::npos)
            ++dump;
        ASSERT_LT(dump + 2, lines.size()) << w.read("orx.log");
        char said[80];
        std::snprintf(said, sizeof said, " (%-11s)       : ORX will dump data of matrix to file", tag);
        EXPECT_EQ(lines[dump + 1], said);
        EXPECT_NE(lines[dump + 2].find("Start watchdog timer"), std::string::npos) << lines[dump + 2];
    }
}

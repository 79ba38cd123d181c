// The library reads its environment once, when it is loaded: each case runs
// in a child, this test program started again on the one test that loads
// the library there and runs the named case (OrxamgdEnvChild).
#pragma once

#include <string>
#include <vector>

#include "work_folder.hpp"

namespace amgd_env {

struct child_result {
    int status = -1;
    std::string out;   // what the case printed
    std::string log;   // the library's log "orx.log" of the folder
};

// Runs `name` in a child inside w with ORX_LOG_FILE=orx.log and the given
// environment entries ("NAME=value").
inline child_result run_case(selka_test::WorkFolder& w, const std::string& name,
                             std::vector<std::string> env = {})
{
    env.push_back("AMGD_ENV_CASE=" + name);
    env.push_back("ORX_LOG_FILE=orx.log");
    // The library's own handlers report the faults; leaks end the child.
    env.push_back("ASAN_OPTIONS=detect_leaks=1:handle_segv=0:handle_sigfpe=0");
    child_result r;
    r.status = w.run("/proc/self/exe",
                     {"--gtest_also_run_disabled_tests",
                      "--gtest_filter=OrxamgdEnvChild.DISABLED_RunCase"},
                     env);
    r.out = w.stdout_text();
    if (w.exists("orx.log"))
        r.log = w.read("orx.log");
    return r;
}

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace amgd_env

// The child side of the parameter-file cases: loads the library of the
// entry LIBENTRY_CASE names under the environment the parent set (an alarm
// ends a load or a call that hangs) and calls the entry once on the regular
// chain, printing its code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "entries.hpp"

using namespace libentries_test;

TEST(LibEntriesChild, DISABLED_RunCase)
{
    alarm(20);
    const char* name = std::getenv("LIBENTRY_CASE");
    ASSERT_NE(name, nullptr);
    for (const entry_info& e : all_entries()) {
        if (name != std::string(e.name))
            continue;
        void* h = open_library(e.library, "");
        ASSERT_NE(h, nullptr) << dlerror();
        const row_system s = regular_chain(12, e.full_rows);
        const call_result r = call_entry(h, e, s, s.ns(), 1e-10, 500);
        std::printf("code %d\n", r.code);
        return;
    }
    FAIL() << name;
}

// A file's identity as a block of "made-from.txt" gives it, "<size>
// <hash>", for tests that write a record as a step of the suite would.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "made_from.hpp"
#include "work_folder.hpp"

namespace selka_test {

inline std::string record_identity(const WorkFolder& wf, const std::string& name)
{
    t_file_identity id;
    EXPECT_TRUE(t_identify_file(wf.file(name).c_str(), id)) << name;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%" PRIu64 " %016" PRIx64, id.size, id.hash);
    return buf;
}

} // namespace selka_test

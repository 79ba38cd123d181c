// The example of examples/road run by its own script into the folder
// "road" of a work folder; the road's tests and its screen test share it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "work_folder.hpp"

namespace road_test {

namespace fs = std::filesystem;

// The folder of the run's files; a failed run fails the test.
inline fs::path run_road(selka_test::WorkFolder& out)
{
    const fs::path script = fs::path(SELKA_SOURCE_DIR) / "examples" / "road" / "run.sh";
    const fs::path work = out.path() / "road";
    int status =
        out.run("/bin/bash", {script.string(), selka_test::bin_dir().string(), work.string()});
    EXPECT_EQ(status, 0) << out.stdout_text() << out.stderr_text();
    return work;
}

inline std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace road_test

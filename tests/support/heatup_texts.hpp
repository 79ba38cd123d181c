// The heat-up sample's master texts (examples/heatup) in a work folder,
// cut to a few steps, not yet split.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "work_folder.hpp"

namespace selka_test {

inline void heatup_texts(WorkFolder& wf, int steps)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(SELKA_SOURCE_DIR) / "examples/heatup";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt")
            fs::copy_file(e.path(), wf.file(e.path().filename().string()));
    const std::string full = "\n40 5.0 0 0.0\n";
    std::string cntl = wf.read("t-cntl-data.txt");
    ASSERT_NE(cntl.find(full), std::string::npos);
    cntl.replace(cntl.find(full), full.size(), "\n" + std::to_string(steps) + " 5.0 0 0.0\n");
    wf.write("t-cntl-data.txt", cntl);
}

} // namespace selka_test

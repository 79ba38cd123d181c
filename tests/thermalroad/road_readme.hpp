// The modelprep README's blocks as the thermal road tests run them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "readme_block.hpp"
#include "work_folder.hpp"

namespace road_readme {

inline const char* const readme = "preproc/modelprep/README.md";

// The README's block of that info string; a test failure when it has none.
inline std::string block(const std::string& name)
{
    std::string text = selka_test::readme_block(readme, name);
    if (text.empty())
        ADD_FAILURE() << readme << " has no block " << name;
    return text;
}

// The PATH a road script finds the suite's programs on.
inline std::string path_env()
{
    return "PATH=" + selka_test::bin_dir().string() + ":" + std::getenv("PATH");
}

} // namespace road_readme

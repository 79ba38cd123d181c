// Fenced blocks of the suite's READMEs, so a test runs what a user copies.
#pragma once

#include <fstream>
#include <string>

namespace selka_test {

// The text of the first fenced block of `readme` (a path below the source
// tree) whose info string is `name`; empty when there is none.
inline std::string readme_block(const std::string& readme, const std::string& name)
{
    std::ifstream f(std::string(SELKA_SOURCE_DIR) + "/" + readme);
    std::string line, text;
    bool in = false;
    while (std::getline(f, line)) {
        if (in && line == "```")
            return text;
        if (in)
            text += line + "\n";
        if (line == "```" + name)
            in = true;
    }
    return {};
}

} // namespace selka_test

#include "written_files.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fatal.hpp"
#include "log_lines.hpp"

namespace {

// The outputs open now; a run holds a handful at a time.
std::vector<std::pair<FILE*, std::string>>& open_outputs()
{
    static std::vector<std::pair<FILE*, std::string>> outputs;
    return outputs;
}

} // namespace

FILE* t_open_output(const char* name, const char* mode, FILE* log)
{
    FILE* fp = t_open_or_fail(name, mode, log);
    open_outputs().emplace_back(fp, name);
    return fp;
}

void t_close_file(FILE* fp, FILE* log)
{
    if (fp == nullptr)
        return;
    auto& outputs = open_outputs();
    auto it = std::find_if(outputs.begin(), outputs.end(),
                           [fp](const auto& o) { return o.first == fp; });
    if (it == outputs.end()) {
        std::fclose(fp);
        return;
    }
    const std::string name = std::move(it->second);
    outputs.erase(it);
    t_close_written(fp, name.c_str(), log);
}

void t_remove_stale(const char* name)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec))
        std::remove(name);
}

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

FILE* t_open_output_nolog(const char* name, const char* mode)
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr)
        t_exit_fatal(("Error. Can't open " + std::string(name) + ".").c_str());
    open_outputs().emplace_back(fp, name);
    return fp;
}

void t_close_output_nolog(FILE* fp)
{
    auto& outputs = open_outputs();
    auto it = std::find_if(outputs.begin(), outputs.end(),
                           [fp](const auto& o) { return o.first == fp; });
    const std::string name = it != outputs.end() ? std::move(it->second) : std::string("output");
    if (it != outputs.end())
        outputs.erase(it);
    const bool failed = std::ferror(fp) != 0;
    if (std::fclose(fp) != 0 || failed)
        t_exit_fatal(("Error. in " + name + "(w).").c_str());
}

void t_remove_stale(const char* name)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec))
        std::remove(name);
}

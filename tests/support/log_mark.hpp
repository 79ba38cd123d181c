// A log file a loaded library appends to; log() gives what it wrote since
// the last mark().
#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

struct log_mark {
    std::string logfile;
    std::size_t mark_at = 0;

    void mark() { mark_at = whole_log().size(); }
    std::string whole_log() const
    {
        std::ifstream in(logfile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string log() const
    {
        std::string all = whole_log();
        return mark_at <= all.size() ? all.substr(mark_at) : all;
    }
};

// "<stem>-<pid>.log" in the temporary folder, removed now and again when
// the test program ends, so that runs leave no logs behind. A log left by
// an earlier process of the same id would be rotated (code 203) and change
// the first call's result.
inline std::string fresh_temp_log(const std::string& stem)
{
    static std::mutex guard;
    static std::vector<std::string> made;
    const std::string path = (std::filesystem::temp_directory_path() /
                              (stem + "-" + std::to_string(getpid()) + ".log"))
                                 .string();
    std::error_code gone;
    std::filesystem::remove(path, gone);
    const std::lock_guard<std::mutex> hold(guard);
    if (made.empty())
        std::atexit([] {
            for (const std::string& f : made)
                ::unlink(f.c_str());
        });
    made.push_back(path);
    return path;
}


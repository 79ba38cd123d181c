// Helpers of the kit tests: the shell's log captured in memory and the
// current folder moved for the routines that write files there.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "orxdat.hpp"

namespace kit2 {

// The lines the test shell writes while an object lives.
class LogCapture {
public:
    LogCapture() : file_(std::tmpfile()) { ORXDAT.LOGSTREAM = file_; }
    ~LogCapture()
    {
        ORXDAT.LOGSTREAM = nullptr;
        std::fclose(file_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const
    {
        std::fflush(file_);
        std::string s;
        std::rewind(file_);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            s.append(buf, n);
        std::fseek(file_, 0, SEEK_END);
        return s;
    }

private:
    std::FILE* file_;
};

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(old_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path old_;
};

} // namespace kit2

// A log file a loaded library appends to; log() gives what it wrote since
// the last mark().
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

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

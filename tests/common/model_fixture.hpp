// Shared pieces of the model-reader tests: expected struct-file bytes built
// field by field, steps run in a forked child on named files, a stream that
// refuses writes after a given number of bytes, and the common error lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "cntl.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace model_test {

using selka_test::Bytes;
using selka_test::f64_at;
using selka_test::i32_at;

// A control record with the limits the model readers use.
inline cntl limits(int maxnog, int maxfelm, int maxprp, int isw_dim = 0)
{
    cntl c;
    c.maxnog = maxnog;
    c.maxfelm = maxfelm;
    c.maxprp = maxprp;
    c.isw_dim = isw_dim;
    c.rad = t_cntl_rad;
    return c;
}

using File = std::pair<std::string, std::string>;   // name, fopen mode

// Opens `files` in the folder (in a forked child) and runs fn on them.
inline selka_test::Outcome run_step(const selka_test::WorkFolder& wf,
                                    const std::vector<File>& files,
                                    const std::function<void(std::vector<FILE*>&, FILE*)>& fn)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        std::vector<FILE*> fps;
        for (const File& f : files) {
            FILE* fp = std::fopen(f.first.c_str(), f.second.c_str());
            if (fp == nullptr) {
                std::fprintf(log, "test: cannot open %s\n", f.first.c_str());
                return;
            }
            fps.push_back(fp);
        }
        fn(fps, log);
        for (FILE* fp : fps)
            std::fclose(fp);
    });
}

// An unbuffered stream that accepts `capacity` bytes and fails every write
// after them.
inline FILE* limited_writer(std::size_t capacity)
{
    auto* left = new std::size_t(capacity);
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char*, std::size_t size) -> ssize_t {
        auto* room = static_cast<std::size_t*>(cookie);
        std::size_t n = size < *room ? size : *room;
        *room -= n;
        return static_cast<ssize_t>(n);
    };
    io.close = [](void* cookie) -> int {
        delete static_cast<std::size_t*>(cookie);
        return 0;
    };
    FILE* fp = fopencookie(left, "w", io);
    std::setvbuf(fp, nullptr, _IONBF, 0);
    return fp;
}

// Caps the address space of the (forked) process at 4 GiB, so that an
// allocation sized from a huge limit fails whatever memory the machine has.
inline void cap_address_space()
{
    rlimit lim{};
    lim.rlim_cur = lim.rlim_max = rlim_t{4} << 30;
    setrlimit(RLIMIT_AS, &lim);
}

inline std::string echo(const std::string& line)
{
    return "             at line : " + line;
}

// The one form's log line after the echo: "<form> at <file>, line <line>.".
inline std::string form(const std::string& what, const std::string& file, int line)
{
    return "             " + what + " at " + file + ", line " + std::to_string(line) + ".\n";
}

inline std::string no_end_data(const std::string& file, const std::string& counter,
                               const std::string& limit)
{
    return "      Error. in " + file + "(r).\n" + "             There is no end-data(" +
           counter + "=0),\n" + "             or, " + limit + " is too small.\n";
}

// The log text after the step's opening lines.
inline std::string after(const std::string& log, const std::string& opening)
{
    return log.compare(0, opening.size(), opening) == 0 ? log.substr(opening.size())
                                                        : "<missing opening> " + log;
}

} // namespace model_test

// Work storage of the in-house solvers: allocation with the suite's
// "Can't allocate" message, and reads that grow an array only as far as the
// file really holds data (a count read from a file never sizes memory alone).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

// "      Error. Can't allocate (<name>)." and the fatal end of the run.
[[noreturn]] inline void t_fail_alloc(FILE* log, const char* name)
{
    t_fail(log, "      Error. Can't allocate (%s).\n", name);
}

// The name a reader's work array is reported under when it cannot be
// allocated, and where: the log unless out is set (the library wrappers
// print some of theirs on standard output).
struct t_alloc_to {
    const char* name;
    FILE* out = nullptr;
};

[[noreturn]] inline void t_fail_alloc(FILE* log, const t_alloc_to& a)
{
    t_fail_alloc(a.out != nullptr ? a.out : log, a.name);
}

enum class t_append_result { ok, short_read, no_memory };

// Appends n values read from fp to v, in slices, so that a corrupt count
// fails on the short read instead of reserving memory the file never fills.
template <class T>
t_append_result t_read_append(FILE* fp, std::vector<T>& v, std::int64_t n)
{
    constexpr std::int64_t slice = 1 << 16;
    try {
        while (n > 0) {
            std::int64_t m = std::min(n, slice);
            std::size_t old = v.size();
            v.resize(old + static_cast<std::size_t>(m));
            if (!t_read_array(fp, v.data() + old, static_cast<std::size_t>(m))) {
                v.resize(old);
                return t_append_result::short_read;
            }
            n -= m;
        }
    } catch (const std::bad_alloc&) {
        return t_append_result::no_memory;
    } catch (const std::length_error&) {
        return t_append_result::no_memory;
    }
    return t_append_result::ok;
}

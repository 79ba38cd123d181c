// Work arrays of one kit call. A failed allocation is logged and the caller
// returns with its outputs untouched: a library must not end its host.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace selka::kit {

// Logs " (TAG) E20200; not enough memory for a work array".
void no_memory(const char* tag);

template <class T>
std::unique_ptr<T[]> work(std::size_t n, const char* tag)
{
    std::unique_ptr<T[]> p(new (std::nothrow) T[n > 0 ? n : 1]());
    if (!p)
        no_memory(tag);
    return p;
}

} // namespace selka::kit

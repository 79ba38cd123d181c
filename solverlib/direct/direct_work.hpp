// Work storage and log lines shared by the direct solver's routines.
#pragma once

#include <cstdint>
#include <vector>

#include "checked_size.hpp"

constexpr int direct_no_memory = 20200;

// Tests make the n-th allocation from now fail (0: none fails).
inline int direct_fail_alloc_at = 0;

// Resizes v to n zeroed entries; false when n is out of range or memory
// runs out.
template <class T>
bool direct_alloc(std::vector<T>& v, std::int64_t n)
{
    if (direct_fail_alloc_at > 0 && --direct_fail_alloc_at == 0)
        return false;
    return t_try_alloc(v, n);
}

// An array passed as a pointer to its entry 1, read as a(k).
template <class T>
struct one_based {
    T* p;
    T& operator()(std::int64_t k) const { return p[k - 1]; }
};
template <class T>
one_based(T*) -> one_based<T>;

// A printf line formatted in a buffer of cap characters (cut to cap - 1),
// handed to orx_dbg.
void direct_logf(int cap, const char* format, ...) __attribute__((format(printf, 2, 3)));
// " (name) E" and the code in five digits and ";": the line of a routine
// whose work storage could not be allocated.
void direct_log_code(int cap, const char* name, int code);

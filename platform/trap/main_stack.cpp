#include "main_stack.hpp"

#include <cstring>

#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

extern "C" {
extern void* __libc_stack_end;
}

bool main_stack_bounds(std::uintptr_t& low, std::uintptr_t& high)
{
    if (::gettid() != ::getpid())
        return false;
    // The kernel copies the program's file name to the top of the first
    // stack, a pointer's size below the mapping's end, and the C library
    // counts the limit down from that end.
    const auto* name = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    struct rlimit limit {};
    const long page_size = ::sysconf(_SC_PAGESIZE);
    if (name == nullptr || page_size <= 0 || ::getrlimit(RLIMIT_STACK, &limit) != 0 ||
        limit.rlim_cur == RLIM_INFINITY)
        return false;
    const auto page = static_cast<std::uintptr_t>(page_size);
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(name) + std::strlen(name) + 1 + sizeof(void*) + page - 1) &
        ~(page - 1);
    const std::uintptr_t top =
        (reinterpret_cast<std::uintptr_t>(__libc_stack_end) & ~(page - 1)) + page;
    const std::uintptr_t size = static_cast<std::uintptr_t>(limit.rlim_cur) & ~(page - 1);
    // The frame of this call lies between the two, or the layout is not
    // the one counted on.
    const auto here = reinterpret_cast<std::uintptr_t>(&limit);
    if (top > end || size >= end || here >= top || here < end - size)
        return false;
    low = end - size;
    high = top;
    return true;
}

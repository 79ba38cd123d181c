// Tables sized by a limit of the control record (maxnog, maxndim, ...):
// zeroed memory straight from calloc, whose untouched pages cost neither
// time nor memory, so that a small model with large limits runs in
// small-model time. Only for types whose zero bytes are their value-
// initialised state (numbers, records of numbers).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "checked_size.hpp"

template <class T>
struct t_lazy_allocator {
    static_assert(std::is_trivially_copyable_v<T>);
    using value_type = T;

    t_lazy_allocator() = default;
    template <class U>
    t_lazy_allocator(const t_lazy_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    // Value-initialisation leaves calloc's zeros untouched.
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }

    friend bool operator==(const t_lazy_allocator&, const t_lazy_allocator&) { return true; }
};

template <class T>
using t_table = std::vector<T, t_lazy_allocator<T>>;

// Sizes v to n zero entries; false when n is out of range or memory runs
// out, so the caller can log its "Can't allocate" message.
template <class T>
bool t_try_alloc(t_table<T>& v, std::int64_t n)
{
    if (n < 0 || static_cast<std::uint64_t>(n) > v.max_size())
        return false;
    try {
        t_table<T> fresh;
        fresh.resize(static_cast<std::size_t>(n));
        v.swap(fresh);
    } catch (...) {
        return false;
    }
    return true;
}

template <class T>
void t_alloc_or_fail(t_table<T>& v, std::int64_t n, const char* name, FILE* log)
{
    if (!t_try_alloc(v, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
}

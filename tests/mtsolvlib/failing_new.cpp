/*
 * Replaces the global operator new and delete of the program it is linked into, so that one chosen
 * allocation throws std::bad_alloc. The forms of new go through allocate, which counts the call
 * and runs the countdown; the nothrow forms turn its exception into a null pointer. Memory comes
 * from malloc, so the delete forms hand it to free.
 */
#include "failing_new.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> countdown{-1};
std::atomic<long> made{0};

void* allocate(std::size_t size)
{
    ++made;
    const long k = countdown.load();
    if (k >= 0) {
        // Stored before the throw: with n = 0 the -1 left behind lets the next allocation succeed.
        countdown.store(k - 1);
        if (k == 0)
            throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* allocate_nothrow(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void mtsolv_test::fail_allocation(long n) { countdown.store(n); }
long mtsolv_test::allocations_made() { return made.load(); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// Counts the heap blocks of the test program, so that a test can see that a
// routine released all its work storage, also on a failure path.
#include <atomic>
#include <cstdlib>
#include <new>

#include "direct_fixture.hpp"

namespace {
std::atomic<std::ptrdiff_t> live{0};

void* counted(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    ++live;
    return p;
}

void uncounted(void* p) noexcept
{
    if (p == nullptr)
        return;
    --live;
    std::free(p);
}
} // namespace

std::ptrdiff_t direct_test::live_blocks() { return live.load(); }

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }

// The main thread's stack bounds the trap tells a stack overflow by, taken
// without /proc/self/maps: the C library's own, on the main thread only.
#include <cstdint>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "main_stack.hpp"

TEST(MainStack, BoundsAreTheLibrarysOnTheMainThreadAndNoneElsewhere)
{
    std::uintptr_t low = 0, high = 0;
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    // An unlimited stack is left to the library.
    ASSERT_EQ(main_stack_bounds(low, high), limit.rlim_cur != RLIM_INFINITY);
    if (limit.rlim_cur == RLIM_INFINITY)
        return;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    void* addr = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(pthread_attr_getstack(&attr, &addr, &size), 0);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(low, reinterpret_cast<std::uintptr_t>(addr));
    EXPECT_EQ(high, reinterpret_cast<std::uintptr_t>(addr) + size);

    bool on_thread = true;
    std::thread([&] { on_thread = main_stack_bounds(low, high); }).join();
    EXPECT_FALSE(on_thread);
}

#pragma once

#include <cstdint>

// The bounds of the main thread's stack as pthread_getattr_np gives them
// (lowest address, one past the highest), told without its read of
// /proc/self/maps; false on another thread, or where they cannot be told so
// (an unlimited stack).
bool main_stack_bounds(std::uintptr_t& low, std::uintptr_t& high);

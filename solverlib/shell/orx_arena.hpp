// Work storage of one entry call: every block is released when the call
// ends, also when the trap jumps back to the recovery point past the code
// that allocated it.
#pragma once

#include <cstddef>

// count * size zeroed bytes, or nullptr when the product overflows or memory
// runs out.
void* orx_arena_alloc(std::size_t count, std::size_t size);
// Frees every block of the call.
void orx_arena_release();
// Blocks now held.
std::size_t orx_arena_blocks();

// Work storage of one entry call, as a list of blocks.
#include "orx_arena.hpp"

#include <cstdint>
#include <cstdlib>

namespace {

// Zeroed blocks are pushed on one shared list as they are requested and stay valid until a single
// release frees the whole list; no block is freed alone.
struct block {
    block* next;
    std::max_align_t pad;
};

block* head = nullptr;
std::size_t count = 0;

} // namespace

void* orx_arena_alloc(std::size_t n, std::size_t size)
{
    std::size_t bytes = 0;
    // A count of -1 becomes the largest size_t, so multiplying it by 4 overflows and the request
    // gives null.
    if (__builtin_mul_overflow(n, size, &bytes) ||
        __builtin_add_overflow(bytes, sizeof(block), &bytes))
        return nullptr;
    auto* b = static_cast<block*>(std::calloc(1, bytes));
    if (b == nullptr)
        return nullptr;
    b->next = head;
    head = b;
    ++count;
    return reinterpret_cast<char*>(b) + sizeof(block);
}

void orx_arena_release()
{
    while (head != nullptr) {
        block* next = head->next;
        std::free(head);
        head = next;
    }
    count = 0;
}

std::size_t orx_arena_blocks()
{
    return count;
}

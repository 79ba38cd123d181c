// Tables indexed by a 1-based number (node, local system): entry k belongs to
// number k + 1. Every access goes through this one accessor so that a number
// read from a file can never reach past either end of the table.
#pragma once

#include <cstdint>
#include <span>

// The entry of `number` in `table`, or nullptr when number is outside
// 1..table.size(). The caller logs its own out-of-range message.
template <class T>
T* t_numbered_entry(std::span<T> table, std::int64_t number)
{
    if (number < 1 || static_cast<std::uint64_t>(number) > table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(number - 1)];
}

// Growth, the 1000-entry shift and the push rules of the edit journal.
#include "edit_history.hpp"

#include <algorithm>
#include <new>

bool EditHistory::GrowStack(int code)
{
    bool ok = true;
    with_stack(code, [&](auto& stack) {
        if (m_AllocFault && m_AllocFault()) {
            ok = false;
            return;
        }
        try {
            stack.entries.resize(static_cast<std::size_t>(stack.capacity) * 10);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    });
    return ok;
}

void EditHistory::HistoryShift()
{
    if (top <= 0)
        return;
    with_stack(codes[0], [](auto& stack) {
        if (stack.count == 0)
            return;
        // The entry being filled (index count) moves down with the rest, so
        // it stays the top entry of its stack; the dropped one is reused.
        std::size_t span = std::min<std::size_t>(stack.count + 1, stack.entries.size());
        std::rotate(stack.entries.begin(), stack.entries.begin() + 1, stack.entries.begin() + span);
        --stack.count;
    });
    std::copy(codes.begin() + 1, codes.begin() + top, codes.begin());
    --top;
    if (last_load != -1)
        --last_load;
}

void EditHistory::Push(int code)
{
    if (top >= kHistoryEntries)
        HistoryShift();
    codes[top++] = code;
    ++pushes;
    with_stack(code, [](auto& stack) { ++stack.count; });
    redo_limit = top;
}

void EditHistory::PushLoad()
{
    if (last_load != -1 && last_load < top) {
        std::copy(codes.begin() + last_load + 1, codes.begin() + top, codes.begin());
        top -= last_load + 1;
    }
    Push(kOpLoad);
    last_load = top - 1;
}

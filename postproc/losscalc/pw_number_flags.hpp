// Flags of the numbers 1..limit a selection names (elements, properties),
// sized by the highest number set rather than by the limit: the control
// file's limit may far exceed the model, and a table of its size would cost
// the run its time and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

class pw_number_flags {
public:
    // Sets number k (1 or above); false when memory runs out.
    bool set(std::int64_t k)
    {
        const auto n = static_cast<std::size_t>(k);
        if (n > flags_.size()) {
            try {
                flags_.resize(n);
            } catch (const std::bad_alloc&) {
                return false;
            } catch (const std::length_error&) {
                return false;
            }
        }
        flags_[n - 1] = 1;
        return true;
    }
    bool test(std::int64_t k) const
    {
        return k >= 1 && static_cast<std::uint64_t>(k) <= flags_.size() &&
               flags_[static_cast<std::size_t>(k - 1)] != 0;
    }
    // The highest number set (0: none).
    std::int64_t top() const { return static_cast<std::int64_t>(flags_.size()); }

private:
    std::vector<char> flags_;
};

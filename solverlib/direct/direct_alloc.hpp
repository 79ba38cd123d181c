// Storage of the factorisation, solve and driver routines: checked
// allocation that a test can make fail, and the allocation-failure line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

// Code of a failed allocation.
constexpr int dir_no_storage = 20200;

// Makes the n-th allocation from now fail (n <= 0: none fails). Tests use
// it to walk every failure path of a set-up.
void dir_fail_alloc_after(std::int64_t n);
// Allocations attempted since the start of the process.
std::int64_t dir_alloc_calls();
// True when the allocation being attempted is the one chosen to fail.
bool dir_alloc_injected();

// Resizes v to n value-initialised entries; false when n is out of range,
// memory runs out or the failure is injected.
template <class T>
bool dir_alloc(std::vector<T>& v, std::int64_t n)
{
    if (dir_alloc_injected() || n < 0 || static_cast<std::uint64_t>(n) > v.max_size())
        return false;
    try {
        std::vector<T>(static_cast<std::size_t>(n)).swap(v);
    } catch (...) {
        return false;
    }
    return true;
}

// Grows v to n entries keeping its contents (new entries value-initialised).
template <class T>
bool dir_grow(std::vector<T>& v, std::int64_t n)
{
    if (n <= static_cast<std::int64_t>(v.size()))
        return true;
    if (dir_alloc_injected() || static_cast<std::uint64_t>(n) > v.max_size())
        return false;
    try {
        std::vector<T> w(static_cast<std::size_t>(n));
        std::copy(v.begin(), v.end(), w.begin());
        v.swap(w);
    } catch (...) {
        return false;
    }
    return true;
}

template <class T>
void dir_free(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

// A store of plain values that is not cleared: only the pages written
// become resident, so a capacity taken from an estimate costs memory only
// where it is used, and growth moves large blocks without a second copy
// (realloc). Every entry is written before it is read.
template <class T>
class dir_store {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    dir_store() = default;
    dir_store(const dir_store&) = delete;
    dir_store& operator=(const dir_store&) = delete;
    ~dir_store() { std::free(p_); }

    // n entries, contents kept; false when n is out of range, memory runs
    // out or the failure is injected (the store is then as it was).
    bool grow(std::int64_t n)
    {
        if (n <= n_)
            return true;
        if (dir_alloc_injected() || static_cast<std::uint64_t>(n) > SIZE_MAX / sizeof(T))
            return false;
        void* q = std::realloc(p_, static_cast<std::size_t>(n) * sizeof(T));
        if (q == nullptr)
            return false;
        p_ = static_cast<T*>(q);
        n_ = n;
        return true;
    }
    // A fresh store of at least one entry, contents dropped.
    bool alloc(std::int64_t n)
    {
        release();
        return grow(std::max<std::int64_t>(n, 1));
    }
    void release()
    {
        std::free(p_);
        p_ = nullptr;
        n_ = 0;
    }
    void swap(dir_store& o)
    {
        std::swap(p_, o.p_);
        std::swap(n_, o.n_);
    }
    std::int64_t size() const { return n_; }
    T* data() { return p_; }
    const T* data() const { return p_; }
    T& operator[](std::int64_t i) { return p_[i]; }
    const T& operator[](std::int64_t i) const { return p_[i]; }

private:
    T* p_ = nullptr;
    std::int64_t n_ = 0;
};

// True when n fits the 32-bit counts of the routines' interfaces.
inline bool dir_fits_int(std::int64_t n)
{
    return n >= 0 && n <= std::numeric_limits<int>::max();
}

// " (tag) E20200;" from a buffer of cap characters to the log.
void dir_log_code(const char* tag, int code, int cap);

// Work lists of the multigrid set-up routines and their message lines.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

// Codes of the set-up that the routines raise in IERR.
constexpr int amg_err_fatal = 10000;         // this or more stops every later stage
constexpr int amg_err_nan_weight = 10110;
constexpr int amg_err_mmsw = 11000;
constexpr int amg_err_capacity = 11010;
constexpr int amg_err_aggregate = 11030;     // a node not attached to exactly one coarse node
constexpr int amg_err_self_loop = 11041;
constexpr int amg_err_graph = 11050;         // an unpaired entry of a node graph
constexpr int amg_err_alloc = 20200;

// IERR = code, except that an error (amg_err_fatal or more) is never
// lowered: a later warning or convergence code leaves it standing.
inline void amg_set_code(int& IERR, int code)
{
    if (IERR < amg_err_fatal || code > IERR)
        IERR = code;
}

// Test hook: the k-th work-list request from now fails (0: none fails).
void amg_fail_take(int k);
// Work-list requests seen since the last amg_fail_take.
int amg_takes_seen();
// One request: false when the hook makes it fail.
bool amg_take_allowed();

// Resizes v to n value-initialised entries; false when n is negative, too
// large, memory runs out or the test hook refuses.
template <class T>
bool amg_take(std::vector<T>& v, std::int64_t n)
{
    if (!amg_take_allowed() || n < 0 || static_cast<std::uint64_t>(n) > v.max_size())
        return false;
    try {
        v.assign(static_cast<std::size_t>(n), T{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Appends x to v; false (v unchanged) when memory runs out.
template <class T>
bool amg_push(std::vector<T>& v, T&& x)
{
    try {
        v.push_back(std::move(x));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// A work array left as the allocator gives it: for work that a step writes
// before it reads, so that neither a fill nor the pages a call never
// reaches cost anything.
template <class T>
struct amg_raw {
    std::unique_ptr<T[]> p;
    std::int64_t n = 0;
    T* data() { return p.get(); }
    const T* data() const { return p.get(); }
    T& operator[](std::int64_t i) { return p[i]; }
    const T& operator[](std::int64_t i) const { return p[i]; }
};

// Gives v n entries of unset value; false as amg_take (the test hook
// counts the request alike). n = 0 leaves v empty.
template <class T>
bool amg_take_raw(amg_raw<T>& v, std::int64_t n)
{
    v.p.reset();
    v.n = 0;
    if (!amg_take_allowed() || n < 0 ||
        static_cast<std::uint64_t>(n) > SIZE_MAX / sizeof(T))
        return false;
    if (n == 0)
        return true;
    v.p.reset(new (std::nothrow) T[static_cast<std::size_t>(n)]);
    if (v.p == nullptr)
        return false;
    v.n = n;
    return true;
}

// Logs " (tag) E01234;" (W below amg_err_fatal when warning is set) with an
// optional text behind one blank, through orx_dbg.
void amg_code_line(const char* tag, int code, const char* text = nullptr, bool warning = false);
// Logs one free text line through orx_dbg.
void amg_text_line(const char* text);
// Logs the statistics line of a level of the set-up: "ngd=" level (3
// digits), "  nd=", "  ns=", "  nscf=" (8 digits each, leading zeros).
void amg_stat_line(int level, long long nd, long long ns, long long nscf);

// Integer value of a parameter slot (1-based), truncated toward zero; a
// value outside the int range or not a number gives 0 (NaN) or the nearest
// bound.
int amg_param_int(const double* param, int slot);

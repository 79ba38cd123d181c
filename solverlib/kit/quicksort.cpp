// In-place quicksorts on 1-based ranges with companions moved along. The
// partition advances past every exchange, so repeated keys end the scan;
// the smaller part is sorted first by recursion and the larger one by the
// loop, which keeps the depth logarithmic. A NaN real key sorts last.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "kit_sort.hpp"

namespace {

// Total order of the real keys: NaN after every number, NaNs equal; the
// quiet comparison keeps an armed invalid-operation trap silent.
template <class R>
inline bool real_lt(R a, R b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || std::isless(a, b);
}

inline bool int_lt(int a, int b) { return a < b; }

template <class K1, class K2>
struct Pair {
    K1 first;
    K2 second;
};

template <class K1>
inline bool pair_lt(const Pair<K1, int>& a, const Pair<K1, int>& b)
{
    if constexpr (std::is_floating_point_v<K1>) {
        if (real_lt(a.first, b.first))
            return true;
        if (real_lt(b.first, a.first))
            return false;
    } else {
        if (a.first != b.first)
            return a.first < b.first;
    }
    return a.second < b.second;
}

// Hoare partition around the key at the middle of lo..hi; get(i) reads the
// key at position i, lt orders keys, swap exchanges every array.
template <class Get, class Lt, class Swap>
void hoare_sort(int lo, int hi, const Get& get, const Lt& lt, const Swap& swap)
{
    while (lo < hi) {
        const auto p = get(lo + (hi - lo) / 2);
        int i = lo, j = hi;
        for (;;) {
            while (lt(get(i), p))
                ++i;
            while (lt(p, get(j)))
                --j;
            if (i >= j)
                break;
            swap(i, j);
            ++i;
            --j;
        }
        // lo..i-1 holds no key above p and j+1..hi none below it.
        if (i - 1 - lo < hi - j - 1) {
            hoare_sort(lo, i - 1, get, lt, swap);
            lo = j + 1;
        } else {
            hoare_sort(j + 1, hi, get, lt, swap);
            hi = i - 1;
        }
    }
}

template <class T>
inline void swap1(T* a, int i, int j)
{
    std::swap(a[i - 1], a[j - 1]);
}

// Three-way split in two passes around the larger of the middle and the
// first key: pass 1 puts the keys above p last, pass 2 the keys below p
// first. A range without a key below p holds only p before the keys above
// it, so that stretch is left as it is.
void qsort2(float* VAL, int* KEY, int* IVAL, int lo, int hi)
{
    auto key = [&](int i) { return KEY[i - 1]; };
    auto swap3 = [&](int i, int j) {
        swap1(KEY, i, j);
        swap1(VAL, i, j);
        swap1(IVAL, i, j);
    };
    while (lo < hi) {
        const int p = std::max(key(lo + (hi - lo) / 2), key(lo));
        int i = lo, j = hi;
        for (;;) {
            while (i < hi && key(i) <= p)
                ++i;
            while (key(j) > p)
                --j;
            if (i >= j)
                break;
            swap3(i, j);
        }
        const int i1 = i;
        i = lo;
        j = hi;
        for (;;) {
            while (key(i) < p)
                ++i;
            while (j > lo && key(j) >= p)
                --j;
            if (i >= j)
                break;
            swap3(i, j);
        }
        const int i2 = i;
        if (i2 == lo) {
            lo = i1;
            continue;
        }
        if (i2 - lo < hi - i2 + 1) {
            qsort2(VAL, KEY, IVAL, lo, i2 - 1);
            lo = i2;
        } else {
            qsort2(VAL, KEY, IVAL, i2, hi);
            hi = i2 - 1;
        }
    }
}

template <class R>
void sort_real_pair(R* VKEY, int* KEY2, int lo, int hi)
{
    hoare_sort(
        lo, hi, [&](int i) { return Pair<R, int>{VKEY[i - 1], KEY2[i - 1]}; },
        pair_lt<R>,
        [&](int i, int j) {
            swap1(VKEY, i, j);
            swap1(KEY2, i, j);
        });
}

} // namespace

extern "C" {

void qsort_sns(float* VAL, int* KEY1, int* KEY2, const int* LO, const int* HI, const int*,
               const int*)
{
    hoare_sort(
        *LO, *HI, [&](int i) { return Pair<int, int>{KEY1[i - 1], KEY2[i - 1]}; },
        pair_lt<int>,
        [&](int i, int j) {
            swap1(KEY1, i, j);
            swap1(KEY2, i, j);
            swap1(VAL, i, j);
        });
}

void qsort_si(float* VKEY, int* KEY2, const int*, const int* LO, const int* HI)
{
    sort_real_pair(VKEY, KEY2, *LO, *HI);
}

void qsort_di(double* VKEY, int* KEY2, const int*, const int* LO, const int* HI)
{
    sort_real_pair(VKEY, KEY2, *LO, *HI);
}

void qsort_i(int* KEY, const int*, const int* LO, const int* HI)
{
    hoare_sort(
        *LO, *HI, [&](int i) { return KEY[i - 1]; }, int_lt,
        [&](int i, int j) { swap1(KEY, i, j); });
}

void iquicksort2(int* KEY, float* VAL, const int*, const int* LO, const int* HI)
{
    hoare_sort(
        *LO, *HI, [&](int i) { return KEY[i - 1]; }, int_lt,
        [&](int i, int j) {
            swap1(KEY, i, j);
            swap1(VAL, i, j);
        });
}

void qsort2_sns(float* VAL, int* KEY, int* IVAL, const int* LO, const int* HI, const int*)
{
    qsort2(VAL, KEY, IVAL, *LO, *HI);
}

} // extern "C"

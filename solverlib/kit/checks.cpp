// Relative residual of a given solution in the ns22 form, the tridiagonal
// splitter, a straight-line fill and the largest-array probe.
#include <sys/sysinfo.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit_checks.hpp"
#include "kit_cplx_sum.hpp"
#include "kit_forms.hpp"
#include "kit_residuals.hpp"
#include "kit_work.hpp"
#include "ns22_kernels.hpp"

using namespace selka::kit;

namespace {

// sqrt|sum B^2| in long double; the complex member from its inner product.
template <class T>
long double norm_b(const T* B, int nd)
{
    long double s = 0.0L;
    // A count of zero or less skips the loop and gives a norm of 0, which the callers pass on to
    // floored.
    for (int i = 0; i < nd; ++i)
        s += static_cast<long double>(B[i]) * B[i];
    return std::sqrt(std::fabs(s));
}

long double norm_b(const cplx* B, int nd)
{
    // Taking the magnitude before the root keeps the result real whatever sign the inner product
    // has.
    return std::sqrt(std::fabs(static_cast<long double>(sum_of_squares(B, nd))));
}

// The normaliser with its floor; a NaN norm stays as it is.
template <class N>
N floored(long double nb, long double floor)
{
    // B = (3, 4) has norm 5 and keeps it, while a B of zeros has norm 0, falls below the floor and
    // becomes 1, so the kernels receive a nonzero divisor. NaN is passed through so that bad input
    // still shows.
    return (!std::isnan(nb) && nb < floor) ? N(1) : N(static_cast<double>(nb));
}

// Copies B (and for the single member X) into vectors of precision V and
// runs kernel(r, x) on them.
template <class V, class T, class K>
void with_copies(const T* B, const T* X, int nd, const char* tag, bool copy_x, K kernel)
{
    // A negative count must become zero before the cast, or it would wrap to a huge unsigned size.
    const std::size_t n = static_cast<std::size_t>(nd > 0 ? nd : 0);
    auto r = work<V>(n, tag);
    // Without copy_x a null x is expected and is no failure, so the test below looks at x only
    // when a copy was asked for.
    auto x = copy_x ? work<V>(n, tag) : nullptr;
    // If a buffer is missing the kernel does not run, and the caller's RNORM keeps its old
    // content.
    if (!r || (copy_x && !x))
        return;
    // B is copied in either case because the kernel gets r as writable storage while B is const.
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = static_cast<V>(B[i]);
        if (copy_x)
            x[i] = static_cast<V>(X[i]);
    }
    // The cast reads the caller's X in place, which is valid only when V and T are the same type.
    // A call that changes precision must pass copy_x true, or the bits of one type would be read
    // as another.
    kernel(r.get(), copy_x ? x.get() : reinterpret_cast<const V*>(X));
}

} // namespace

namespace selka::kit {

// Climbs in coarse steps until a trial fails, takes back that step and goes on with one a tenth as
// large. If 28,100,000 words are the limit, it reaches 25,000,000, then 27,500,000, then
// 28,000,000, and returns that. The result is a multiple of 250,000 and may be 0.
int probe_words(std::int64_t cap_words, const std::function<bool(std::int64_t)>& try_words)
{
    std::int64_t size = 0;
    for (std::int64_t step : {25000000LL, 2500000LL, 250000LL}) {
        for (;;) {
            size += step;
            // The cap is tested first, so try_words is not called with a size above it.
            if (size > cap_words || !try_words(size)) {
                size -= step;
                break;
            }
        }
    }
    // The cast keeps the value as long as cap_words is at most INT_MAX, which mmry_chk guarantees.
    return static_cast<int>(size);
}

} // namespace selka::kit

extern "C" {

// The single member is checked in double: B and X are widened into copies, whereas the norm is
// rounded back to float. Its floor of 1e-5 is far higher than the 1e-12 of the other two.
void xchk_sns22(float* RNORM, const float* X, const float* AD, const float* ALU, const float* B,
                const int* LNT, const int* LND, const int* ND, const int* NS)
{
    const float bn = floored<float>(norm_b(B, *ND), static_cast<float>(1e-5));
    with_copies<double>(B, X, *ND, "xchk_sns22", true, [&](double* r, const double* x) {
        mkres_dsns22(r, RNORM, x, AD, ALU, &bn, ND, ND, NS, NS, LND, LNT);
    });
}

// X already has the kernel's precision, so only B is copied.
void xchk_dns22(double* RNORM, const double* X, const double* AD, const double* ALU,
                const double* B, const int* LNT, const int* LND, const int* ND, const int* NS)
{
    const double bn = floored<double>(norm_b(B, *ND), 1e-12L);
    with_copies<double>(B, X, *ND, "xchk_dns22", false, [&](double* r, const double* x) {
        mkres_dns22(r, RNORM, x, AD, ALU, &bn, ND, ND, NS, NS, LND, LNT);
    });
}

void xchk_cns22(cplx* RNORM, const cplx* X, const cplx* AD, const cplx* ALU, const cplx* B,
                const int* LNT, const int* LND, const int* ND, const int* NS)
{
    // The kernel takes the norm as a complex number, so the real norm gets a zero imaginary part.
    const cplx bn(floored<double>(norm_b(B, *ND), 1e-12L), 0.0);
    with_copies<cplx>(B, X, *ND, "xchk_cns22", false, [&](cplx* r, const cplx* x) {
        mkres_cns22(r, RNORM, x, AD, ALU, &bn, ND, ND, NS, NS, LND, LNT);
    });
}

// Splits a matrix stored row after row into three bands, TRI, and a remainder, REMVAL with REMCOL.
// NREM holds the remainder count of each row, so the remainder can be walked in row order without
// stored row numbers.
void decompa_sns(int* NREM, int* REMCOL, float* TRI, float* REMVAL, const float* A,
                 const int* LND, const int* ROWS, const int* LNT, const int*, const int* MD,
                 const int* ND, const int*, const int*, int* NREMTOT)
{
    // Band positions with no entry in A must read as zero, because the loop below writes only the
    // entries it meets.
    for (std::size_t k = 0; k < 3 * static_cast<std::size_t>(*MD > 0 ? *MD : 0); ++k)
        TRI[k] = 0.0f;
    *NREMTOT = 0;
    for (int i = 0; i < *ND; ++i)
        NREM[i] = 0;
    std::printf(" decompa start\n");
    // e runs on across the rows, so LND must give the exact entry count of each row; one wrong
    // count shifts all later rows.
    int e = 0;
    for (int row = 0; row < *ND; ++row)
        for (int n = 0; n < LND[row]; ++n, ++e) {
            // For r = 5, column 4 goes to t[0], 5 to t[1] and 6 to t[2], while column 9 joins the
            // remainder. A repeated band entry overwrites the earlier one; repeated remainder
            // entries are kept separately.
            const int r = ROWS[e], j = LNT[e];
            float* t = TRI + 3 * static_cast<std::size_t>(row);
            if (j == r - 1)
                t[0] = A[e];
            else if (j == r + 1)
                t[2] = A[e];
            else if (j == r)
                t[1] = A[e];
            else {
                ++NREM[row];
                // *NREMTOT is both the next free position and the running total, so it may rise
                // only after both arrays are written.
                REMVAL[*NREMTOT] = A[e];
                REMCOL[*NREMTOT] = j;
                ++*NREMTOT;
            }
        }
    std::printf(" ns2=%12d\n decompa end\n", *NREMTOT);
    std::fflush(stdout);
}

// Fills the elements strictly between the 1-based positions I0 and I1 with a straight line; the
// two end values are inputs and stay as they are.
void interp11_sns(float* V, const int* I0, const int* I1)
{
    // Adjacent, equal or reversed ends leave nothing between them, and the return also keeps the
    // division below away from zero.
    const int i0 = *I0, i1 = *I1, n = i1 - i0 - 1;
    if (n <= 0)
        return;
    // With ends 1 and 5 holding 0 and 8, n is 3 and w is 0.25, so the points between become 2, 4
    // and 6.
    const float w = 1.0f / static_cast<float>(i1 - i0);
    for (int k = 1; k <= n; ++k)
        V[i0 + k - 1] = w * (static_cast<float>(k) * V[i1 - 1] +
                             static_cast<float>(n + 1 - k) * V[i0 - 1]);
}

#ifndef SELKA_KIT_ZCGSOLV
void mmry_chk(int* SIZE)
{
    // Under overcommit a trial far past real memory still succeeds, so the
    // probe stops at the physical memory and at the largest int count.
    std::int64_t cap = INT_MAX;
    struct sysinfo si {};
    // If the query fails, the cap stays at INT_MAX.
    if (sysinfo(&si) == 0) {
        // totalram counts units of mem_unit bytes; dividing by 4 turns the bytes into four-byte
        // words.
        const std::int64_t words = static_cast<std::int64_t>(si.totalram) * si.mem_unit / 4;
        if (words < cap)
            cap = words;
    }
    *SIZE = probe_words(cap, [](std::int64_t words) {
        // Each trial block is released before the next one, so the trials do not add up.
        void* p = std::malloc(static_cast<std::size_t>(words) * 4);
        std::free(p);
        return p != nullptr;
    });
}

#endif

} // extern "C"

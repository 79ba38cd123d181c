// Gauss-Seidel, SOR, SSOR and Jacobi sweeps of the row forms and SOR of the
// bordered grid at the fixed factor 1.9. Row sums run in double or wider
// and are rounded when X(i) is stored.
#include <algorithm>

#include "kit_forms.hpp"
#include "kit_relax.hpp"
#include "kit_variant.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

#include "kit_sweep.hpp"

namespace {

template <class T>
void clear(T* X, int nd)
{
    for (int i = 0; i < nd; ++i)
        X[i] = T{};
}

// Total number of stored entries, which is also the 0-based position just past the last row. Only
// ssorin_dns22 calls it, so a build without that routine leaves it unused.
[[maybe_unused]] int entries(const int* LND, int nd)
{
    int s = 0;
    for (int i = 0; i < nd; ++i)
        s += LND[i];
    return s;
}

} // namespace

extern "C" {

// Gauss-Seidel is the SOR sweep with factor 1. The null second argument stands for a diagonal kept
// within A, as against the separate AD of the ns22 routines.
void gsin_sns(float* X, const float* A, const float* DINV, const float* B, const int*,
              const int* ND, const int*, const int*, const int* LND, const int* LNT,
              const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<float>(X, nullptr, A, DINV, B, 1.0f, *ND, LND, LNT);
}

void gsin_dns(double* X, const double* A, const double* DINV, const double* B, const int*,
              const int* ND, const int*, const int*, const int* LND, const int* LNT,
              const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<double>(X, nullptr, A, DINV, B, 1.0, *ND, LND, LNT);
}

void sorin_sns(float* X, const float* A, const float* DINV, const float* B, const float* OMG,
               const int*, const int* ND, const int*, const int*, const int* LND, const int* LNT,
               const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<float>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT);
}

void sorin_dns(double* X, const double* A, const double* DINV, const double* B,
               const double* OMG, const int*, const int* ND, const int*, const int*,
               const int* LND, const int* LNT, const int* NITR)
{
    // The build setting decides whether X is a starting guess or is discarded. Clearing happens
    // once before the loop, so later sweeps still build on earlier ones.
    if (sorin_dns_clears_x)
        clear(X, *ND);
    for (int it = 0; it < *NITR; ++it)
        forward<double>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT);
}

// The complex solver's build carries none of these five.
#ifndef SELKA_KIT_ZCGSOLV
void sorin2_dns(double* X, const double* A, const double* DINV, const double* B,
                const double* OMG, const int*, const int* ND, const int*, const int*,
                const int* LND, const int* LNT, const int* NITR)
{
    // X is kept as the starting guess whatever sorin_dns_clears_x says.
    for (int it = 0; it < *NITR; ++it)
        forward<double>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT);
}

// Each iteration pairs a forward sweep with a backward one, starting from the caller's X.
void ssorin2_dns(double* X, const double* A, const double* DINV, const double* B,
                 const double* OMG, const int*, const int* ND, const int*, const int* NS,
                 const int* LND, const int* LNT, const int* NITR)
{
    for (int it = 0; it < *NITR; ++it) {
        forward<double>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT);
        // The backward sweep gets NS in the place where ssorin_dns22 passes the sum of LND, so NS
        // has to be the number of stored entries and not a larger array size.
        backward<double>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT, *NS);
    }
}

void ssorin_dns(double* X, const double* A, const double* DINV, const double* B,
                const double* OMG, const int* MD, const int* ND, const int* MS, const int* NS,
                const int* LND, const int* LNT, const int* NITR)
{
    // The caller's X is discarded; use ssorin2_dns to continue from an existing solution.
    clear(X, *ND);
    ssorin2_dns(X, A, DINV, B, OMG, MD, ND, MS, NS, LND, LNT, NITR);
}

// SOR with a rescaling after each sweep: X is multiplied by one factor so that the components of A
// X add up to the sum of B. If B sums to 6 and A X to 4, the factor is 1.5.
void ksorin_sns(float* X, const float* A, const float* DINV, const float* B, const float* OMG,
                const int* MD, const int* ND, const int*, const int*, const int* LND,
                const int* LNT, const int* NITR)
{
    const int nd = *ND;
    auto w = work<float>(static_cast<std::size_t>(std::max(*MD, nd)), "ksorin_sns");
    if (!w)
        return;
    // B does not change, so its sum is formed once, outside the sweeps.
    double sb = 0.0;
    for (int i = 0; i < nd; ++i)
        sb += B[i];
    for (int it = 0; it < *NITR; ++it) {
        forward<float>(X, nullptr, A, DINV, B, *OMG, nd, LND, LNT);
        double s = 0.0;
        int first = 0;
        for (int i = 0; i < nd; ++i) {
            // The product is taken after the whole sweep, from finished values of X; scaling X
            // while rows are still being summed would mix scaled and unscaled values.
            w[i] = row_sum(A, LNT, first, LND[i], X);
            first += LND[i];
            s += w[i];
        }
        const float q = static_cast<float>(sb / s);
        for (int i = 0; i < nd; ++i)
            X[i] = q * X[i];
    }
}

// Jacobi sweeps from a zero start. The factor argument has no name and is not applied, so the
// steps are undamped.
void jcbin_dns(double* X, const double* A, const double* DINV, const double* B, const double*,
               const int*, const int* ND, const int*, const int*, const int* LND,
               const int* LNT, const int* NITR)
{
    const int nd = *ND;
    auto w = work<double>(static_cast<std::size_t>(nd > 0 ? nd : 0), "jcbin_dns");
    if (!w)
        return;
    clear(X, nd);
    for (int it = 0; it < *NITR; ++it) {
        // Rows read the copy and write X, so each one sees only values of the previous sweep;
        // reading X here would turn this into Gauss-Seidel.
        std::copy(X, X + nd, w.get());
        int first = 0;
        for (int i = 0; i < nd; ++i) {
            long double s = B[i];
            // The diagonal entry is subtracted too, so s is the full residual and is added as a
            // correction. With A = 4, DINV = 0.25, B = 8, the first sweep gives 2 and the second
            // leaves it there.
            for (int e = first; e < first + LND[i]; ++e)
                s -= static_cast<long double>(A[e]) * w[LNT[e] - 1];
            X[i] = static_cast<double>(X[i] + DINV[i] * s);
            first += LND[i];
        }
    }
}

#endif

// The diagonal comes in through AD and the other entries through ALU. X serves as the starting
// guess.
void sorin_sns22(float* X, const float* AD, const float* ALU, const float* DINV, const float* B,
                 const float* OMG, const int*, const int* ND, const int*, const int*,
                 const int* LND, const int* LNT, const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<float>(X, AD, ALU, DINV, B, *OMG, *ND, LND, LNT);
}

void sorin_dns22(double* X, const double* AD, const double* ALU, const double* DINV,
                 const double* B, const double* OMG, const int*, const int* ND, const int*,
                 const int*, const int* LND, const int* LNT, const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<double>(X, AD, ALU, DINV, B, *OMG, *ND, LND, LNT);
}

#ifndef SELKA_KIT_ZCGSOLV
void ssorin_dns22(double* X, const double* AD, const double* ALU, const double* DINV,
                  const double* B, const double* OMG, const int*, const int* ND, const int*,
                  const int*, const int* LND, const int* LNT, const int* NITR)
{
    clear(X, *ND);
    // The backward sweep needs the end of the entries to start from, and this routine has no named
    // size argument for it, so the row lengths are summed.
    const int end = entries(LND, *ND);
    for (int it = 0; it < *NITR; ++it) {
        forward<double>(X, AD, ALU, DINV, B, *OMG, *ND, LND, LNT);
        backward<double>(X, AD, ALU, DINV, B, *OMG, *ND, LND, LNT, end);
    }
}

#endif

// A single sweep that also hands RES to the sweep routine; there is no iteration count, so the
// caller repeats it as needed.
void sorcor_sns(float* RES, float* X, const float* A, const float* DINV, const float* B,
                const float* OMG, const int*, const int* ND, const int*, const int*,
                const int* LND, const int* LNT)
{
    forward<float>(X, nullptr, A, DINV, B, *OMG, *ND, LND, LNT, RES);
}

void sorcornl_sns(float* RES, float* X, const float* A, const float* B, const float* OMG,
                  const int*, const int* ND, const int*, const int*, const int* LND,
                  const int* LNT)
{
    // A null pointer takes the place of DINV, so the caller need not supply an inverse diagonal.
    forward<float>(X, nullptr, A, nullptr, B, *OMG, *ND, LND, LNT, RES, false);
}

} // extern "C"

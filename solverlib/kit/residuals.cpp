// Residual kernels. A NaN sum comes back as the NaN in every member; a
// failed work allocation leaves R and RNORM as passed.
#include <cmath>

#include "kit_cplx_sum.hpp"
#include "kit_forms.hpp"
#include "kit_products.hpp"
#include "kit_residuals.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// r = b - w over n rows and the sum of squares in S.
template <class V, class S>
S subtract(V* R, const V* B, const V* W, int n)
{
    // R and B may be the same array, as in ns_residual: each element is read before it is
    // overwritten.
    S s{};
    for (int i = 0; i < n; ++i) {
        R[i] = B[i] - W[i];
        s += static_cast<S>(R[i]) * static_cast<S>(R[i]);
    }
    return s;
}

// A NaN sum returns before the division, so bnorm has no part in it. Otherwise the root is taken
// in S, narrowed to N and then divided: s = 9 with bnorm = 6 gives 0.5.
template <class N, class S>
N norm_of(S s, N bnorm)
{
    if (std::isnan(s))
        return static_cast<N>(s);
    return static_cast<N>(std::sqrt(std::fabs(s))) / bnorm;
}

// R (holding b) minus A X of the ns form (AD null) or the ns22 form.
template <class V, class M, class S, class N>
void ns_residual(V* R, N* RNORM, const V* X, const M* AD, const M* A, N bnorm, int nd,
                 const int* LND, const int* LNT, const char* tag)
{
    auto w = work<V>(static_cast<std::size_t>(nd > 0 ? nd : 0), tag);
    if (!w)
        return;
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        // Without AD the row sum alone stands for A X, so the diagonal must then be among the
        // entries of A. With AD the diagonal term is added separately.
        V d = AD != nullptr ? static_cast<V>(AD[i]) * X[i] : V{};
        // The whole product is built in w before R, which still holds b, is changed.
        w[i] = d + row_sum(A, LNT, first, LND[i], X);
        first += LND[i];
    }
    *RNORM = norm_of(subtract<V, S>(R, R, w.get(), nd), bnorm);
}

} // namespace

extern "C" {

void mkres_sst1(float* R, float* RNORM, const float* X, const float* AC, const float* AW,
                const float* AE, const float* AS, const float* AN, const float* AB,
                const float* AT, const float* BNORM, const float* B, const int* MDI,
                const int* MDJ, const int* MDK, const int* NI, const int* NJ, const int* NK)
{
    // Sized by the declared dimensions, not by NI, NJ and NK, because gidx steps through the array
    // with MDI and MDJ.
    const std::size_t cells = static_cast<std::size_t>(*MDI) * static_cast<std::size_t>(*MDJ) *
                              static_cast<std::size_t>(*MDK);
    auto w = work<float>(cells, "mkres_sst1");
    if (!w)
        return;
    // Puts A X in w; the loops then visit only cells 1..NI, 1..NJ, 1..NK, so elements of R outside
    // that range stay as passed.
    adot4_sst12(w.get(), X, AC, AW, AE, AS, AN, AB, AT, MDI, MDJ, MDK, NI, NJ, NK);
    float s = 0.0f;
    for (int k = 1; k <= *NK; ++k)
        for (int j = 1; j <= *NJ; ++j)
            for (int i = 1; i <= *NI; ++i) {
                const std::size_t p = gidx(i, j, k, *MDI, *MDJ);
                R[p] = B[p] - w[p];
                s += R[p] * R[p];
            }
    *RNORM = std::sqrt(std::fabs(s)) / *BNORM;
}

// Applies the seven-point stencil directly, so it needs no work array and cannot fail on memory.
void mkres_sst2(float* R, float* RNORM, const float* X, const float* AC, const float* AW,
                const float* AE, const float* AS, const float* AN, const float* AB,
                const float* AT, const float* BNORM, const float* B, const int* MDI,
                const int* MDJ, const int*, const int* NI, const int* NJ, const int* NK)
{
    const int mdi = *MDI, mdj = *MDJ;
    // X is stepped with two more cells per direction than B and the coefficients, so one cell
    // needs two indices: p for them and q for X. With mdi = 4 and mdj = 3, the j neighbours in X
    // are 6 elements away and the k neighbours 6*5 = 30.
    const std::size_t sj = static_cast<std::size_t>(mdi) + 2;
    const std::size_t sk = sj * (static_cast<std::size_t>(mdj) + 2);
    auto residual = [&](int i, int j, int k) {
        const std::size_t p = gidx(i, j, k, mdi, mdj);
        const std::size_t q = bidx(i, j, k, mdi, mdj);
        return B[p] - (AC[p] * X[q] + AW[p] * X[q - 1] + AE[p] * X[q + 1] + AS[p] * X[q - sj] +
                       AN[p] * X[q + sj] + AB[p] * X[q - sk] + AT[p] * X[q + sk]);
    };
    // The first pass only sums squares; the second evaluates the stencil again to store R. A cell
    // reads B only at its own index, so R may be B, but R must not overlap X, whose neighbours are
    // still needed.
    float s = 0.0f;
    for (int k = 1; k <= *NK; ++k)
        for (int j = 1; j <= *NJ; ++j)
            for (int i = 1; i <= *NI; ++i) {
                const float r = residual(i, j, k);
                s += r * r;
            }
    for (int k = 1; k <= *NK; ++k)
        for (int j = 1; j <= *NJ; ++j)
            for (int i = 1; i <= *NI; ++i)
                R[gidx(i, j, k, mdi, mdj)] = residual(i, j, k);
    *RNORM = std::sqrt(std::fabs(s)) / *BNORM;
}

// R is input and output: it must hold b on entry.
void mkres_sns(float* R, float* RNORM, const float* X, const float* A, const float* BNORM,
               const int*, const int* ND, const int*, const int*, const int* LND, const int* LNT)
{
    ns_residual<float, float, float>(R, RNORM, X, static_cast<const float*>(nullptr), A, *BNORM,
                                     *ND, LND, LNT, "mkres_sns");
}

void mkres_dns(double* R, double* RNORM, const double* X, const double* A, const double* BNORM,
               const int*, const int* ND, const int*, const int*, const int* LND,
               const int* LNT)
{
    ns_residual<double, double, double>(R, RNORM, X, static_cast<const double*>(nullptr), A,
                                        *BNORM, *ND, LND, LNT, "mkres_dns");
}

void mkres2_sns(float* R, float* RNORM, const float* X, const float* A, const float* B,
                const float* BNORM, const int* MD, const int* ND, const int*, const int*,
                const int* LND, const int* LNT)
{
    // The array takes the larger of MD and ND, though only the first ND elements are used.
    const int md = *MD > *ND ? *MD : *ND;
    auto w = work<float>(static_cast<std::size_t>(md > 0 ? md : 0), "mkres2_sns");
    if (!w)
        return;
    int first = 0;
    for (int i = 0; i < *ND; ++i) {
        w[i] = row_sum(A, LNT, first, LND[i], X);
        first += LND[i];
    }
    // No NaN test here: a NaN sum comes through the square root.
    const float s = subtract<float, float>(R, B, w.get(), *ND);
    *RNORM = std::sqrt(std::fabs(s)) / *BNORM;
}

void mkres_sns22(float* R, float* RNORM, const float* X, const float* AD, const float* ALU,
                 const float* BNORM, const int*, const int* ND, const int*, const int*,
                 const int* LND, const int* LNT)
{
    ns_residual<float, float, float>(R, RNORM, X, AD, ALU, *BNORM, *ND, LND, LNT,
                                     "mkres_sns22");
}

// The matrix and the norms are single, while X, R and the sum of squares are double; the root is
// narrowed to float just before the division by BNORM.
void mkres_dsns22(double* R, float* RNORM, const double* X, const float* AD, const float* ALU,
                  const float* BNORM, const int*, const int* ND, const int*, const int*,
                  const int* LND, const int* LNT)
{
    ns_residual<double, float, double>(R, RNORM, X, AD, ALU, *BNORM, *ND, LND, LNT,
                                       "mkres_dsns22");
}

void mkres_cns22(cplx* R, cplx* RNORM, const cplx* X, const cplx* AD, const cplx* ALU,
                 const cplx* BNORM, const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* LND, const int* LNT)
{
    const int nd = *ND;
    auto w = work<cplx>(static_cast<std::size_t>(nd > 0 ? nd : 0), "mkres_cns22");
    if (!w)
        return;
    adot4_cns22(w.get(), X, AD, ALU, MD, ND, MS, NS, LND, LNT);
    // R holds b on entry and is reduced in place.
    for (int i = 0; i < nd; ++i)
        R[i] -= w[i];
    // The sum is real, so a NaN returns in the real part with a zero imaginary part and skips the
    // division. Otherwise the division is complex, and a BNORM with an imaginary part gives RNORM
    // one too.
    const double s = sum_of_squares(R, nd);
    *RNORM = std::isnan(s) ? cplx(s, 0.0) : cplx(std::sqrt(std::fabs(s)), 0.0) / *BNORM;
}

} // extern "C"

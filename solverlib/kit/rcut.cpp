// Residual cutting: the newest sampled residual W_c against the ring gives
// an arrow system whose solution combines the stored corrections.
#include <cmath>

#include "kit_arrow.hpp"
#include "kit_forms.hpp"
#include "kit_products.hpp"
#include "kit_rcut.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// Slot of the m-th newest entry, 1-based.
inline int slot(int m, int c, int t) { return ((c + t - m) % t) + 1; }

// The strides si, sj, sk and counts m1, m2, m3 of the sampled subgrid; its points are packed in
// the ring slots of W.
struct Sampled {
    int si, sj, sk, m1, m2, m3;
    std::size_t size() const
    {
        // A negative count is taken as zero, which keeps it from wrapping to a huge unsigned size.
        return static_cast<std::size_t>(m1 > 0 ? m1 : 0) * (m2 > 0 ? m2 : 0) * (m3 > 0 ? m3 : 0);
    }
    // The grid point of sampled point (i, j, k) in an mdi x mdj array.
    std::size_t fine(int i, int j, int k, int mdi, int mdj) const
    {
        return gidx(1 + (i - 1) * si, 1 + (j - 1) * sj, 1 + (k - 1) * sk, mdi, mdj);
    }
};

// Multiplies and sums in double, so that long single-precision vectors lose little before the
// result is rounded.
double dot(const float* u, const float* v, std::size_t n)
{
    double s = 0.0;
    for (std::size_t q = 0; q < n; ++q)
        s += static_cast<double>(u[q]) * v[q];
    return s;
}

} // namespace

extern "C" {

// The solution replaces the right-hand side in column S; rccoef2_sst passes G + 1 and reads its
// coefficients from there.
void slvflch_s(float* A, const int* LDA, const int* N, const int* S)
{
    arrow_solve(A, static_cast<std::size_t>(*LDA), *N, *S);
}

// Updates the arrow matrix H for the newest slot C and solves for the coefficients of the G newest
// corrections. H persists between calls, because its older diagonal entries are reused and not
// computed again.
void rccoef2_sst(float* COEF, float* H, const float* RES, const float* W, const int* MDI,
                 const int* MDJ, const int*, const int*, const int*, const int*, const int* T,
                 const int* G, const int* C, const int* SI, const int* SJ, const int* SK,
                 const int* M1, const int* M2, const int* M3)
{
    const int t = *T, g = *G, c = *C;
    const Sampled s{*SI, *SJ, *SK, *M1, *M2, *M3};
    const std::size_t n = s.size();
    const std::size_t ld = static_cast<std::size_t>(t);
    auto h = [&](int i, int j) -> float& { return H[(i - 1) + ld * (j - 1)]; };
    auto ring = [&](int sl) { return W + n * static_cast<std::size_t>(sl - 1); };
    // Allocated before H is touched, so a failed allocation leaves H and COEF unchanged.
    auto copy = work<float>(ld * (ld + 1), "rccoef2_sst");
    if (!copy)
        return;
    for (int i = 2; i <= g; ++i)
        h(i, 1) = h(1, i) = 0.0f;
    const float* wc = ring(c);
    const float* wprev = ring(slot(2, c, t));
    // nxtval2_sst rewrites slot C of W after the coefficients are found, so the square stored for
    // that slot is out of date and is formed anew before it moves down the diagonal.
    h(1, 1) = static_cast<float>(dot(wprev, wprev, n));
    // Runs downwards so that each entry is read before it is overwritten. For G = 3, h(2,2) goes
    // to h(3,3), then h(1,1) to h(2,2).
    for (int j = g - 1; j >= 1; --j)
        h(j + 1, j + 1) = h(j, j);
    for (int m = 1; m <= g; ++m)
        h(1, m) = h(m, 1) = static_cast<float>(dot(wc, ring(slot(m, c, t)), n));
    // RES lies on the full grid and wc on the packed samples, so the two need different indices.
    double rhs = 0.0;
    for (int k = 1; k <= s.m3; ++k)
        for (int j = 1; j <= s.m2; ++j)
            for (int i = 1; i <= s.m1; ++i)
                rhs += static_cast<double>(RES[s.fine(i, j, k, *MDI, *MDJ)]) *
                       wc[gidx(i, j, k, s.m1, s.m2)];
    h(1, g + 1) = static_cast<float>(rhs);
    float d = 0.0f;
    for (int i = 1; i <= g; ++i)
        if (std::fabs(h(i, i)) > d)
            d = std::fabs(h(i, i));
    // Matrix and right-hand side are scaled alike, which leaves the solution unchanged. Only the
    // copy is scaled, since H must keep its raw values for the next shift.
    const float scale = 1.0f / d;
    for (std::size_t q = 0; q < ld * (ld + 1); ++q)
        copy[q] = H[q] * scale;
    int col = g + 1;
    slvflch_s(copy.get(), T, G, &col);
    for (int i = 1; i <= t; ++i)
        COEF[i - 1] = copy[(i - 1) + ld * g];
}

// Combines the stored corrections into slot C of P, then updates X, the residual, the sampled ring
// and the relative norm. P and W share slot numbers, so C, T and G must be those given to
// rccoef2_sst.
void nxtval2_sst(float* X, float* P, float* W, const float* AC, const float* AW, const float* AE,
                 const float* AS, const float* AN, const float* AB, const float* AT,
                 const float* COEF, float* RES, const float*, const float* BNORM, float* RNORM,
                 const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                 const int* NK, const int* T, const int* G, const int* C, const int* SI,
                 const int* SJ, const int* SK, const int* M1, const int* M2, const int* M3)
{
    const int t = *T, g = *G, c = *C, mdi = *MDI, mdj = *MDJ;
    const Sampled s{*SI, *SJ, *SK, *M1, *M2, *M3};
    const std::size_t cells = static_cast<std::size_t>(mdi) * mdj * static_cast<std::size_t>(*MDK);
    auto w = work<float>(cells, "nxtval2_sst");
    if (!w)
        return;
    float* pc = P + cells * static_cast<std::size_t>(c - 1);
    auto box = [&](auto f) {
        for (int k = 1; k <= *NK; ++k)
            for (int j = 1; j <= *NJ; ++j)
                for (int i = 1; i <= *NI; ++i)
                    f(gidx(i, j, k, mdi, mdj));
    };
    // Slot C is scaled in place first; adding older slots before this would multiply them by
    // COEF(1) too.
    box([&](std::size_t p) { pc[p] = COEF[0] * pc[p]; });
    for (int m = 2; m <= g; ++m) {
        const float* pm = P + cells * static_cast<std::size_t>(slot(m, c, t) - 1);
        box([&](std::size_t p) { pc[p] = pc[p] + COEF[m - 1] * pm[p]; });
    }
    box([&](std::size_t p) { X[p] = X[p] + pc[p]; });
    // The product needs the finished combination in pc, the same one added to X, so that RES keeps
    // matching X.
    adot4_sst12(w.get(), pc, AC, AW, AE, AS, AN, AB, AT, MDI, MDJ, MDK, NI, NJ, NK);
    double ss = 0.0;
    box([&](std::size_t p) {
        RES[p] = RES[p] - w[p];
        ss += static_cast<double>(RES[p]) * RES[p];
    });
    float* wc = W + s.size() * static_cast<std::size_t>(c - 1);
    // Slot C now receives the samples of the updated residual, replacing the vector that
    // rccoef2_sst used.
    for (int k = 1; k <= s.m3; ++k)
        for (int j = 1; j <= s.m2; ++j)
            for (int i = 1; i <= s.m1; ++i)
                wc[gidx(i, j, k, s.m1, s.m2)] = RES[s.fine(i, j, k, mdi, mdj)];
    *RNORM = static_cast<float>(std::sqrt(std::fabs(ss))) / *BNORM;
}

} // extern "C"

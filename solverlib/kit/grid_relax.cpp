// SOR of the bordered grid at the fixed factor 1.9, one sweep per call.
#include <algorithm>

#include "kit_forms.hpp"
#include "kit_relax.hpp"
#include "kit_variant.hpp"

using namespace selka::kit;

namespace {

// A factor of 1 would replace a value by its newly solved one; 1.9 moves it 1.9 times as far.
constexpr float kOmega = 1.9f;

// X carries one extra layer on each side, so its strides differ from those of the coefficients.
// For mdi = 4 and mdj = 3, sj is 6 and sk is 30.
struct Bordered {
    float* x;
    std::size_t sj, sk;
    int mdi, mdj;
    // The neighbour sum at (i, j, k) with the coefficients of form-1 point p.
    float nb(const float* const* c, int i, int j, int k, std::size_t p) const
    {
        // Two offsets are needed: p addresses the coefficients, q the bordered X. The border lets
        // the neighbours of edge points be read without a test.
        const std::size_t q = bidx(i, j, k, mdi, mdj);
        return c[1][p] * x[q - 1] + c[2][p] * x[q + 1] + c[3][p] * x[q - sj] +
               c[4][p] * x[q + sj] + c[5][p] * x[q - sk] + c[6][p] * x[q + sk];
    }
};

Bordered bordered(float* X, int mdi, int mdj)
{
    const std::size_t sj = static_cast<std::size_t>(mdi) + 2;
    return {X, sj, sj * (static_cast<std::size_t>(mdj) + 2), mdi, mdj};
}

} // namespace

extern "C" {

// Sweeps only the points named in LIST, line by line along i; points not listed keep their X. The
// diagonal comes in through its inverse DINV, so AC is not read in the update.
void sorin12_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
                 const float* AN, const float* AB, const float* AT, const float* DINV,
                 const float*, const float* B, const int* NCNT, const int* LIST, const int* MDI,
                 const int* MDJ, const int*, const int* ML, const int* MJ, const int* MK)
{
    const float* c[7] = {AC, AW, AE, AS, AN, AB, AT};
    const Bordered g = bordered(X, *MDI, *MDJ);
    const std::size_t ml = static_cast<std::size_t>(*ML);
    for (int k = 1; k <= *MK; ++k)
        for (int j = 1; j <= *MJ; ++j) {
            const std::size_t line = static_cast<std::size_t>(j - 1) +
                                     static_cast<std::size_t>(*MJ) * (k - 1);
            for (int m = 0; m < NCNT[line]; ++m) {
                const int i = LIST[line * ml + m];
                const std::size_t p = gidx(i, j, k, *MDI, *MDJ);
                // The reference writes straight into X, so later points of the same sweep already
                // use the new value. Changing the order of the loops or of LIST changes the
                // result.
                float& xv = X[bidx(i, j, k, *MDI, *MDJ)];
                // With DINV = 0.5, B = 4, a neighbour sum of 2 and x = 0.5, the solved value is 1
                // and x moves by 1.9 * 0.5 to 1.45.
                xv = xv + kOmega * (DINV[p] * (B[p] - g.nb(c, i, j, k, p)) - xv);
            }
        }
}

// Sweeps the full grid and has no diagonal in its update, so the equations must already be scaled
// to a unit diagonal, as scldatsym_sst leaves them.
void sorin2_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
                const float* AN, const float* AB, const float* AT, const float*, const float* B,
                const int* MDI, const int* MDJ, const int*, const int* NI, const int* NJ,
                const int* NK)
{
    const float* c[7] = {AC, AW, AE, AS, AN, AB, AT};
    const Bordered g = bordered(X, *MDI, *MDJ);
    // Tiles in ascending order keep the values of one plain sweep.
    const int t = sorin2_tile;
    // The lower neighbours of a point lie in its own tile or an earlier one and the upper ones in
    // its own or a later one. Each point therefore sees the same mix of new and old values as in
    // an untiled sweep. The min calls cut the last tile at the edge.
    for (int k0 = 1; k0 <= *NK; k0 += t)
        for (int j0 = 1; j0 <= *NJ; j0 += t)
            for (int i0 = 1; i0 <= *NI; i0 += t)
                for (int k = k0; k <= std::min(*NK, k0 + t - 1); ++k)
                    for (int j = j0; j <= std::min(*NJ, j0 + t - 1); ++j)
                        for (int i = i0; i <= std::min(*NI, i0 + t - 1); ++i) {
                            const std::size_t p = gidx(i, j, k, *MDI, *MDJ);
                            float& xv = X[bidx(i, j, k, *MDI, *MDJ)];
                            xv = xv + kOmega * (B[p] - xv - g.nb(c, i, j, k, p));
                        }
}

} // extern "C"

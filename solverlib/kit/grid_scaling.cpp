// Diagonal scalings of the grid form and the scan of its couplings.
#include <cmath>
#include <cstdio>

#include "kit_forms.hpp"
#include "kit_grid_scaling.hpp"

using selka::kit::gidx;

namespace {

// The nearest whole number, halves away from zero, at least 1: a box too
// small for the proposal gets one block in that direction.
int block_count(float v)
{
    // 2.5 gives 3 and 0.3 gives 1. A NaN fails the comparison and gives 1 as well.
    const float r = std::round(v);
    return r >= 1.0f ? static_cast<int>(r) : 1;
}

} // namespace

extern "C" {

// Divides each equation and each unknown by the root of its diagonal, which keeps a symmetric
// matrix symmetric. The scaled system has S * x as its solution, so a caller must divide by S to
// get x back.
void scldatsym_sst(float* S, float* AC, float* AW, float* AE, float* AS, float* AN, float* AB,
                   float* AT, float* B, const int* MDI, const int* MDJ, const int*,
                   const int* NI, const int* NJ, const int* NK)
{
    const int mdi = *MDI, mdj = *MDJ, ni = *NI, nj = *NJ, nk = *NK;
    auto at = [&](int i, int j, int k) { return gidx(i, j, k, mdi, mdj); };
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = at(i, j, k);
                // The diagonal has to be positive, since its root is a divisor here and in the
                // passes below. The root is kept in double for B and rounded only when stored in
                // S.
                const double d = std::sqrt(static_cast<double>(AC[p]));
                S[p] = static_cast<float>(d);
                B[p] = static_cast<float>(B[p] / d);
                AC[p] = 1.0f;
            }
    // The couplings need S at both of their ends, so this can start only after the first pass has
    // filled S. Each step scales both directions of one link, AW of a point and AE of its western
    // neighbour. Couplings that lead out of the box are left as they are.
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 2; i <= ni; ++i) {
                const std::size_t p = at(i, j, k), w = at(i - 1, j, k);
                // Diagonals 4 and 9 give S values 2 and 3, so a coupling of -6 becomes -1.
                const float f = 1.0f / (S[p] * S[w]);
                AW[p] = f * AW[p];
                AE[w] = f * AE[w];
            }
    // j stops one short of nj because each step also handles the point at j + 1.
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j < nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = at(i, j, k), n = at(i, j + 1, k);
                AN[p] = AN[p] / (S[p] * S[n]);
                AS[n] = AS[n] / (S[n] * S[p]);
            }
    // The same pairing along k, where the last plane has no partner above it.
    for (int k = 1; k < nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = at(i, j, k), t = at(i, j, k + 1);
                AB[t] = AB[t] / (S[t] * S[p]);
                AT[p] = AT[p] / (S[p] * S[t]);
            }
}

// Divides each equation by its diagonal. The solution does not change, but a symmetric matrix
// generally loses its symmetry. On return AC holds the inverse diagonal, not 1, so a second call
// would not find the original diagonal.
void scldatasym_sst(float* AC, float* AW, float* AE, float* AS, float* AN, float* AB,
                    float* AT, float* B, const int* MDI, const int* MDJ, const int*,
                    const int* NI, const int* NJ, const int* NK)
{
    const int mdi = *MDI, mdj = *MDJ, ni = *NI, nj = *NJ, nk = *NK;
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = gidx(i, j, k, mdi, mdj);
                // A diagonal of 4 with B = 8 and a coupling of -2 ends as 0.25, 2 and -0.5.
                const float f = 1.0f / AC[p];
                AC[p] = f;
                B[p] = f * B[p];
            }
    // AC is already inverted here, so multiplying by it divides by the old diagonal. Couplings out
    // of the box are scaled too, unlike in scldatsym_sst.
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = gidx(i, j, k, mdi, mdj);
                for (float* a : {AW, AE, AS, AN, AB, AT})
                    a[p] *= AC[p];
            }
}

// Lists, for each line along i, the points that have at least one nonzero coupling, then proposes
// a split of the box into blocks. CNT and LST have the layout sorin12_sst reads as NCNT and LIST
// when its ML is ni and its MJ is nj.
void scanmtx_sst(const float* AW, const float* AE, const float* AS, const float* AN,
                 const float* AB, const float* AT, int* CNT, int* LST, const int* MDI,
                 const int* MDJ, const int*, const int* NI, const int* NJ, const int* NK,
                 int* LGI, int* LGJ, int* LGK, int* NGI, int* NGJ, int* NGK)
{
    const int mdi = *MDI, mdj = *MDJ, ni = *NI, nj = *NJ, nk = *NK;
    for (int k = 1; k <= nk; ++k)
        for (int j = 1; j <= nj; ++j) {
            const std::size_t row = static_cast<std::size_t>(j - 1) +
                                    static_cast<std::size_t>(nj) * (k - 1);
            // Restarts for each line, since each has its own ni places in LST. Places beyond the
            // count are not written.
            int coupled = 0;
            for (int i = 1; i <= ni; ++i) {
                const std::size_t p = gidx(i, j, k, mdi, mdj);
                bool none = true;
                // The comparison is exact: a tiny coupling still counts, and so does a NaN.
                for (const float* a : {AW, AE, AS, AN, AB, AT})
                    none = none && a[p] == 0.0f;
                if (!none)
                    LST[static_cast<std::size_t>(ni) * row + coupled++] = i;
            }
            CNT[row] = coupled;
        }
    // The product is formed in long long because it can exceed an int: 2000 points each way make
    // 8,000,000,000.
    const long long p = static_cast<long long>(ni) * nj * nk;
    const long long q = p / 15;
    // A box of 24 points each way has 13,824 points; a fifteenth is 921, whose cube root rounds to
    // 10. 24 / 10 then rounds to 2 for LGI, and NGI becomes 24 / 2 = 12.
    float c = std::round(std::pow(static_cast<float>(q), 0.333333313f));
    // Fewer than 15 points propose no block at all; one is the least.
    if (c < 1.0f)
        c = 1.0f;
    // c is at least 1 here, so the inverse is finite. block_count in turn returns at least 1,
    // which keeps the integer divisions below defined.
    const float r = 1.0f / c;
    *LGI = block_count(static_cast<float>(ni) * r);
    *LGJ = block_count(static_cast<float>(nj) * r);
    *LGK = block_count(static_cast<float>(nk) * r);
    *NGI = ni / *LGI;
    *NGJ = nj / *LGJ;
    *NGK = nk / *LGK;
    std::printf(" lgi=%12d lgj=%12d lgk=%12d\n", *LGI, *LGJ, *LGK);
    std::printf(" ngi=%12d ngj=%12d ngk=%12d\n", *NGI, *NGJ, *NGK);
    std::fflush(stdout);
}

} // extern "C"

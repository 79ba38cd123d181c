// Entry lists into the ns row form: rows in order, columns increasing in a
// row, the count per row, the reciprocal diagonal, and the row or symmetric
// scaling of the relaxation routines.
#include <cmath>
#include <cstddef>

#include "kit_sort.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// MODE 2 scales the rows whose |DSC| is below 1e8 (a NaN is not); MODE 3
// scales symmetrically to a unit diagonal with the signs of the diagonal.
void scale_rows(int mode, int nd, const int* LND, float* DSC, float* A, const int* LNT, float* B,
                const char* tag)
{
    if (mode == 2) {
        std::size_t e = 0;
        for (int i = 0; i < nd; ++i) {
            const int n = LND[i];
            if (std::isless(std::fabs(DSC[i]), 1e8f)) {
                B[i] = B[i] * DSC[i];
                for (int q = 0; q < n; ++q)
                    A[e + q] = A[e + q] * DSC[i];
            }
            e += static_cast<std::size_t>(n);
        }
    } else if (mode == 3) {
        auto w = work<float>(static_cast<std::size_t>(nd), tag);
        if (!w)
            return;
        for (int i = 0; i < nd; ++i) {
            w[i] = std::isless(DSC[i], 0.0f) ? -1.0f : 1.0f;
            DSC[i] = std::sqrt(std::fabs(DSC[i]));
        }
        std::size_t e = 0;
        for (int i = 0; i < nd; ++i) {
            for (int q = 0; q < LND[i]; ++q, ++e)
                A[e] = ((A[e] * DSC[i]) * DSC[LNT[e] - 1]) * w[i];
            B[i] = B[i] * DSC[i] * w[i];
        }
    }
}

} // namespace

extern "C" {

void sortmtx_sns(int* LND, float* DSC, float* A, float* B, const int*, int* IROW, int* LNT,
                 const int* MODE, const int*, const int* ND, const int*, const int* NE)
{
    const int one = 1;
    qsort_sns(A, IROW, LNT, &one, NE, nullptr, nullptr);
    for (int i = 0; i < *ND; ++i)
        LND[i] = 0;
    // The row of an entry is its own row number, so a row without entries
    // leaves the following rows where they belong.
    for (int k = 0; k < *NE; ++k) {
        const int q = IROW[k];
        ++LND[q - 1];
        if (LNT[k] == q)
            DSC[q - 1] = 1.0f / A[k];
    }
    scale_rows(*MODE, *ND, LND, DSC, A, LNT, B, "sortmtx_sns");
}

void sortmtx2_sns(int* LND, float* DSC, float* A, float* B, const int*, int* IROW, int* LNT,
                  const int* MODE, const int*, const int* ND, const int*, const int* NE)
{
    const int nd = *ND, ne = *NE > 0 ? *NE : 0;
    auto start = work<std::size_t>(static_cast<std::size_t>(nd) + 1, "sortmtx2_sns");
    auto cols = work<int>(static_cast<std::size_t>(ne), "sortmtx2_sns");
    auto vals = work<float>(static_cast<std::size_t>(ne), "sortmtx2_sns");
    if (!start || !cols || !vals)
        return;
    for (int i = 0; i < nd; ++i)
        LND[i] = 0;
    for (int k = 0; k < ne; ++k)
        ++LND[IROW[k] - 1];
    start[0] = 0;
    for (int i = 0; i < nd; ++i) {
        start[i + 1] = start[i] + static_cast<std::size_t>(LND[i]);
        LND[i] = 0;
    }
    // Rows filled in input order, then sorted by column in place.
    for (int k = 0; k < ne; ++k) {
        const int i = IROW[k] - 1;
        const std::size_t at = start[i] + static_cast<std::size_t>(LND[i]++);
        cols[at] = LNT[k];
        vals[at] = A[k];
    }
    for (int i = 0; i < nd; ++i) {
        const std::size_t off = start[i];
        const int n = LND[i];
        for (int q = 0; q < n; ++q) {
            LNT[off + q] = cols[off + q];
            A[off + q] = vals[off + q];
        }
        const int one = 1;
        if (n >= 2)
            iquicksort2(LNT + off, A + off, &n, &one, &n);
        for (int q = 0; q < n; ++q)
            if (LNT[off + q] == i + 1)
                DSC[i] = 1.0f / A[off + q];
    }
    scale_rows(*MODE, nd, LND, DSC, A, LNT, B, "sortmtx2_sns");
}

} // extern "C"

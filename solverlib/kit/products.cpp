// Products of the sparse-row and grid forms. The single members sum in
// single, the ds member in double; no index is tested.
#include <vector>

#include "kit_forms.hpp"
#include "kit_products.hpp"

using namespace selka::kit;

namespace {

// The ns form: every stored entry, the diagonal among them.
template <class V>
void ns_product(V* Y, const V* X, const V* A, int md, int nd, const int* LND, const int* LNT)
{
    // Clears MD elements although only ND rows are summed, so rows past ND end up zero. Y must not
    // overlap X, because the clearing comes before X is read.
    for (int i = 0; i < md; ++i)
        Y[i] = V{};
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        Y[i] += row_sum(A, LNT, first, LND[i], X);
        // Rows have no pointer array: the start of row i is the sum of the lengths before it, so
        // rows must be walked in order from the first.
        first += LND[i];
    }
}

// Rows 1, 1 + NSTR, ... of the ns form (ns22 when AD is given) into Y(1), Y(2), ...
template <class V, class M>
void sampled_product(V* Y, const V* X, const M* AD, const M* A, int nd, int ny, int nstr,
                     const int* LND, const int* LNT)
{
    // NY only bounds the clearing. With ND = 10 and NSTR = 3 the rows 1, 4, 7, 10 are written to
    // Y(1) to Y(4), so Y needs room for four values whatever NY says.
    for (int m = 0; m < ny; ++m)
        Y[m] = V{};
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        // NSTR must be positive, as it divides here and in the index of Y.
        if (i % nstr == 0) {
            V s = row_sum(A, LNT, first, LND[i], X);
            Y[i / nstr] = AD != nullptr ? static_cast<V>(AD[i]) * X[i] + s : s;
        }
        // The lengths of skipped rows count as well; otherwise the next sampled row would start at
        // the wrong entry.
        first += LND[i];
    }
}

// Takes the diagonal from AD and the remaining terms from ALU. V is the type of the vectors and M
// that of the matrix, so a single-precision matrix can act on double vectors; AD is widened before
// the multiplication.
template <class V, class M>
void ns22_product(V* Y, const V* X, const M* AD, const M* ALU, int nd, const int* LND,
                  const int* LNT)
{
    // The diagonal pass overwrites Y before the row sums read X, so the two arrays must be
    // distinct.
    for (int i = 0; i < nd; ++i)
        Y[i] = static_cast<V>(AD[i]) * X[i];
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        Y[i] += row_sum(ALU, LNT, first, LND[i], X);
        first += LND[i];
    }
}

// One index range of the 27-region split: the low face, the inside, the
// high face, each with the neighbours that lie in the box.
struct Span {
    // Bounds are 1-based and inclusive. The flags say whether the neighbour at index - 1 or index
    // + 1 exists for the whole range.
    int lo, hi;
    bool minus, plus;
};

// Fills out and returns the number of ranges used. n = 5 gives 1..1, 2..4, 5..5; n = 2 gives only
// the two faces; n = 1 gives one range without neighbours.
inline int spans(int n, Span out[3])
{
    // An extent of 1 has neither neighbour (no reads beyond the array).
    if (n <= 1) {
        out[0] = {1, 1, false, false};
        // A count of 0 for an empty extent makes the caller's region loops run zero times.
        return n == 1 ? 1 : 0;
    }
    out[0] = {1, 1, false, true};
    int c = 1;
    if (n > 2)
        out[c++] = {2, n - 1, true, true};
    out[c++] = {n, n, true, false};
    return c;
}

} // namespace

extern "C" {

void adot4_sns(float* Y, const float* X, const float* A, const int* MD, const int* ND,
               const int*, const int*, const int* LND, const int* LNT)
{
    ns_product(Y, X, A, *MD, *ND, LND, LNT);
}

void adot4_dns(double* Y, const double* X, const double* A, const int* MD, const int* ND,
               const int*, const int*, const int* LND, const int* LNT)
{
    ns_product(Y, X, A, *MD, *ND, LND, LNT);
}

void adot4_sns22(float* Y, const float* X, const float* AD, const float* ALU, const int*,
                 const int* ND, const int*, const int*, const int* LND, const int* LNT)
{
    ns22_product(Y, X, AD, ALU, *ND, LND, LNT);
}

void adot4_dsns22(double* Y, const double* X, const float* AD, const float* ALU, const int*,
                  const int* ND, const int*, const int*, const int* LND, const int* LNT)
{
    ns22_product(Y, X, AD, ALU, *ND, LND, LNT);
}

void adot4_cns22(cplx* Y, const cplx* X, const cplx* AD, const cplx* ALU, const int*,
                 const int* ND, const int*, const int*, const int* LND, const int* LNT)
{
    ns22_product(Y, X, AD, ALU, *ND, LND, LNT);
}

void adot_sns2(float* Y, const float* X, const float* A, const int*, const int* ND, const int*,
               const int*, const int* NY, const int* NSTR, const int* LND, const int* LNT)
{
    // The template arguments are spelled out because M cannot be deduced from nullptr. The null AD
    // means that the diagonal is already among the entries of A.
    sampled_product<float, float>(Y, X, nullptr, A, *ND, *NY, *NSTR, LND, LNT);
}

void adot_dns2(double* Y, const double* X, const double* A, const int*, const int* ND,
               const int*, const int*, const int* NY, const int* NSTR, const int* LND,
               const int* LNT)
{
    sampled_product<double, double>(Y, X, nullptr, A, *ND, *NY, *NSTR, LND, LNT);
}

void adot_sns222(float* Y, const float* X, const float* AD, const float* ALU, const int*,
                 const int* ND, const int*, const int*, const int* NY, const int* NSTR,
                 const int* LND, const int* LNT)
{
    sampled_product(Y, X, AD, ALU, *ND, *NY, *NSTR, LND, LNT);
}

// Computes only the rows listed in IDX and packs them into Y(1) to Y(NC). IDX holds 1-based row
// numbers in nondecreasing order, since the scan over LND moves forward only; a repeated row is
// simply computed again.
void adot_sns223(float* Y, const float* X, const float* AD, const float* ALU, const int*,
                 const int*, const int* NC, const int* IDX, const int* LND, const int* LNT)
{
    const int nc = *NC;
    for (int k = 0; k < nc; ++k)
        Y[k] = 0.0f;
    if (nc <= 0)
        return;
    int first = 0;
    int row = 0;  // 0-based row whose entries start at first
    for (int k = 0; k < nc; ++k) {
        // For IDX = 3, 5 the first pass adds the lengths of rows 1 and 2, the second those of rows
        // 3 and 4, so first always matches row.
        for (; row < IDX[k] - 1; ++row)
            first += LND[row];
        Y[k] = AD[row] * X[row] + row_sum(ALU, LNT, first, LND[row], X);
    }
}

// Seven-point product on an unbordered grid. The box is split into up to 27 regions in which the
// set of existing neighbours is constant, so coefficients that point out of the box are ignored
// and X is not read there. Y must not overlap X, as neighbours are read after earlier points are
// stored.
void adot4_sst12(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                 const float* AS, const float* AN, const float* AB, const float* AT,
                 const int* MDI, const int* MDJ, const int*, const int* NI, const int* NJ,
                 const int* NK)
{
    const int mdi = *MDI, mdj = *MDJ;
    // Steps to the neighbours in j and k: MDI and MDI * MDJ elements. They follow the declared
    // sizes, not the used extents NI and NJ.
    const std::size_t sj = static_cast<std::size_t>(mdi);
    const std::size_t sk = sj * static_cast<std::size_t>(mdj);
    Span si[3], sjn[3], skn[3];
    const int ci = spans(*NI, si), cj = spans(*NJ, sjn), ck = spans(*NK, skn);
    for (int rk = 0; rk < ck; ++rk)
        for (int rj = 0; rj < cj; ++rj)
            for (int ri = 0; ri < ci; ++ri) {
                const Span a = si[ri], b = sjn[rj], c = skn[rk];
                for (int k = c.lo; k <= c.hi; ++k)
                    for (int j = b.lo; j <= b.hi; ++j)
                        for (int i = a.lo; i <= a.hi; ++i) {
                            const std::size_t p = gidx(i, j, k, mdi, mdj);
                            float s = AC[p] * X[p];
                            if (a.minus) s += AW[p] * X[p - 1];
                            if (a.plus) s += AE[p] * X[p + 1];
                            if (b.minus) s += AS[p] * X[p - sj];
                            if (b.plus) s += AN[p] * X[p + sj];
                            if (c.minus) s += AB[p] * X[p - sk];
                            if (c.plus) s += AT[p] * X[p + sk];
                            Y[p] = s;
                        }
            }
}

// Here X carries one border layer on each side while Y and the coefficients do not, hence the two
// indices p and q. Face points need no test, but their outward coefficients do multiply the border
// values, so the caller must have set these.
void adot4_sst2(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                const float* AS, const float* AN, const float* AB, const float* AT,
                const int* MDI, const int* MDJ, const int*, const int* NI, const int* NJ,
                const int* NK)
{
    const int mdi = *MDI, mdj = *MDJ;
    const std::size_t sj = static_cast<std::size_t>(mdi) + 2;
    const std::size_t sk = sj * (static_cast<std::size_t>(mdj) + 2);
    for (int k = 1; k <= *NK; ++k)
        for (int j = 1; j <= *NJ; ++j)
            for (int i = 1; i <= *NI; ++i) {
                const std::size_t p = gidx(i, j, k, mdi, mdj);
                const std::size_t q = bidx(i, j, k, mdi, mdj);
                Y[p] = AC[p] * X[q] + AW[p] * X[q - 1] + AE[p] * X[q + 1] + AS[p] * X[q - sj] +
                       AN[p] * X[q + sj] + AB[p] * X[q - sk] + AT[p] * X[q + sk];
            }
}

// Evaluates the seven-point product only at every SI-th, SJ-th and SK-th point and packs the
// results into an M1 x M2 x M3 array. The zero border of the copy stands in for neighbours outside
// the grid, which gives the same terms as leaving them out.
void adot42_sst(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                const float* AS, const float* AN, const float* AB, const float* AT,
                const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                const int* NK, const int* SI, const int* SJ, const int* SK, const int* M1,
                const int* M2, const int* M3)
{
    const int mdi = *MDI, mdj = *MDJ;
    // The bordered copy lives on the heap: a grid of any size fits.
    std::vector<float> T((static_cast<std::size_t>(mdi) + 2) * (static_cast<std::size_t>(mdj) + 2) *
                             (static_cast<std::size_t>(*MDK) + 2),
                         0.0f);
    // Only the used extents are copied, so cells beyond NI, NJ or NK stay zero even where X has
    // storage for them.
    for (int k = 1; k <= *NK; ++k)
        for (int j = 1; j <= *NJ; ++j)
            for (int i = 1; i <= *NI; ++i)
                T[bidx(i, j, k, mdi, mdj)] = X[gidx(i, j, k, mdi, mdj)];
    const std::size_t sj = static_cast<std::size_t>(mdi) + 2;
    const std::size_t sk = sj * (static_cast<std::size_t>(mdj) + 2);
    for (int k = 1; k <= *M3; ++k)
        for (int j = 1; j <= *M2; ++j)
            for (int i = 1; i <= *M1; ++i) {
                // With SI = 2 and M1 = 3 the sampled i are 1, 3, 5. The last sample of each
                // direction must lie within the grid.
                const int p = 1 + (i - 1) * *SI, q = 1 + (j - 1) * *SJ, r = 1 + (k - 1) * *SK;
                const std::size_t f = gidx(p, q, r, mdi, mdj);
                const std::size_t t = bidx(p, q, r, mdi, mdj);
                // Y is indexed with M1 and M2 as its dimensions, so the samples lie without gaps.
                Y[gidx(i, j, k, *M1, *M2)] = AC[f] * T[t] + AW[f] * T[t - 1] + AE[f] * T[t + 1] +
                                             AS[f] * T[t - sj] + AN[f] * T[t + sj] +
                                             AB[f] * T[t - sk] + AT[f] * T[t + sk];
            }
}

} // extern "C"

// Row-storage kernels. Row i's entries follow those of row i - 1, so one
// running offset walks the storage; no index is tested (the entries check
// the layout before they call).
#include <cmath>
#include <new>

#include "ns22_kernels.hpp"

namespace {

// first is the 0-based offset of row i in ALU and LNT, so the caller must have added up LND for
// every row before it. The diagonal has its own array and starts the sum; a row with LND[i] = 0
// gives AD[i] * X[i].
inline double row_product(int i, int first, const double* X, const double* AD,
                          const double* ALU, const int* LND, const int* LNT)
{
    double sum = AD[i] * X[i];
    for (int k = first; k < first + LND[i]; ++k)
        sum += ALU[k] * X[LNT[k] - 1];
    return sum;
}

// The element at i1 seeds the result before the loop, so the range must hold at least one: i1 = i2
// = 3 reads V_[2] alone. Floats are widened first, which loses nothing.
template <class V>
void abs_search(double* RESULT, const V* V_, int i1, int i2, bool largest)
{
    double r = std::fabs(static_cast<double>(V_[i1 - 1]));
    for (int k = i1 + 1; k <= i2; ++k) {
        double a = std::fabs(static_cast<double>(V_[k - 1]));
        // A NaN compares false either way: later ones are passed over, but one in the first place
        // stays the result.
        if (largest ? a > r : a < r)
            r = a;
    }
    *RESULT = r;
}

} // namespace

extern "C" {

void mkres_dns22(double* R, double* RNORM, const double* X, const double* AD, const double* ALU,
                 const double* BNORM, const int*, const int* ND, const int*, const int*,
                 const int* LND, const int* LNT)
{
    const int nd = *ND;
    // The product goes through a work vector; without one (no memory) it is
    // subtracted row by row, which is the same unless R and X overlap.
    double* T = new (std::nothrow) double[nd > 0 ? nd : 1];
    double s = 0.0;
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        double p = row_product(i, first, X, AD, ALU, LND, LNT);
        first += LND[i];
        if (T != nullptr)
            T[i] = p;
        else
            R[i] -= p;
    }
    // With T every product was formed before R changes here, so R may overlap X. Without it R is
    // already reduced and only the squares are summed: R = (3, 4) and BNORM = 10 give s = 25 and
    // RNORM = 0.5.
    for (int i = 0; i < nd; ++i) {
        if (T != nullptr)
            R[i] -= T[i];
        s += R[i] * R[i];
    }
    delete[] T;
    *RNORM = std::isnan(s) ? s : std::sqrt(std::fabs(s)) / *BNORM;
}

void MKRES_DNS22(double* R, double* RNORM, const double* X, const double* AD, const double* ALU,
                 const double* BNORM, const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* LND, const int* LNT)
{
    mkres_dns22(R, RNORM, X, AD, ALU, BNORM, MD, ND, MS, NS, LND, LNT);
}

// Y is written while X is still being read, so the two must not overlap: Y[0] would replace X[0]
// before row 1 uses it.
void adot4_dns22(double* Y, const double* X, const double* AD, const double* ALU, const int*,
                 const int* ND, const int*, const int*, const int* LND, const int* LNT)
{
    int first = 0;
    for (int i = 0; i < *ND; ++i) {
        Y[i] = row_product(i, first, X, AD, ALU, LND, LNT);
        first += LND[i];
    }
}

// Rows 0, K, 2K and so on are taken: ND = 7 and K = 3 fill Y[0] to Y[2] from rows 0, 3 and 6. Y
// must have room for each row taken, as out is not held against NY.
void adot_dns222(double* Y, const double* X, const double* AD, const double* ALU, const int*,
                 const int* ND, const int*, const int*, const int* NY, const int* K,
                 const int* LND, const int* LNT)
{
    for (int j = 0; j < *NY; ++j)
        Y[j] = 0.0;
    int first = 0;
    int next = 0;  // the next row taken
    int out = 0;
    for (int i = 0; i < *ND; ++i) {
        if (i == next) {
            Y[out++] = row_product(i, first, X, AD, ALU, LND, LNT);
            next += *K;
        }
        // Skipped rows move the offset too, or the next product would read another row's entries.
        first += LND[i];
    }
}

void adot_dns223(double* Y, const double* X, const double* AD, const double* ALU, const int*,
                 const int*, const int* M, const int* ROWS, const int* LND, const int* LNT)
{
    const int m = *M;
    for (int j = 0; j < m; ++j)
        Y[j] = 0.0;
    // Leaves before ROWS[0] is read, since an empty list has no first row.
    if (m <= 0)
        return;
    // Offset of the first listed row, then onward row by row.
    int first = 0;
    int row = 0;
    for (; row < ROWS[0] - 1; ++row)
        first += LND[row];
    for (int j = 0; j < m; ++j) {
        // The walk only goes forward, hence the ascending ROWS. For ROWS = (2, 5) it has passed
        // LND[0] for the first product and adds LND[1] to LND[3] for the second. A repeated row
        // adds nothing and gives the same product again.
        for (; row < ROWS[j] - 1; ++row)
            first += LND[row];
        Y[j] = row_product(row, first, X, AD, ALU, LND, LNT);
    }
}

void ADOT_DNS223(double* Y, const double* X, const double* AD, const double* ALU, const int* MD,
                 const int* ND, const int* M, const int* ROWS, const int* LND, const int* LNT)
{
    adot_dns223(Y, X, AD, ALU, MD, ND, M, ROWS, LND, LNT);
}

void mxvlabs_dd(double* RESULT, const double* V, const int* I1, const int* I2)
{
    abs_search(RESULT, V, *I1, *I2, true);
}

void MXVLABS_DD(double* RESULT, const double* V, const int* I1, const int* I2)
{
    mxvlabs_dd(RESULT, V, I1, I2);
}

void mxvlabs_ds(double* RESULT, const float* V, const int* I1, const int* I2)
{
    abs_search(RESULT, V, *I1, *I2, true);
}

void mnvlabs_dd(double* RESULT, const double* V, const int* I1, const int* I2)
{
    abs_search(RESULT, V, *I1, *I2, false);
}

void mnvlabs_ds(double* RESULT, const float* V, const int* I1, const int* I2)
{
    abs_search(RESULT, V, *I1, *I2, false);
}

} // extern "C"

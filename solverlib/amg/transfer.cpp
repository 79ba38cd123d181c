// Residual restriction, interpolation and correction scaling between two
// levels. Transfer rows lie one after another without a start array; a row
// whose count is 0 or less leaves its target and the running position alone.
#include "amg_cycle.hpp"

namespace {

inline int count_of(int n) { return n > 0 ? n : 0; }

// target(r) += sum of W(e) S(C(e)) over the rows of one transfer. A sum in
// double stored once, or (round_each) rounded to float after every entry.
template <class T, class S>
void apply_transfer(const float* W, T* target, const S* source, const int* C, const int* CNT,
                    int rows, bool round_each)
{
    int e = 0;
    for (int r = 0; r < rows; ++r) {
        const int n = count_of(CNT[r]);
        if (n == 0)
            continue;
        if (round_each) {
            for (int m = 0; m < n; ++m, ++e)
                target[r] = static_cast<T>(target[r] + static_cast<double>(W[e]) * source[C[e] - 1]);
            continue;
        }
        double sum = target[r];
        for (int m = 0; m < n; ++m, ++e)
            sum += static_cast<double>(W[e]) * static_cast<double>(source[C[e] - 1]);
        target[r] = static_cast<T>(sum);
    }
}

// RF = B - A X as floats; round_each rounds after the diagonal term and
// after every entry (the running residual lives in RF itself).
template <class V>
void residual_into(const V* AD, const V* ALU, const V* X, const V* B, float* RF, const int* LNT,
                   const int* LND, int NDF, bool round_each)
{
    int pos = 0;
    for (int i = 0; i < NDF; ++i) {
        const int n = count_of(LND[i]);
        if (round_each) {
            RF[i] = static_cast<float>(static_cast<double>(B[i]) -
                                       static_cast<double>(AD[i]) * static_cast<double>(X[i]));
            for (int m = 0; m < n; ++m, ++pos)
                RF[i] = static_cast<float>(RF[i] - static_cast<double>(ALU[pos]) *
                                                       static_cast<double>(X[LNT[pos] - 1]));
            continue;
        }
        double r = static_cast<double>(B[i]) - static_cast<double>(AD[i]) * static_cast<double>(X[i]);
        for (int m = 0; m < n; ++m, ++pos)
            r -= static_cast<double>(ALU[pos]) * static_cast<double>(X[LNT[pos] - 1]);
        RF[i] = static_cast<float>(r);
    }
}

} // namespace

void restr(const float* RV, const double* AD, const double* ALU, const double* X, float* BC,
           const double* B, float* RF, const int* RC, const int* RN, const int* LNT,
           const int* LND, int NDC, int NDF)
{
    if (NDF >= 1)
        residual_into(AD, ALU, X, B, RF, LNT, LND, NDF, true);
    if (NDC >= 1)
        apply_transfer(RV, BC, RF, RC, RN, NDC, false);
}

void restr4(const float* RV, const float* AD, const float* ALU, const float* X, float* BC,
            const float* B, float* RF, const int* RC, const int* RN, const int* LNT,
            const int* LND, int NDC, int NDF)
{
    if (NDF >= 1)
        residual_into(AD, ALU, X, B, RF, LNT, LND, NDF, false);
    if (NDC >= 1)
        apply_transfer(RV, BC, RF, RC, RN, NDC, false);
}

void restr1(const float* RV, float* BC, const double* VF, const int* RC, const int* RN, int NDC,
            int)
{
    if (NDC >= 1)
        apply_transfer(RV, BC, VF, RC, RN, NDC, true);
}

void restr14(const float* RV, float* BC, const float* VF, const int* RC, const int* RN, int NDC,
             int)
{
    if (NDC >= 1)
        apply_transfer(RV, BC, VF, RC, RN, NDC, false);
}

void intpl(const float* PV, double* XF, const float* XC, const int* PC, const int* PN, int NDF)
{
    apply_transfer(PV, XF, XC, PC, PN, NDF, false);
}

void intpl4(const float* PV, float* XF, const float* XC, const int* PC, const int* PN, int NDF)
{
    apply_transfer(PV, XF, XC, PC, PN, NDF, false);
}

void scal4(const float* AD, const float* ALU, float* X, const float* B, const int* LNT,
           const int* LND, int N, double& ALPHA)
{
    double s = 0.0, t = 0.0;
    int pos = 0;
    for (int i = 0; i < N; ++i) {
        const int n = count_of(LND[i]);
        double ax = static_cast<double>(AD[i]) * X[i];
        for (int m = 0; m < n; ++m, ++pos)
            ax += static_cast<double>(ALU[pos]) * X[LNT[pos] - 1];
        s += static_cast<double>(X[i]) * ax;
        t += static_cast<double>(X[i]) * B[i];
    }
    ALPHA = 1.0;
    if (s != 0.0)
        ALPHA = t / s;
    for (int i = 0; i < N; ++i)
        X[i] = static_cast<float>(ALPHA * X[i]);
}

// Triangular solve with the delivered factor: forward over the rows of L
// (pivots on its diagonal), backward over the columns of U (unit diagonal).
// Single-precision factor values, double-precision sums.
#include "factor_routines.hpp"

// Solves in place: w enters as the right-hand side and leaves as the solution. Both factors are
// stored as runs of consecutive indices, with 1-based inclusive bounds and a 1-based position of
// the run's first value. The forward sweep gathers each row's runs into a dot product, while the
// backward sweep scatters each finished unknown over its column.
void solvelu21(const float* Lval, const float* Uval, const float* Diag, double* w,
               const int* Lptr, const int* Lfirst, const int* Llast, const int* Lpos,
               const int* Uptr, const int* Ufirst, const int* Ulast, const int* Upos, int n)
{
    for (int i = 1; i <= n; ++i) {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int s = Lptr[i - 1]; s < Lptr[i]; ++s) {
            const float* v = Lval + (Lpos[s - 1] - 1);
            const double* x = w + (Lfirst[s - 1] - 1);
            // A run from 3 to 9 has length 7: one group of four, then three single terms.
            const int len = Llast[s - 1] - Lfirst[s - 1] + 1;
            int t = 0;
            for (; t + 4 <= len; t += 4) {
                s0 += static_cast<double>(v[t]) * x[t];
                s1 += static_cast<double>(v[t + 1]) * x[t + 1];
                s2 += static_cast<double>(v[t + 2]) * x[t + 2];
                s3 += static_cast<double>(v[t + 3]) * x[t + 3];
            }
            for (; t < len; ++t)
                s0 += static_cast<double>(v[t]) * x[t];
        }
        // The grouping of the four partial sums fixes the rounding; regrouping can change the last
        // digits.
        w[i - 1] = (w[i - 1] - ((s0 + s1) + (s2 + s3))) / static_cast<double>(Diag[i - 1]);
    }
    for (int i = n; i >= 1; --i) {
        // Final already, because the columns after i have been subtracted.
        const double xi = w[i - 1];
        for (int s = Uptr[i] - 1; s >= Uptr[i - 1]; --s) {
            const float* v = Uval + (Upos[s - 1] - 1);
            double* x = w + (Ufirst[s - 1] - 1);
            const int len = Ulast[s - 1] - Ufirst[s - 1] + 1;
            int t = 0;
            for (; t + 8 <= len; t += 8)
                for (int u = 0; u < 8; ++u)
                    x[t + u] -= xi * static_cast<double>(v[t + u]);
            for (; t < len; ++t)
                x[t] -= xi * static_cast<double>(v[t]);
        }
    }
}

// Level data set-up of the fine system: sign normalisation, the too-small
// diagonal test, the scaling of the mode and the smoother weights DINV.
#include <cmath>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_work.hpp"

namespace {
constexpr const char* tag = "rcamg_dns22";
// The test is on the magnitude, so a negative diagonal of normal size passes it and is turned
// positive afterwards.
constexpr double too_small = 1e-100;
}

// Makes the diagonal positive, then builds d. Modes 2 and 3 scale the system to a unit diagonal,
// so DINV becomes 1; with other modes the matrix stays unscaled and DINV holds 1/AD in single
// precision.
void amgset_dns22(double* X, float* DINV, double* AD, double* ALU, double* B, const int* LNT,
                  const int* LND, int ND, int, int mode, int& IERR)
{
    int pos = 0;
    for (int i = 0; i < ND; ++i) {
        // A negative count is taken as an empty row, so pos cannot move backwards.
        const int n = LND[i] > 0 ? LND[i] : 0;
        if (std::isless(std::fabs(AD[i]), too_small)) {
            IERR = amg_err_fatal;
            amg_code_line(tag, amg_err_fatal, "too small ad");
            return;
        }
        // Negating the diagonal, the row and its right-hand side together leaves the solution
        // unchanged.
        if (std::isless(AD[i], 0.0)) {
            AD[i] = -AD[i];
            B[i] = -B[i];
            for (int m = 0; m < n; ++m)
                ALU[pos + m] = -ALU[pos + m];
        }
        pos += n;
    }
    std::vector<double> d;
    if (!amg_take(d, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, amg_err_alloc);
        return;
    }
    for (int i = 0; i < ND; ++i)
        d[i] = 1.0 / AD[i];
    if (mode == 2 || mode == 3) {
        pos = 0;
        if (mode == 3)
            for (int i = 0; i < ND; ++i)
                d[i] = std::sqrt(std::fabs(d[i]));
        // After the normalisation every sign is +1.
        for (int i = 0; i < ND; ++i) {
            const int n = LND[i] > 0 ? LND[i] : 0;
            for (int m = 0; m < n; ++m, ++pos)
                ALU[pos] *= mode == 2 ? d[i] : d[i] * d[LNT[pos] - 1];
        }
        for (int i = 0; i < ND; ++i) {
            // The scaled unknown is X/d. With AD=4 in mode 3, d is 0.5: X=3 becomes 6 and B=8
            // becomes 4.
            if (mode == 3)
                X[i] /= d[i];
            B[i] *= d[i];
            AD[i] = 1.0;
            DINV[i] = 1.0f;
        }
        return;
    }
    for (int i = 0; i < ND; ++i)
        DINV[i] = static_cast<float>(d[i]);
}

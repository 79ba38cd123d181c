// The unscaled members mkic and mkic2 (pattern of the input's upper
// triangle, no fill) and their solve midv.
#include "kit_ic.hpp"
#include "kit_ic_frame.hpp"

using namespace selka::kit::ic;

namespace {

// One attempt at gamma; mkic finishes the row that met a small pivot and
// skips the later ones, mkic2 stops at once.
int eliminate(const Args& a, std::vector<Row>& rows, double gamma, bool finish_row)
{
    for (int i = 0; i < a.nd; ++i)
        a.D[i] = gamma * a.AD[i];
    int status = 0;
    for (int i = 0; i < a.nd && status == 0; ++i) {
        Row& ri = rows[i];
        const double di = a.D[i];
        for (std::size_t e = 0; e < ri.c.size(); ++e) {
            const int j = ri.c[e] - 1;
            const double uij = ri.v[e];
            a.D[j] -= uij * uij / di;
            if (a.D[j] < pivot_floor) {
                status = small_pivot;
                if (!finish_row)
                    return status;
            }
            Row& rj = rows[j];
            for (std::size_t f = 0; f < ri.c.size(); ++f) {
                if (ri.c[f] <= ri.c[e])
                    continue;
                const int at = find_column(rj, ri.c[f]);
                if (at >= 0)
                    rj.v[at] -= uij * ri.v[f] / di;
            }
        }
    }
    return status;
}

void unscaled(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
              const int* LNT, int* LNTU, const int* IPA, int* IPU, int nd, bool finish_row)
{
    const Args a{D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, nd};
    guarded([&] {
        // The working copy is sized from the upper entries counted here, so
        // an unsymmetric pattern cannot overflow it.
        const std::vector<Row> upper = extract_upper(a);
        store_rows(a, upper);
        Schedule s = standard_schedule(*GANMA, 0.01, true, 101);
        std::vector<Row> rows;
        int status = 0;
        do {
            rows = upper;
            status = eliminate(a, rows, s.gamma, finish_row);
        } while (status != 0 && s.next());
        store_rows(a, rows);
        *GANMA = s.gamma - 1.0;
        log_outcome(s.gamma, status);
    });
}

} // namespace

extern "C" {

void mkic(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
          const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    unscaled(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, *ND, true);
}

void mkic2(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
           const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    unscaled(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, *ND, false);
}

void midv(const double* D, const double* U, double* X, const double* R, const int* IPU,
          const int* LNTU, const int* ND)
{
    const int nd = *ND;
    if (nd < 1)
        return;
    for (int i = 0; i < nd; ++i)
        X[i] = R[i];
    for (int i = 0; i < nd; ++i) {
        const double r = 1.0 / D[i];
        for (int e = IPU[i] - 1; e < IPU[i + 1] - 1; ++e)
            X[LNTU[e] - 1] -= (X[i] * U[e]) * r;
    }
    X[nd - 1] /= D[nd - 1];
    for (int i = nd - 2; i >= 0; --i) {
        for (int e = IPU[i] - 1; e < IPU[i + 1] - 1; ++e)
            X[i] -= U[e] * X[LNTU[e] - 1];
        X[i] /= D[i];
    }
}

} // extern "C"

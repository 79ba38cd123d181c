// Lines along i, then j, then k, each solved by tridsllu_s with the
// couplings across it taken from the current X.
#include <algorithm>

#include "kit_adi.hpp"
#include "kit_forms.hpp"
#include "kit_tridiag.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// The grid and the offsets of the three directions in both layouts.
struct Lines {
    float* x;
    const float* c[7];
    const float* b;
    int mdi, mdj;
    std::size_t bstep[3];

    // Fills row n of a line through point (i, j, k) along direction d and
    // the right-hand side with the four couplings across it.
    void fill(float* tri, float* f, int n, int d, int i, int j, int k) const
    {
        const std::size_t p = gidx(i, j, k, mdi, mdj);
        const std::size_t q = bidx(i, j, k, mdi, mdj);
        tri[3 * n] = c[1 + 2 * d][p];
        tri[3 * n + 1] = c[0][p];
        tri[3 * n + 2] = c[2 + 2 * d][p];
        float r = b[p];
        for (int e = 0; e < 3; ++e)
            if (e != d)
                r = r - c[1 + 2 * e][p] * x[q - bstep[e]] - c[2 + 2 * e][p] * x[q + bstep[e]];
        f[n] = r;
    }
};

} // namespace

extern "C" {

void adiin_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
               const float* AN, const float* AB, const float* AT, const float* B,
               const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
               const int* NK)
{
    int nw = std::max({*MDI, *MDJ, *MDK});
    auto tri = work<float>(3 * static_cast<std::size_t>(nw > 0 ? nw : 0), "adiin_sst");
    auto f = work<float>(static_cast<std::size_t>(nw > 0 ? nw : 0), "adiin_sst");
    if (!tri || !f)
        return;
    const std::size_t sj = static_cast<std::size_t>(*MDI) + 2;
    const Lines g{X, {AC, AW, AE, AS, AN, AB, AT}, B, *MDI, *MDJ,
                  {1, sj, sj * (static_cast<std::size_t>(*MDJ) + 2)}};
    const int n[3] = {*NI, *NJ, *NK};
    int one = 1;
    // Phase d: lines along d, the other two indices in the stated order.
    const int outer[3] = {2, 2, 1}, inner[3] = {1, 0, 0};
    for (int d = 0; d < 3; ++d) {
        int len = n[d];
        if (len < 1)
            continue;
        for (int a = 1; a <= n[outer[d]]; ++a)
            for (int c = 1; c <= n[inner[d]]; ++c) {
                int idx[3];
                idx[outer[d]] = a;
                idx[inner[d]] = c;
                for (int m = 1; m <= len; ++m) {
                    idx[d] = m;
                    g.fill(tri.get(), f.get(), m - 1, d, idx[0], idx[1], idx[2]);
                }
                tridsllu_s(&nw, &one, &len, tri.get(), f.get());
                for (int m = 1; m <= len; ++m) {
                    idx[d] = m;
                    X[bidx(idx[0], idx[1], idx[2], *MDI, *MDJ)] = f[m - 1];
                }
            }
    }
}

} // extern "C"

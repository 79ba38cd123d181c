// tridsl_s eliminates upward dividing each row by its super-diagonal, so it
// needs them non-zero; tridsllu_s factors in place and needs only pivots.
#include <vector>

#include "kit_tridiag.hpp"

namespace {
// TRI(c, i), 1-based.
inline float& tri(float* t, int c, int i) { return t[3 * (i - 1) + (c - 1)]; }
// Columns 1, 2 and 3 hold the sub-, main and super-diagonal; tri(t, 3, 2) is t[5].
inline float tri(const float* t, int c, int i) { return t[3 * (i - 1) + (c - 1)]; }
} // namespace

extern "C" {

void tridsl_s(const int* N, const int* IS, const int* IE, const float* TRI, float* F)
{
    const int is = *IS, ie = *IE;
    // One element longer than N so that indices can be 1-based.
    std::vector<float> t1(static_cast<std::size_t>(*N) + 1), t2(t1.size()), t3(t1.size());
    t1[ie] = F[ie - 1];
    t2[ie] = tri(TRI, 2, ie);
    t3[ie] = tri(TRI, 1, ie);
    for (int i = ie - 1; i >= is + 1; --i)
        t3[i] = -tri(TRI, 1, i) / tri(TRI, 3, i);
    // After step i, t3(i) X(i-1) + t2(i) X(i) = t1(i) holds. Row ie starts the chain undivided, so
    // its super-diagonal is not read.
    for (int i = ie - 1; i >= is; --i) {
        t1[i] = t1[i + 1] / t2[i + 1] - F[i - 1] / tri(TRI, 3, i);
        t2[i] = t3[i + 1] / t2[i + 1] - tri(TRI, 2, i) / tri(TRI, 3, i);
    }
    // Row is has no left neighbour, so its unknown comes directly and the rest follow downward.
    F[is - 1] = t1[is] / t2[is];
    for (int i = is + 1; i <= ie; ++i)
        F[i - 1] = (t1[i] - t3[i] * F[i - 2]) / t2[i];
}

void tridsllu_s(const int* N, const int* IS, const int* IE, float* TRI, float* F)
{
    const int is = *IS, ie = *IE;
    // TRI is overwritten with the factors, so it must be refilled before another call.
    tri(TRI, 3, is) = tri(TRI, 3, is) / tri(TRI, 2, is);
    for (int i = is + 1; i <= ie - 1; ++i) {
        // The pivot must be updated before the next line divides by it.
        tri(TRI, 2, i) = tri(TRI, 2, i) - tri(TRI, 1, i) * tri(TRI, 3, i - 1);
        tri(TRI, 3, i) = tri(TRI, 3, i) / tri(TRI, 2, i);
    }
    if (ie > is)
        tri(TRI, 2, ie) = tri(TRI, 2, ie) - tri(TRI, 1, ie) * tri(TRI, 3, ie - 1);
    std::vector<float> w(static_cast<std::size_t>(*N) + 1);
    w[is] = F[is - 1] / tri(TRI, 2, is);
    for (int i = is + 1; i <= ie; ++i)
        w[i] = (F[i - 1] - tri(TRI, 1, i) * w[i - 1]) / tri(TRI, 2, i);
    F[ie - 1] = w[ie];
    // F(i+1) already holds the solution here, hence the downward order.
    for (int i = ie - 1; i >= is; --i)
        F[i - 1] = w[i] - tri(TRI, 3, i) * F[i];
}

} // extern "C"

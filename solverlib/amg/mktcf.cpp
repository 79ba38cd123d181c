// Interpolation from the C-points to the F-points of one level (Tcf), in
// four weight rules, and its transpose Tfc.
#include <cmath>

#include "amg.hpp"

namespace {

// Sums this small are not used as divisors: a neighbour's sum d then sends its entry to the
// diagonal, and a diagonal sum leaves the row unscaled or dropped.
constexpr double tiny_sum = 1e-20;

// C-points get 1..NC in point order (the F-points are numbered as their
// rows are built).
void number_c_points(int N, int* ICF)
{
    int nc = 0;
    for (int i = 0; i < N; ++i)
        if (ICF[i] > 0)
            ICF[i] = ++nc;
}

// Equal weights over the C-points of positions ks..ke of each F row.
template <class Segment>
void equal_weights(double* TCFW, const int* LNT, int* JTCF, int* ITCF, int N, int& NF,
                   int* ICF, Segment segment)
{
    NF = 0;
    ITCF[0] = 1;
    // Done before any row is built, because an F row may refer to a C-point that comes later in
    // point order.
    number_c_points(N, ICF);
    int written = 0;
    for (int i = 1; i <= N; ++i) {
        if (ICF[i - 1] >= 0)
            continue;
        // The new number stays negative, so the sign still tells F-points from C-points in the
        // rows that follow.
        ICF[i - 1] = -(++NF);
        int first = written;
        auto [ks, ke] = segment(i);
        for (int p = ks; p <= ke; ++p) {
            int j = LNT[p - 1];
            if (ICF[j - 1] > 0)
                JTCF[written++] = ICF[j - 1];
        }
        // Four C-points get 0.25 each; with none the loop does not run and nothing is divided by
        // zero.
        for (int e = first; e < written; ++e)
            TCFW[e] = 1.0 / (written - first);
        ITCF[NF] = written + 1;
    }
}

// Classical rule; drop_tiny: a row whose diagonal sum is at most 1e-20 in
// magnitude is dropped (left empty) rather than kept unscaled.
template <class V>
void classical(const char* tag, bool drop_tiny, const V* AD, const V* ALU, double* TCFW,
               double THLUMP, const int* LND, const int* LNT, const int* IA, int* JTCF,
               const int* NSTR, int* ITCF, int N, int& NF, int* ICF, int& IERR)
{
    // For each point, the one-based place of its weight in TCFW. A place counts for the current
    // row only if it is greater than s, so the array needs no clearing from row to row.
    std::vector<int> IW;
    if (!amg_take(IW, N)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    NF = 0;
    ITCF[0] = 1;
    number_c_points(N, ICF);
    int written = 0;
    for (int i = 1; i <= N; ++i) {
        if (ICF[i - 1] >= 0)
            continue;
        ICF[i - 1] = -(++NF);
        const int s = written;
        const int ks = IA[i - 1];
        // Relies on the strong entries standing first in each row. With ks = 11, NSTR = 3 and LND
        // = 5 the strong ones are 11..13 and the rest kw = 14 to ke = 15.
        const int kw = ks + NSTR[i - 1];
        const int ke = ks + LND[i - 1] - 1;
        double sigma_c = 0.0;
        // Starts as the diagonal and collects whatever is not passed on to C-points; the weights
        // are divided by it at the end.
        double delta = AD[i - 1];
        for (int p = ks; p < kw; ++p) {
            int j = LNT[p - 1];
            if (ICF[j - 1] > 0) {
                TCFW[written] = ALU[p - 1];
                JTCF[written] = ICF[j - 1];
                IW[j - 1] = ++written;
                sigma_c += std::fabs(static_cast<double>(ALU[p - 1]));
            }
        }
        ITCF[NF] = written + 1;
        double sigma = sigma_c;
        for (int p = kw; p <= ke; ++p)
            sigma += std::fabs(static_cast<double>(ALU[p - 1]));
        // With THLUMP 2 and sigma_c 3, a sigma of 5 lumps the rest of the row into the diagonal (6
        // > 5), while a sigma of 8 has it distributed. The negated test also lumps when a sum is
        // NaN.
        bool lump = !(sigma_c * THLUMP <= sigma);
        for (int p = kw; p <= ke; ++p) {
            int j = LNT[p - 1];
            if (ICF[j - 1] == 0)
                continue;
            double a = ALU[p - 1];
            if (lump) {
                delta += a;
                continue;
            }
            int qs = IA[j - 1];
            int qe = qs + NSTR[j - 1] - 1;
            double d = 0.0;
            // Sums the strong entries of j that lead back to i or to a C-point already in this
            // row; only these can receive a share of a.
            for (int q = qs; q <= qe; ++q) {
                int m = LNT[q - 1];
                if (m == i || IW[m - 1] > s)
                    d += ALU[q - 1];
            }
            if (std::fabs(d) < tiny_sum) {
                delta += a;
                continue;
            }
            // The shares add up to a again. For a = -1 and entries of j of -1 to i and -3 to a
            // C-point, d is -4 and f is 0.25: delta gets -0.25 and the weight -0.75.
            double f = a / d;
            for (int q = qs; q <= qe; ++q) {
                int m = LNT[q - 1];
                if (IW[m - 1] > s)
                    TCFW[IW[m - 1] - 1] += f * static_cast<double>(ALU[q - 1]);
                if (m == i)
                    delta += f * static_cast<double>(ALU[q - 1]);
            }
        }
        if (written == s)
            continue;
        // Turns the collected sums into weights: -1 and -3 with delta 4 become 0.25 and 0.75.
        if (std::fabs(delta) > tiny_sum) {
            for (int e = s; e < written; ++e)
                TCFW[e] *= -1.0 / delta;
        } else if (drop_tiny) {
            // Since written falls back to s, the next row starts from the same s and would take
            // these places for its own if they were not cleared.
            for (int p = ks; p < kw; ++p)
                if (IW[LNT[p - 1] - 1] > s)
                    IW[LNT[p - 1] - 1] = 0;
            written = s;
            // The row end set before the distribution still counted the dropped entries.
            ITCF[NF] = written + 1;
        }
    }
}

}  // namespace

void mktcf(const double* AD, const double* ALU, double* TCFW, double THLUMP, const int* LND,
           const int* LNT, const int* IA, int* JTCF, const int* NSTR, int* ITCF, int N, int NC,
           int& NF, int* ICF, int& IERR)
{
    (void)NC;
    classical<double>("mktcf", false, AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N,
                      NF, ICF, IERR);
}

void mktcf_sns(const float* AD, const float* ALU, double* TCFW, double THLUMP, const int* LND,
               const int* LNT, const int* IA, int* JTCF, const int* NSTR, int* ITCF, int N,
               int NC, int& NF, int* ICF, int& IERR)
{
    (void)NC;
    classical<float>("mktcf_sns", true, AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF,
                     N, NF, ICF, IERR);
}

void mktcf_sm(double* TCFW, double THLUMP, const int* LND, const int* LNT, const int* IA,
              int* JTCF, const int* NSTR, int* ITCF, int N, int NC, int& NF, int* ICF,
              int& IERR)
{
    (void)THLUMP, (void)LND, (void)NC, (void)IERR;
    equal_weights(TCFW, LNT, JTCF, ITCF, N, NF, ICF, [&](int i) {
        return std::pair<int, int>{IA[i - 1], IA[i - 1] + NSTR[i - 1] - 1};
    });
}

// Takes the whole row, weak entries included, so JTCF and TCFW need room for up to LND entries per
// F-point, not just NSTR.
void mktcf_sm2(const double* AD, const double* ALU, double* TCFW, double THLUMP,
               const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
               int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR)
{
    (void)AD, (void)ALU, (void)THLUMP, (void)NSTR, (void)NC, (void)IERR;
    equal_weights(TCFW, LNT, JTCF, ITCF, N, NF, ICF, [&](int i) {
        return std::pair<int, int>{IA[i - 1], IA[i - 1] + LND[i - 1] - 1};
    });
}

void mktcf_sm2_sns(const float* AD, const float* ALU, double* TCFW, double THLUMP,
                   const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
                   int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR)
{
    (void)AD, (void)ALU;
    // Null is enough here, as mktcf_sm2 does not read the matrix values.
    mktcf_sm2(nullptr, nullptr, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF,
              IERR);
}

void mktcf_sm0(const int* LND, const int* LNT, const int* IA, int* ITCF, int N, int NC,
               int& NF, int* ICF, int& IERR)
{
    (void)LND, (void)LNT, (void)IA, (void)NC, (void)IERR;
    NF = 0;
    ITCF[0] = 1;
    int nc = 0;
    for (int i = 0; i < N; ++i) {
        if (ICF[i] > 0) {
            ICF[i] = ++nc;
        } else if (ICF[i] < 0) {
            ICF[i] = -(++NF);
            // Every start is 1, so all F rows are empty and mktfc finds nothing to transpose.
            ITCF[NF] = 1;
        }
    }
}

void mktfc(const double* TCFW, double* TFCW, const int* ITCF, int* ITFC, const int* JTCF,
           int* JTFC, int N, int NC, int NF, const int* ICF, int& IERR)
{
    std::vector<int> NEXT;
    if (!amg_take(NEXT, NC)) {
        IERR = amg_err_alloc;
        amg_code_line("mktfc", IERR);
        return;
    }
    for (int e = 1; e < ITCF[NF]; ++e)
        ++NEXT[JTCF[e - 1] - 1];
    // Turns the counts into row starts and leaves NEXT at the first free place of each row: counts
    // 2, 0, 1 give ITFC 1, 3, 3, 4.
    ITFC[0] = 1;
    for (int ic = 1; ic <= NC; ++ic) {
        ITFC[ic] = ITFC[ic - 1] + NEXT[ic - 1];
        NEXT[ic - 1] = ITFC[ic - 1];
    }
    int k = 0;
    for (int i = 1; i <= N; ++i) {
        if (ICF[i - 1] >= 0)
            continue;
        ++k;
        for (int e = ITCF[k - 1]; e < ITCF[k]; ++e) {
            // Points are visited in ascending order, so each row of Tfc lists its fine points in
            // ascending order. JTFC holds the point number i, not the F number k.
            int q = NEXT[JTCF[e - 1] - 1]++;
            TFCW[q - 1] = TCFW[e - 1];
            JTFC[q - 1] = i;
        }
    }
}

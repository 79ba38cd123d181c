// Strength-of-connection sorting: the strong entries of every row to its
// front, their counts, and for every point the rows that depend on it.
#include <cmath>
#include <utility>

#include "amg.hpp"

namespace {

// Moves the strong entries of each matrix row to its front and inverts that relation into
// per-column lists. srtalu limits the threshold, lets sort_row bring the strongest entry forward
// by the given rule and partition the rest, then counts the strong entries per column and fills
// IST from those counts. ALU and LNT are swapped together, so value and column index stay paired.
// Positions, rows and columns are 1-based, and IA holds ND + 1 row starts.
enum class strength_rule { signed_all, magnitude, single_strongest };

// Position of the most negative value of positions ks..ke: the first later
// position holding it, ks only when none does.
template <class V>
int most_negative_at(const V* ALU, int ks, int ke, double& m)
{
    m = ALU[ks - 1];
    for (int p = ks + 1; p <= ke; ++p)
        if (ALU[p - 1] < m)
            m = ALU[p - 1];
    // A tie at the front gives way to a later position: for -4, -1, -4 the third is returned. This
    // decides the entry order when values repeat.
    for (int p = ks + 1; p <= ke; ++p)
        if (ALU[p - 1] == m)
            return p;
    return ks;
}

template <class V>
void swap_entry(V* ALU, int* LNT, int a, int b)
{
    std::swap(ALU[a - 1], ALU[b - 1]);
    std::swap(LNT[a - 1], LNT[b - 1]);
}

// Two-ended partition of ks+1..ke with the strong entries first; returns the
// last strong position. The entry at ks is strong, so neither scan leaves
// the row.
template <class V, class Strong>
int partition_row(V* ALU, int* LNT, int ks, int ke, Strong strong)
{
    int e = ke;
    int f = ks + 1;
    for (;;) {
        while (e > ks && !strong(ALU[e - 1]))
            --e;
        while (f <= ke && strong(ALU[f - 1]))
            ++f;
        // e now rests on a strong entry or on ks, and f on a weak one or past ke, so once they
        // cross, everything up to e is strong.
        if (e <= f)
            return e;
        swap_entry(ALU, LNT, e, f);
    }
}

template <class V>
int sort_row(strength_rule rule, double THR, V* ALU, int* LNT, int ks, int ke)
{
    if (rule == strength_rule::magnitude) {
        int pos = ks;
        double big = std::fabs(static_cast<double>(ALU[ks - 1]));
        double small = big;
        for (int p = ks + 1; p <= ke; ++p) {
            double a = std::fabs(static_cast<double>(ALU[p - 1]));
            if (a > big) {
                big = a;
                pos = p;
            }
            if (a < small)
                small = a;
        }
        // With THR = 0.5 the row 2, -4, 1 gives t = 2: it becomes -4, 2, 1 and the count is 2.
        double t = big * THR;
        swap_entry(ALU, LNT, ks, pos);
        if (!(small < t))
            return ke - ks + 1;
        return partition_row(ALU, LNT, ks, ke, [t](V a) {
            return std::fabs(static_cast<double>(a)) >= t;
        }) - ks + 1;
    }
    double m;
    int pos = most_negative_at(ALU, ks, ke, m);
    // Without a negative entry the row has no strong connection and keeps its order; a NaN in
    // front ends here too.
    if (!(m < 0))
        return 0;
    swap_entry(ALU, LNT, ks, pos);
    if (rule == strength_rule::single_strongest)
        return 1;
    // m is negative, so strong means at or below t: with THR = 0.25 the row -1, -4, -2, 0.5 gives
    // t = -1 and three strong entries.
    double t = m * THR;
    double largest = ALU[ks - 1];
    for (int p = ks + 1; p <= ke; ++p)
        if (ALU[p - 1] > largest)
            largest = ALU[p - 1];
    if (!(largest > t))
        return ke - ks + 1;
    return partition_row(ALU, LNT, ks, ke,
                         [t](V a) { return static_cast<double>(a) <= t; }) - ks + 1;
}

template <class V>
void srtalu(strength_rule rule, const char* tag, double THR, V* ALU, const int* LND,
            const int* IA, int* LNT, int* NSTR, int* IST, int* NST, int ND, int& IERR)
{
    // Above 1 the first entry of a row would not be strong and the scans
    // would leave the row.
    if (!(THR <= 1.0))
        THR = 1.0;
    for (int i = 1; i <= ND; ++i)
        NST[i - 1] = NSTR[i - 1] = 0;
    for (int i = 1; i <= ND; ++i) {
        if (LND[i - 1] == 0)
            continue;
        int ks = IA[i - 1];
        int ke = IA[i] - 1;
        if (ke < ks)
            continue;
        NSTR[i - 1] = sort_row(rule, THR, ALU, LNT, ks, ke);
        for (int p = ks; p < ks + NSTR[i - 1]; ++p)
            ++NST[LNT[p - 1] - 1];
    }
    std::vector<int> place;
    if (!amg_take(place, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    if (ND > 0)
        place[0] = 1;
    // Start of each column's list in IST, from the counts before it: NST = 2, 0, 3 gives 1, 3, 3.
    for (int c = 1; c < ND; ++c)
        place[c] = place[c - 1] + NST[c - 1];
    // place serves as a write cursor, and rising i leaves the rows of each list in ascending
    // order.
    for (int i = 1; i <= ND; ++i)
        for (int p = IA[i - 1]; p < IA[i - 1] + NSTR[i - 1]; ++p)
            IST[place[LNT[p - 1] - 1]++ - 1] = i;
}

}  // namespace

// Expands to a function body that uses the parameter names AMG_SRTALU_ARGS supplies; AD goes
// unused because strength is judged within ALU alone.
#define AMG_SRTALU_BODY(rule, tag)                                                   \
    {                                                                                \
        (void)AD;                                                                    \
        srtalu(rule, tag, THR, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);          \
    }

void srtalu_dns(AMG_SRTALU_ARGS(double)) AMG_SRTALU_BODY(strength_rule::signed_all, "srtalu_dns")
void srtalu_sns(AMG_SRTALU_ARGS(float)) AMG_SRTALU_BODY(strength_rule::signed_all, "srtalu_sns")
void srtalu_abs_dns(AMG_SRTALU_ARGS(double))
    AMG_SRTALU_BODY(strength_rule::magnitude, "srtalu_abs_dns")
void srtalu_abs_sns(AMG_SRTALU_ARGS(float))
    AMG_SRTALU_BODY(strength_rule::magnitude, "srtalu_abs_sns")
void srtalumx1_dns(AMG_SRTALU_ARGS(double))
    AMG_SRTALU_BODY(strength_rule::single_strongest, "srtalu_dns")
void srtalumx1_sns(AMG_SRTALU_ARGS(float))
    AMG_SRTALU_BODY(strength_rule::single_strongest, "srtalu_sns")
void srtalumx2_dns(AMG_SRTALU_ARGS(double))
    AMG_SRTALU_BODY(strength_rule::single_strongest, "srtalumx2_dns")

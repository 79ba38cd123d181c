// First colouring pass: C-points by the highest measure, kept in a bucket
// list with a floor of -50, a cap "top" and a budget on the C-points.
#include <algorithm>
#include <cstdint>

#include "amg.hpp"

namespace {

// Measures are held at or above this value, so the downward search for a filled bucket has a fixed
// end.
constexpr int floor_measure = -50;

// Doubly linked list over bucket headers (measures -51..top+1) followed by
// one node per point.
struct bucket_list {
    int top = 0;
    std::vector<int> next, prev, count;
    // Measure -51 maps to slot 0 and top + 1 to slot top + 52, so the first point's node is top +
    // 53.
    int header(int k) const { return k - (floor_measure - 1); }
    int node(int p) const { return top + 53 + p - 1; }
    int point(int n) const { return n - (top + 53) + 1; }
    bool is_node(int n) const { return n >= top + 53; }

    void link_after(int n, int at)
    {
        int b = next[at];
        next[at] = n;
        prev[n] = at;
        next[n] = b;
        prev[b] = n;
    }
    // Goes to the front of its bucket while lstapp goes to the back, where the next C-point is
    // taken. Moved points therefore go first, and among those first listed the lowest number does.
    void lstins(int p, int k)
    {
        link_after(node(p), header(k));
        ++count[header(k)];
    }
    void lstapp(int p, int k)
    {
        link_after(node(p), prev[header(k + 1)]);
        ++count[header(k)];
    }
    // k must be the measure under which p is listed now, or the count of another bucket is
    // changed.
    void lstdel(int p, int k)
    {
        int n = node(p);
        next[prev[n]] = next[n];
        prev[next[n]] = prev[n];
        --count[header(k)];
    }
};

}  // namespace

void prclr(double RATIO, int* ICF, const int* LND, const int* LNT, const int* IA,
           const int* NSTR, const int* IST, int* NST, int ND, int& IERR)
{
    (void)LND;
    std::vector<int> start;
    bucket_list list;
    std::int64_t sum = 0;
    for (int c = 0; c < ND; ++c)
        sum += NST[c];
    // For four points with counts adding up to 10, avg is 3 and top is 7.
    std::int64_t avg = (ND > 0 ? sum / ND : 0) + 1;
    std::int64_t top64 = 2 * avg + 1;
    bool ok = top64 < (1 << 28) && amg_take(start, static_cast<std::int64_t>(ND) + 1);
    if (ok) {
        list.top = static_cast<int>(top64);
        std::int64_t slots = list.top + 53 + static_cast<std::int64_t>(ND);
        ok = amg_take(list.next, slots) && amg_take(list.prev, slots) &&
             amg_take(list.count, list.top + 53);
    }
    if (!ok) {
        IERR = amg_err_alloc;
        amg_code_line("prclr", IERR);
        return;
    }
    const int top = list.top;
    // NST still holds the row lengths of IST here; the starts must be taken before the measures
    // overwrite it.
    start[0] = 1;
    for (int c = 1; c <= ND; ++c)
        start[c] = start[c - 1] + NST[c - 1];
    for (int k = floor_measure - 1; k <= top; ++k) {
        list.next[list.header(k)] = list.header(k + 1);
        list.prev[list.header(k + 1)] = list.header(k);
    }
    for (int i = 1; i <= ND; ++i) {
        if (NSTR[i - 1] < 1) {
            ICF[i - 1] = 0;
            continue;
        }
        ICF[i - 1] = -2;
        // Points above the average go straight to the top bucket, which the budget does not limit.
        if (NST[i - 1] > avg)
            NST[i - 1] = top;
        list.lstins(i, NST[i - 1]);
    }
    auto move_to = [&](int q, int k) {
        list.lstdel(q, NST[q - 1]);
        list.lstapp(q, k);
        NST[q - 1] = k;
    };
    int nc = 0;
    for (;;) {
        int k = top;
        while (k >= floor_measure && list.count[list.header(k)] == 0)
            --k;
        if (k < floor_measure)
            break;
        // With ND = 100 and RATIO 0.25 this stops once nc is 26; points not reached keep -2.
        if (k < top && nc > ND * RATIO)
            break;
        int p = list.point(list.prev[list.header(k + 1)]);
        list.lstdel(p, k);
        ICF[p - 1] = 1;
        ++nc;
        if (k < top) {
            for (int s = start[p - 1]; s < start[p]; ++s) {
                int j = IST[s - 1];
                if (ICF[j - 1] != -2)
                    continue;
                // Marked before its neighbours are visited, so that j, now off the list, is not
                // moved again.
                ICF[j - 1] = -1;
                list.lstdel(j, NST[j - 1]);
                for (int e = IA[j - 1]; e < IA[j - 1] + NSTR[j - 1]; ++e) {
                    int q = LNT[e - 1];
                    // Neighbours of a new F-point become more useful as C-points, up to the cap.
                    if (ICF[q - 1] == -2)
                        move_to(q, std::min(NST[q - 1] + 1, top));
                }
            }
        }
        // The strong neighbours of the new C-point lose one instead, down to the floor.
        for (int e = IA[p - 1]; e < IA[p - 1] + NSTR[p - 1]; ++e) {
            int q = LNT[e - 1];
            if (ICF[q - 1] == -2)
                move_to(q, std::max(NST[q - 1] - 1, floor_measure));
        }
    }
}

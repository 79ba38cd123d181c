// The level-structure renumbering, its bandwidth measures and its use on
// an ns22 matrix. Report lines go to standard output.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit_orderings.hpp"
#include "kit_pattern.hpp"
#include "kit_work.hpp"

using selka::kit::work;

namespace {

// Renumbers the unknowns of a sparse matrix so that coupled ones get close numbers, and applies
// the result to an ns22 matrix when it pays. usemdord measures the old bandwidth; min_degr_order0
// then builds row pointers, min_degr_order1 symmetrizes the pattern if needed, and
// min_degr_order_itiou orders each component by repeated level_pass runs. The passes share the
// marks: 0 is a free node, a small positive value its level in the current pass, and this constant
// a node of a finished component. Node numbers and row pointers are 1-based, array subscripts
// 0-based.
constexpr int placed_for_good = 2000000000;

// One breadth-first pass from root into NEW2OLD from position `placed`;
// returns the number of levels and the end of the placed block.
int level_pass(const int* IA, const int* JA, int* order, int* marks, int placed, int root,
               int& end)
{
    int pos = placed;
    order[pos++] = root;
    marks[root - 1] = 1;
    int first = placed, last = pos, level = 1;
    for (;;) {
        ++level;
        // The order array doubles as the queue: first..last is the current level, and its new
        // neighbours are appended from pos on.
        for (int q = first; q < last; ++q) {
            const int node = order[q];
            for (int k = IA[node - 1] - 1; k < IA[node] - 1; ++k) {
                const int m = JA[k];
                // Any nonzero mark bars a node, which also skips diagonal entries, repeated
                // columns and finished components.
                if (marks[m - 1] == 0) {
                    marks[m - 1] = level;
                    order[pos++] = m;
                }
            }
        }
        if (pos == last)
            break;
        first = last;
        last = pos;
    }
    end = pos;
    // The last round found nothing, so its level is not counted: the path 1-2-3 from root 1 stops
    // at level 4 and returns 3.
    return level - 1;
}

} // namespace

extern "C" {

void msurband(const int* LNT, const int* LND, int* BAND, int* ROW, const int* N)
{
    *BAND = 0;
    *ROW = 0;
    int e = 0;
    for (int i = 1; i <= *N; ++i)
        for (int m = 0; m < LND[i - 1]; ++m, ++e) {
            const int d = std::abs(i - LNT[e]);
            // The strict comparison keeps the first row that reaches the maximum.
            if (d > *BAND) {
                *ROW = i;
                *BAND = d;
            }
        }
}

int check_haba(const int* IA, const int* JA, const int* OLD2NEW, const int* N)
{
    int band = 0;
    for (int i = 1; i <= *N; ++i)
        for (int k = IA[i - 1] - 1; k < IA[i] - 1; ++k) {
            // The distance is the same for (i, j) and (j, i), so the pattern as stored gives the
            // bandwidth of its symmetrized form too.
            const int d = std::abs(OLD2NEW[i - 1] - OLD2NEW[JA[k] - 1]);
            if (d > band)
                band = d;
        }
    return band;
}

void min_degr_order_itiou(const int* IA, const int* JA, int* NEW2OLD, int* MARKS, const int* N)
{
    const int n = *N;
    for (int i = 0; i < n; ++i)
        MARKS[i] = 0;
    int placed = 0, scan = 1;
    while (placed < n) {
        int root = scan;
        // An unmarked node exists while placed < n, so this ends inside the array. Nodes before
        // scan are all finished, so the search never goes back.
        while (MARKS[root - 1] != 0)
            ++root;
        scan = root;
        int previous = 0, end = placed;
        for (;;) {
            const int depth = level_pass(IA, JA, NEW2OLD, MARKS, placed, root, end);
            // The last node placed lies in the deepest level, which makes it a better end to start
            // from.
            root = NEW2OLD[end - 1];
            // Without clearing, the next pass would find its neighbours already marked and stop at
            // the root.
            for (int q = placed; q < end; ++q)
                MARKS[NEW2OLD[q] - 1] = 0;
            // On a symmetric pattern the depth cannot fall from pass to pass, so it settles. For
            // the path 2-1-3, root 1 gives depth 2, root 3 gives 3, and root 2 gives 3 again,
            // leaving the order 2, 1, 3.
            if (depth == previous)
                break;
            previous = depth;
        }
        for (int q = placed; q < end; ++q)
            MARKS[NEW2OLD[q] - 1] = placed_for_good;
        placed = end;
    }
}

void min_degr_order1(const int* IA, const int* JA, int* NEW2OLD, int* OLD2NEW, const int* N,
                     int* BAND)
{
    const int n = *N;
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 0);
    const std::size_t nnz = static_cast<std::size_t>(n > 0 ? IA[n] - 1 : 0);
    const char* tag = "min_degr_order1";
    auto marks = work<int>(un, tag);
    auto iat = work<int>(un + 1, tag);
    auto jat = work<int>(nnz, tag);
    auto ips = work<int>(un + 1, tag);
    if (!marks || !iat || !jat || !ips)
        return;
    // The order matters: the transpose feeds both symmetrizing calls, and cr_lnds leaves marks at
    // 0 for cr_lnts.
    cr_transp(IA, JA, iat.get(), jat.get(), marks.get(), N);
    cr_lnds(IA, JA, iat.get(), jat.get(), ips.get(), marks.get(), N);
    // Symmetrizing only adds entries, so equal end pointers mean the pattern is already symmetric
    // and can be used directly.
    if (ips[un] == IA[un]) {
        min_degr_order_itiou(IA, JA, NEW2OLD, marks.get(), N);
    } else {
        auto jas = work<int>(static_cast<std::size_t>(ips[un] - 1), tag);
        if (!jas)
            return;
        cr_lnts(IA, JA, iat.get(), jat.get(), jas.get(), marks.get(), N);
        min_degr_order_itiou(ips.get(), jas.get(), NEW2OLD, marks.get(), N);
    }
    // Inverts the permutation: NEW2OLD = 3, 1, 2 gives OLD2NEW = 2, 3, 1.
    for (int k = 1; k <= n; ++k)
        OLD2NEW[NEW2OLD[k - 1] - 1] = k;
    *BAND = check_haba(IA, JA, OLD2NEW, N);
    const float ratio = static_cast<float>(*BAND) / static_cast<float>(n);
    std::printf(" 現数 =%12d\t幅 =%12d\t比 =%15.8G\n", n, *BAND, static_cast<double>(ratio));
    std::fflush(stdout);
}

void min_degr_order0(const int* LND, const int* LNT, int* NEW2OLD, int* OLD2NEW, const int* N,
                     int* BAND)
{
    const int n = *N;
    auto ia = work<int>(static_cast<std::size_t>(n > 0 ? n : 0) + 1, "min_degr_order0");
    if (!ia)
        return;
    // Counts 2, 3, 1 become the 1-based pointers 1, 3, 6, 7.
    ia[0] = 1;
    for (int i = 0; i < n; ++i)
        ia[i + 1] = ia[i] + LND[i];
    min_degr_order1(ia.get(), LNT, NEW2OLD, OLD2NEW, N, BAND);
}

void min_degr(const int* LND, const int* LNT, const int* N)
{
    const std::size_t n = static_cast<std::size_t>(*N > 0 ? *N : 0);
    auto a = work<int>(n, "min_degr");
    auto b = work<int>(n, "min_degr");
    int band = 0;
    if (a && b)
        min_degr_order0(LND, LNT, a.get(), b.get(), N, &band);
}

void usemdord(double* AD, double* ALU, double* V1, double* V2, int* LNT, int* LND,
              int* NUMBERING, const int* ND, const int* NS)
{
    const int nd = *ND;
    const std::size_t un = static_cast<std::size_t>(nd > 0 ? nd : 0);
    const std::size_t ns = static_cast<std::size_t>(*NS > 0 ? *NS : 0);
    const char* tag = "usemdord";
    // Everything is had before NUMBERING is written, so that a failure
    // leaves all outputs as they were.
    auto new2old = work<int>(un, tag);
    // Serves both the nd-long vectors and the entries of ALU, hence the larger size. The sum of
    // LND must not exceed NS.
    auto vals = work<double>(ns > un ? ns : un, tag);
    auto cols = work<int>(ns, tag);
    auto start = work<int>(un + 1, tag);
    auto counts = work<int>(un, tag);
    if (!new2old || !vals || !cols || !start || !counts)
        return;
    int old_band = 0, row = 0;
    msurband(LNT, LND, &old_band, &row, ND);
    int new_band = old_band;  // kept when the numbering cannot be made
    min_degr_order0(LND, LNT, new2old.get(), NUMBERING, ND, &new_band);
    // The float 0.8 widens to slightly more than 0.8, so a fall from 100 to exactly 80 still
    // renumbers. An unchanged bandwidth, also after a failed ordering, ends here.
    if (static_cast<double>(new_band) >= static_cast<double>(0.8f) * old_band) {
        std::printf(" tidimarann!!!!; nbd=%12d nb1=%12d\n", old_band, new_band);
        std::fflush(stdout);
        for (int i = 0; i < nd; ++i)
            NUMBERING[i] = i + 1;
        return;
    }
    // Position i takes the value of old variable new2old[i], through vals because an in-place move
    // would overwrite values still needed. Afterwards old variable i is found at position
    // NUMBERING(i).
    for (double* v : {AD, V1, V2}) {
        for (int i = 0; i < nd; ++i)
            vals[i] = v[new2old[i] - 1];
        for (int i = 0; i < nd; ++i)
            v[i] = vals[i];
    }
    // Offsets and counts of the old rows are saved here, because LND is overwritten at the end.
    start[0] = 0;
    for (int i = 0; i < nd; ++i) {
        start[i + 1] = start[i] + LND[i];
        counts[i] = LND[i];
    }
    int at = 0;
    for (int i = 0; i < nd; ++i) {
        // Whole rows are copied in their new order and their columns renamed; entries keep their
        // order within the row, so columns may no longer ascend.
        const int old = new2old[i] - 1;
        for (int e = start[old]; e < start[old + 1]; ++e, ++at) {
            vals[at] = ALU[e];
            cols[at] = NUMBERING[LNT[e] - 1];
        }
    }
    for (int e = 0; e < at; ++e) {
        ALU[e] = vals[e];
        LNT[e] = cols[e];
    }
    for (int i = 0; i < nd; ++i)
        LND[i] = counts[new2old[i] - 1];
}

} // extern "C"

// Test-only stand-in for the set-up routines before the symbolic analysis,
// linked until their implementations are merged: checks for zero and NaN
// rows only, an extraction that extracts nothing, the scaled core, sorted
// lists, every entry significant and a plain nested dissection by
// breadth-first levels. Delete this file when the
// real routines are in solverlib/direct; the tests that need them run then.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "orx_log.hpp"
#include "setup_routines.hpp"

// Turns a matrix into a row-scaled core, a symmetric pattern and a tree of elimination blocks. The
// functions exchange everything through caller arrays whose stored numbers start at 1, hence the
// -1 in the subscripts. test_wosh screens the rows, then the maps from dir_tyushutsu tell
// rewrite_a which rows and columns enter the core. The core's entries are ranked by size and
// flagged, and the flagged ones give the symmetric pattern. split_gen20 cuts that pattern into
// blocks, and form_gr_jun20 renumbers these so that the deepest come first.
bool direct_setup_standin = true;

void bangou_seijou_ka(const int*, const int*, int, int&) {}

// Row i has its diagonal in AD and its other entries in ALU from iptr[i-1] up to, but not
// including, iptr[i]. info is written only when a row is refused, so the caller must preset it.
void test_wosh(const double* AD, const double* ALU, const int* iptr, const int* LNT,
               double* rowsum, double* colsum, int ND, int& info)
{
    std::fill(colsum, colsum + ND, 0.0);
    for (int i = 1; i <= ND; ++i) {
        rowsum[i - 1] = std::fabs(AD[i - 1]);
        colsum[i - 1] += std::fabs(AD[i - 1]);
        for (int k = iptr[i - 1]; k < iptr[i]; ++k) {
            rowsum[i - 1] += std::fabs(ALU[k - 1]);
            colsum[LNT[k - 1] - 1] += std::fabs(ALU[k - 1]);
        }
    }
    for (int i = 1; i <= ND; ++i)
        if (rowsum[i - 1] == 0.0) {
            char line[111];
            std::snprintf(line, sizeof line, " %d zero equation", i);
            orx_dbg(line, 110);
            info = 10;
            return;
        }
    // A NaN sum compares unequal to 0.0 and so passes the loop above. One NaN entry is enough to
    // make its whole row sum NaN. A zero row anywhere is reported before any NaN row.
    for (int i = 1; i <= ND; ++i)
        if (std::isnan(rowsum[i - 1])) {
            orx_dbg(" large (NaN) elements!!!", 110);
            info = 50;
            return;
        }
}

// Keeps all ND unknowns in the core: the four maps are the identity and count is ND, so with these
// maps core position p is equation p.
void dir_tyushutsu(const double*, const double*, const int*, const int*, double*, double*,
                   double*, int*, int*, int*, int*, int*, char*, int* prow, int* pcol,
                   int* rowpos, int* colpos, double, int ND, int& count, int&)
{
    for (int i = 1; i <= ND; ++i)
        prow[i - 1] = pcol[i - 1] = rowpos[i - 1] = colpos[i - 1] = i;
    count = ND;
}

// Core row p is equation prow[p-1], diagonal first, divided by the sum of its absolute values: 6,
// -1, -1 has sum 8 and becomes 0.75, -0.125, -0.125. On return rowsum holds these divisors by core
// row, and colsum the column sums of the scaled values. A row of zeros would divide by zero, which
// is why test_wosh has to come first.
void rewrite_a(const double* AD, const double* ALU, const int* iptr, const int* LNT,
               double* rowsum, double* colsum, double* acore, int* iacore, int* jacore,
               const int* prow, const int* colpos, int ntot)
{
    int fill = 1;
    iacore[0] = 1;
    std::fill(colsum, colsum + ntot, 0.0);
    for (int p = 1; p <= ntot; ++p) {
        const int i = prow[p - 1];
        const int start = fill;
        auto add = [&](double v, int col) {
            // Columns placed after ntot lie outside the core. They are dropped before the sum is
            // taken, so the scaling counts kept entries only.
            if (colpos[col - 1] > ntot)
                return;
            acore[fill - 1] = v;
            jacore[fill - 1] = colpos[col - 1];
            ++fill;
        };
        add(AD[i - 1], i);
        for (int k = iptr[i - 1]; k < iptr[i]; ++k)
            add(ALU[k - 1], LNT[k - 1]);
        double sum = 0.0;
        for (int e = start; e < fill; ++e)
            sum += std::fabs(acore[e - 1]);
        rowsum[p - 1] = sum;
        for (int e = start; e < fill; ++e) {
            acore[e - 1] /= sum;
            colsum[jacore[e - 1] - 1] += std::fabs(acore[e - 1]);
        }
        iacore[p] = fill;
    }
}

// Lists entry numbers, not values, by falling magnitude within each row and column. One sort over
// all entries is enough: dealing them out in that order leaves each list sorted. A row with
// entries 1, 2, 3 of size 0.2, 0.7, 0.1 gets 2, 1, 3; ties keep entry order.
void cr_inf_ord8(const double* acore, const int* iacore, const int* jacore, const int* iccore,
                 const int* ircore, int* rowsrt, int* colsrt, int ntot, int&)
{
    const int nnz = iacore[ntot] - 1;
    std::vector<int> order(nnz);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::fabs(acore[a - 1]) > std::fabs(acore[b - 1]);
    });
    // Working copies serve as fill positions, since iacore and iccore must keep the list starts.
    std::vector<int> rc(iacore, iacore + ntot), cc(iccore, iccore + ntot);
    for (int e : order) {
        rowsrt[rc[ircore[e - 1] - 1]++ - 1] = e;
        colsrt[cc[jacore[e - 1] - 1]++ - 1] = e;
    }
}

void mark_sgnf81(const double*, const int* iacore, const int*, const int*, const int*,
                 const int*, const int*, const double*, int ntot, int*, double*, double*,
                 double*, char* sgnf, double, int)
{
    // The flag is the character '1', which symmetric compares against, not the number 1. One is
    // set per core entry, with no terminator.
    std::fill(sgnf, sgnf + (iacore[ntot] - 1), '1');
}

namespace {
// Union of the pattern and its transpose (counting only when jas is null).
void symmetric(const int* ia, const int* ja, const char* sgnf, int* ias, int* jas, int n)
{
    std::vector<std::vector<int>> adj(n);
    for (int i = 1; i <= n; ++i)
        for (int e = ia[i - 1]; e < ia[i]; ++e) {
            if (sgnf != nullptr && sgnf[e - 1] != '1')
                continue;
            // Each entry is recorded from both ends. A diagonal entry therefore lands twice in the
            // same list, as does a pair stored in both triangles; the sort and unique below reduce
            // them to one.
            adj[i - 1].push_back(ja[e - 1]);
            adj[ja[e - 1] - 1].push_back(i);
        }
    ias[0] = 1;
    for (int i = 1; i <= n; ++i) {
        auto& a = adj[i - 1];
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        if (jas != nullptr)
            std::copy(a.begin(), a.end(), jas + (ias[i - 1] - 1));
        ias[i] = ias[i - 1] + static_cast<int>(a.size());
    }
}
}  // namespace

// Counts with every entry included, so iasym[ntot] - 1 is an upper bound on the length renew_lnts
// needs for jasym.
void calc_symm_max(const int* iacore, const int* jacore, int* iasym, int ntot, int&)
{
    symmetric(iacore, jacore, nullptr, iasym, nullptr, ntot);
}

void renew_lnts(const int* iacore, const int* jacore, const char* sgnf, int* iasym, int* jasym,
                int ntot, int&)
{
    symmetric(iacore, jacore, sgnf, iasym, jasym, ntot);
}

namespace {

// Nested dissection by breadth-first levels: the middle level of a search
// from a far vertex separates the lower and the upper levels.
struct nd_builder {
    const int* ia;
    const int* ja;
    // mark tells which vertices belong to the set being searched; level is meaningful only for
    // vertices the latest search reached.
    std::vector<int> mark, level, order;  // order: vertices in post-order
    struct block {
        int first, last, depth;
        std::vector<int> kids;
    };
    std::vector<block> blocks;

    // Visits the vertices marked tag that can be reached from start, marking them tag + 1 on the
    // way. The queue fills in order of level, so its last vertex is a farthest one. The marks of
    // the set are put back to tag, so a second search can follow.
    std::vector<int> bfs(const std::vector<int>& set, int start, int tag, int& far, int& maxlev)
    {
        std::vector<int> queue = {start};
        level[start - 1] = 0;
        mark[start - 1] = tag + 1;
        for (std::size_t h = 0; h < queue.size(); ++h) {
            const int v = queue[h];
            for (int e = ia[v - 1]; e < ia[v]; ++e) {
                const int w = ja[e - 1];
                if (mark[w - 1] == tag) {
                    mark[w - 1] = tag + 1;
                    level[w - 1] = level[v - 1] + 1;
                    queue.push_back(w);
                }
            }
        }
        far = queue.back();
        maxlev = level[far - 1];
        for (int v : set)
            mark[v - 1] = tag;
        return queue;
    }

    // Returns the 1-based number of the block made for set. Children are cut first, so their
    // vertices and blocks precede their parent's. On a path of 9 vertices maxlev is 8 and level 4
    // separates: the two halves become blocks 1..4 and 5..8, and the separator is block 9..9.
    int cut(std::vector<int> set, int depth, int& tag)
    {
        // Steps by two because bfs also uses tag + 1; marks left by other sets can then never
        // match.
        tag += 2;
        const int t = tag;
        for (int v : set)
            mark[v - 1] = t;
        int far = 0, maxlev = 0;
        std::vector<int> reached;
        if (set.size() > 8) {
            bfs(set, set[0], t, far, maxlev);
            reached = bfs(set, far, t, far, maxlev);
        }
        std::vector<int> kids;
        std::vector<int> sep;
        // With maxlev of at least 2, level 0 falls below mid and maxlev above it. Both parts are
        // non-empty and smaller than set, so the recursion ends. Small or closely coupled sets
        // become a single block.
        if (set.size() > 8 && maxlev >= 2) {
            const int mid = maxlev / 2;
            std::vector<int> lo, hi, inreach(0);
            for (int v : reached)
                mark[v - 1] = t + 1;
            for (int v : set) {
                // Unreached vertices have a stale level, so the mark is tested first. They have no
                // edge to the reached ones and can join either side without spoiling the
                // separator.
                if (mark[v - 1] != t + 1)
                    hi.push_back(v);
                else if (level[v - 1] < mid)
                    lo.push_back(v);
                else if (level[v - 1] > mid)
                    hi.push_back(v);
                else
                    sep.push_back(v);
            }
            for (int v : set)
                mark[v - 1] = 0;
            for (auto* part : {&lo, &hi})
                if (!part->empty())
                    kids.push_back(cut(*part, depth + 1, tag));
        } else {
            sep = set;
            for (int v : set)
                mark[v - 1] = 0;
        }
        block b;
        b.first = static_cast<int>(order.size()) + 1;
        order.insert(order.end(), sep.begin(), sep.end());
        b.last = static_cast<int>(order.size());
        b.depth = depth;
        b.kids = kids;
        blocks.push_back(b);
        return static_cast<int>(blocks.size());
    }
};

}  // namespace

// The root is the last block, at depth 1. Every block holds at least one vertex when ntot is
// positive, so there are at most ntot blocks; blkp needs one place more. The children of block k
// are blklist[blkp[k-1]-1] up to blklist[blkp[k]-2].
int split_gen20(int* perm, int* blklev, int* blkf, int* blkl, const int* iasym,
                const int* jasym, int* blkp, int* blklist, int ntot, int&)
{
    nd_builder nd{iasym, jasym, std::vector<int>(ntot, 0), std::vector<int>(ntot, 0), {}, {}};
    std::vector<int> all(ntot);
    std::iota(all.begin(), all.end(), 1);
    int tag = 0;
    nd.cut(all, 1, tag);
    std::copy(nd.order.begin(), nd.order.end(), perm);
    int fill = 1;
    blkp[0] = 1;
    for (std::size_t k = 0; k < nd.blocks.size(); ++k) {
        blklev[k] = nd.blocks[k].depth;
        blkf[k] = nd.blocks[k].first;
        blkl[k] = nd.blocks[k].last;
        for (int c : nd.blocks[k].kids)
            blklist[fill++ - 1] = c;
        blkp[k + 1] = fill;
    }
    return static_cast<int>(nd.blocks.size());
}

// A counting sort by depth that keeps the order within a depth, so children still come before
// parents. nlev must be at least the largest depth. Depths 2, 3, 3, 2, 1 with nlev 3 give lev = 1,
// 3, 5, 6 and new numbers 3, 1, 2, 4, 5.
void form_gr_jun20(const int* blklev, int* lev, int nlev, int nparts, int ntot, int* perm,
                   int* blkf, int* blkl, int* blkp, int* blklist, int&)
{
    std::vector<int> fillp(nlev), newnum(nparts), oldof(nparts), nperm(ntot), nf(nparts),
        nl(nparts), np(nparts + 1), nlist;
    lev[0] = 1;
    for (int g = 1; g <= nlev; ++g)
        lev[g] = 0;
    for (int k = 0; k < nparts; ++k)
        ++lev[nlev - blklev[k] + 1];
    // After this sum, group g covers blocks lev[g-1] to lev[g] - 1, and lev[nlev] is nparts + 1.
    for (int g = 1; g <= nlev; ++g)
        lev[g] += lev[g - 1];
    std::copy(lev, lev + nlev, fillp.begin());
    for (int k = 0; k < nparts; ++k) {
        const int j = fillp[nlev - blklev[k]]++;
        newnum[k] = j;
        oldof[j - 1] = k + 1;
    }
    int q = 1;
    np[0] = 1;
    for (int j = 1; j <= nparts; ++j) {
        const int k = oldof[j - 1];
        nf[j - 1] = q;
        for (int p = blkf[k - 1]; p <= blkl[k - 1]; ++p)
            nperm[q++ - 1] = perm[p - 1];
        nl[j - 1] = q - 1;
        // Child numbers must be translated as well, since the list still refers to blocks by their
        // old numbers.
        for (int c = blkp[k - 1]; c < blkp[k]; ++c)
            nlist.push_back(newnum[blklist[c - 1] - 1]);
        np[j] = static_cast<int>(nlist.size()) + 1;
    }
    // The results are copied back only now, because the loop above reads the old arrays in a
    // different order from the one it writes.
    std::copy(nperm.begin(), nperm.end(), perm);
    std::copy(nf.begin(), nf.end(), blkf);
    std::copy(nl.begin(), nl.end(), blkl);
    std::copy(np.begin(), np.end(), blkp);
    std::copy(nlist.begin(), nlist.end(), blklist);
}

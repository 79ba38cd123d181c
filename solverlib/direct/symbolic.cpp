// Symbolic factorisation: the structure of every block by a merge into one
// sorted linked list (kuttuk), and from it the capacity estimates that the
// numeric factorisation sizes its stores with (symb_razl_20). Only two level
// groups of structures are held at a time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "direct_alloc.hpp"
#include "factor_routines.hpp"

namespace {

// Larger than any position: the end of the sorted list.
constexpr int link_end = 2140000000;

}  // namespace

void kuttuk(const int* ia, const int* ja, const int* perm, const int* iperm, const int* strct,
            int* out, const int* ptr, int* len, const int* blkp, const int* blklist, int* link,
            int f, int l, int k)
{
    if (l < f) {
        len[k - 1] = 0;
        return;
    }
    for (int p = f; p < l; ++p)
        link[p - 1] = p + 1;
    link[l - 1] = link_end;

    // Walks start at l, or at the last insertion when the new position lies
    // beyond it (the list is sorted, so the place found is the same).
    int last = l;
    auto insert = [&](int q) {
        int prev = q > last ? last : l;
        int cur = link[prev - 1];
        while (cur < q) {
            prev = cur;
            cur = link[cur - 1];
        }
        link[prev - 1] = q;
        link[q - 1] = cur;
        last = q;
    };

    for (int p = f; p <= l; ++p) {
        const int v = perm[p - 1];
        for (int e = ia[v - 1]; e < ia[v]; ++e) {
            const int q = iperm[ja[e - 1] - 1];
            if (q > l && link[q - 1] == 0)
                insert(q);
        }
    }
    for (int c = blkp[k - 1]; c < blkp[k]; ++c) {
        const int j = blklist[c - 1];
        const int* s = strct + (ptr[j - 1] - 1);
        for (int t = 0; t < len[j - 1]; ++t) {
            const int q = iperm[s[t] - 1];
            if (q <= l || link[q - 1] != 0)
                continue;
            insert(q);
        }
    }

    int* o = out + (ptr[k - 1] - 1);
    int count = 0;
    for (int p = f; p != link_end; ++count) {
        o[count] = perm[p - 1];
        const int next = link[p - 1];
        link[p - 1] = 0;
        p = next;
    }
    len[k - 1] = count;
}

namespace {

// One factor's half of the work: the buffers of the current and the
// previous level group and the per-block starts and lengths.
struct structure_half {
    std::vector<int> cur, prev, start, len;
    std::int64_t room = 0;

    bool make(int ntot, int nparts)
    {
        room = 3 * static_cast<std::int64_t>(std::max(ntot, 1));
        return dir_alloc(cur, room) && dir_alloc(prev, room) && dir_alloc(start, nparts) &&
               dir_alloc(len, nparts);
    }
    // Room for a list of up to ntot entries from pos on.
    bool reserve(std::int64_t pos, int ntot)
    {
        if (pos + ntot <= room)
            return true;
        const std::int64_t want = std::max(2 * room, pos + ntot);
        if (!dir_fits_int(want) || !dir_grow(cur, want) || !dir_grow(prev, want))
            return false;
        room = want;
        return true;
    }
    // Keeps only the positions above the block: drops its nb own entries.
    void drop_own(std::int64_t pos, int cl, int nb, int k)
    {
        std::copy(cur.begin() + (pos - 1 + nb), cur.begin() + (pos - 1 + cl),
                  cur.begin() + (pos - 1));
        len[k - 1] = cl - nb;
    }
};

}  // namespace

void symb_razl_20(const int* lev, const int* rperm, const int* cperm, const int* ia,
                  const int* ja, const int* blkf, const int* blkl, int nparts, int nlev,
                  const int* blkp, const int* blklist, std::int64_t* kinf, int ntot, int& ierr)
{
    const std::int64_t nnz = ia[ntot] - 1;
    std::vector<int> irp, icp, link, itr, jtr;
    structure_half lo, up;
    if (!dir_alloc(irp, ntot) || !dir_alloc(icp, ntot) || !dir_alloc(link, ntot) ||
        !dir_alloc(itr, ntot + 1) || !dir_alloc(jtr, nnz) || !lo.make(ntot, nparts) ||
        !up.make(ntot, nparts)) {
        ierr = dir_no_storage;
        dir_log_code("symb_razl_20", dir_no_storage, 120);
        return;
    }
    for (int p = 1; p <= ntot; ++p) {
        irp[rperm[p - 1] - 1] = p;
        icp[cperm[p - 1] - 1] = p;
    }
    // Transposed pattern, each list in increasing row order.
    for (std::int64_t e = 0; e < nnz; ++e)
        ++itr[ja[e]];
    itr[0] = 1;
    for (int j = 1; j <= ntot; ++j)
        itr[j] += itr[j - 1];
    {
        std::vector<int>& fill = link;  // cursor copy, cleared again below
        std::copy(itr.begin(), itr.end() - 1, fill.begin());
        for (int i = 1; i <= ntot; ++i)
            for (int e = ia[i - 1]; e < ia[i]; ++e)
                jtr[fill[ja[e - 1] - 1]++ - 1] = i;
        std::fill(link.begin(), link.end(), 0);
    }

    std::int64_t k3 = 1, k4 = 1, k5 = 1, k6 = 1, k7 = 0, k8 = 0, k9 = 0;
    for (int g = 1; g <= nlev; ++g) {
        std::int64_t pl = 1, pu = 1, w = 1;
        for (int k = lev[g - 1]; k < lev[g]; ++k) {
            const int f = blkf[k - 1], l = blkl[k - 1];
            const std::int64_t nb = l - f + 1;
            lo.start[k - 1] = static_cast<int>(pl);
            up.start[k - 1] = static_cast<int>(pu);
            if (!lo.reserve(pl, ntot) || !up.reserve(pu, ntot)) {
                ierr = dir_no_storage;
                dir_log_code("symb_razl_20", dir_no_storage, 120);
                return;
            }
            kuttuk(itr.data(), jtr.data(), rperm, irp.data(), lo.prev.data(), lo.cur.data(),
                   lo.start.data(), lo.len.data(), blkp, blklist, link.data(), f, l, k);
            kuttuk(ia, ja, cperm, icp.data(), up.prev.data(), up.cur.data(), up.start.data(),
                   up.len.data(), blkp, blklist, link.data(), f, l, k);
            const std::int64_t cl = lo.len[k - 1], cu = up.len[k - 1];
            const std::int64_t tri = nb * (nb + 1) / 2;
            k3 += cl * nb - tri;
            k4 += cu * nb - tri;
            k5 += cl - 1;
            k6 += cu - 1;
            k7 = std::max(k7, pl + cl);
            k8 = std::max(k8, pu + cu);
            k9 = std::max(k9, cl * cu + w);
            lo.drop_own(pl, static_cast<int>(cl), static_cast<int>(nb), k);
            up.drop_own(pu, static_cast<int>(cu), static_cast<int>(nb), k);
            pl += cl - nb;
            pu += cu - nb;
            w += (cl - nb) * (cu - nb);
        }
        if (g < nlev) {
            std::copy(lo.cur.begin(), lo.cur.begin() + (pl - 1), lo.prev.begin());
            std::copy(up.cur.begin(), up.cur.begin() + (pu - 1), up.prev.begin());
        }
    }
    kinf[2] = k3;
    kinf[3] = k4;
    kinf[4] = k5;
    kinf[5] = k6;
    kinf[6] = k7;
    kinf[7] = k8;
    kinf[8] = k9;
}

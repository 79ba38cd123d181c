// Level-ordered block numbering: the deepest level first, the roots last,
// with the elimination order rewritten so blocks stay contiguous.
#include <cstdint>
#include <vector>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Renumbers the blocks with a stable counting sort on level, then carries the index ranges, the
// permutation and the block lists over to the new numbers. Everything is built in scratch arrays
// and copied back at the end, because the old ranges and lists are still read while the new ones
// are formed. blklev must lie in 1..nlev and is left in the old numbering.
void form_gr_jun20(const int* blklev_, int* lev_, int nlev, int nparts, int ntot, int* perm_,
                   int* blkf_, int* blkl_, int* blkp_, int* blklist_, int& ierr)
{
    one_based blklev{blklev_}; one_based lev{lev_}; one_based perm{perm_}; one_based blkf{blkf_};
    one_based blkl{blkl_};
    one_based blkp{blkp_}; one_based blklist{blklist_};
    const std::int64_t np = nparts;
    std::vector<int> o2n_v, n2o_v, nf_v, nl_v, fill_v, nperm_v, np_v, nlist_v;
    if (!direct_alloc(o2n_v, np) || !direct_alloc(n2o_v, np) || !direct_alloc(nf_v, np) ||
        !direct_alloc(nl_v, np) || !direct_alloc(fill_v, nlev) || !direct_alloc(nperm_v, ntot) ||
        !direct_alloc(np_v, np + 1) || !direct_alloc(nlist_v, np)) {
        // Nothing of the caller's has been changed yet, and ierr is written only on this path.
        direct_log_code(110, "form_gr_jun20", direct_no_memory);
        ierr = direct_no_memory;
        return;
    }
    one_based o2n{o2n_v.data()}; one_based n2o{n2o_v.data()}; one_based nf{nf_v.data()};
    one_based nl{nl_v.data()};
    one_based fill{fill_v.data()}; one_based nperm{nperm_v.data()}; one_based nptr{np_v.data()};
    one_based nlist{nlist_v.data()};

    lev(1) = 1;
    for (int g = 2; g <= nlev + 1; ++g)
        lev(g) = 0;
    // Level nlev is counted in lev(2) and level 1 in lev(nlev + 1), so the running sum turns
    // lev(g) into the first new number of group g. Levels 1, 3, 2, 3 with nlev = 3 give lev = 1,
    // 3, 4, 5.
    for (int k = 1; k <= nparts; ++k)
        ++lev(nlev - blklev(k) + 2);
    for (int g = 1; g <= nlev; ++g)
        lev(g + 1) += lev(g);

    for (int g = 1; g <= nlev; ++g)
        fill(g) = lev(g);
    for (int k = 1; k <= nparts; ++k) {
        // Blocks of equal level keep their old order; the levels above give o2n = 4, 1, 3, 2.
        int j = fill(nlev + 1 - blklev(k))++;
        o2n(k) = j;
        n2o(j) = k;
    }

    int q = 1;
    for (int j = 1; j <= nparts; ++j) {
        int k = n2o(j);
        nf(j) = q;
        // Taken before q advances: an old range 5..7 placed at q = 1 becomes 1..3.
        nl(j) = q + blkl(k) - blkf(k);
        for (int p = blkf(k); p <= blkl(k); ++p)
            nperm(q++) = perm(p);
    }

    int place = 1;
    nptr(1) = 1;
    for (int j = 1; j <= nparts; ++j) {
        int k = n2o(j);
        // List entries are block numbers too, so they are translated as well as moved. The lists
        // may hold at most nparts entries in total, the size of nlist.
        for (int c = blkp(k); c < blkp(k + 1); ++c)
            nlist(place++) = o2n(blklist(c));
        nptr(j + 1) = place;
    }

    for (int p = 1; p <= ntot; ++p)
        perm(p) = nperm(p);
    for (int j = 1; j <= nparts; ++j) {
        blkf(j) = nf(j);
        blkl(j) = nl(j);
    }
    for (int j = 1; j <= nparts + 1; ++j)
        blkp(j) = nptr(j);
    for (int c = 1; c < place; ++c)
        blklist(c) = nlist(c);
}

// The set-up of the direct solver up to the block tree.
#include "setup_pipeline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "setup_routines.hpp"

namespace direct_test {

namespace {

// Runs the set-up stages of the direct solver in sequence and gathers in one setup_state the
// arrays that each stage hands to the next. run_setup checks the matrix, extracts a core of ntot
// rows, rebuilds its column structure and takes a block tree from ordering or, for a small core,
// from one_block. Stage codes travel in s.info, and stops decides which of them end the run: 99
// and 10000 do, 100 and 9999 do not. An early return leaves the tree unfilled or partly filled, so
// info and ntot must be read first.
bool stops(int info) { return (info >= 1 && info <= 99) || info >= 10000; }

// Column pointers of the core and the row of every entry.
void column_structure(setup_state& s)
{
    int n = s.ntot;
    std::fill(s.iccore.begin(), s.iccore.end(), 0);
    // Counts go in one slot to the right, column j in iccore[j], so that the running sum below can
    // work in place.
    for (int e = 1; e < s.iacore[n]; ++e)
        ++s.iccore[s.jacore[e - 1]];
    int place = 1;
    for (int j = 1; j <= n + 1; ++j) {
        // Slot j is read before the next pass overwrites it, and the guard avoids reading past the
        // end at j = n + 1. Counts 2, 0, 1 become pointers 1, 3, 3, 4.
        int count = j <= n ? s.iccore[j] : 0;
        s.iccore[j - 1] = place;
        place += count;
    }
    for (int i = 1; i <= n; ++i)
        for (int e = s.iacore[i - 1]; e < s.iacore[i]; ++e)
            s.ircore[e - 1] = i;
}

void one_block(setup_state& s)
{
    s.nparts = 1;
    s.nlev = 1;
    s.perm.resize(s.ntot);
    for (int p = 1; p <= s.ntot; ++p)
        s.perm[p - 1] = p;
    s.blklev = {1};
    s.blkf = {1};
    s.blkl = {s.ntot};
    // Equal pointers give the single block an empty child list.
    s.blkp = {1, 1};
    s.blklist.clear();
    s.lev = {1, 2};
}

void ordering(setup_state& s, double dropfrac, int mincnt)
{
    int n = s.ntot;
    int nnz = s.iacore[n] - 1;
    std::vector<int> iwork(8 * static_cast<std::size_t>(n));
    std::vector<double> dwork(3 * static_cast<std::size_t>(n));
    std::fill(s.sgnf.begin(), s.sgnf.begin() + nnz, '0');
    mark_sgnf81(s.acore.data(), s.iacore.data(), s.jacore.data(), s.iccore.data(),
                s.ircore.data(), s.rowsrt.data(), s.colsrt.data(), s.colsum.data(), n,
                iwork.data(), dwork.data(), dwork.data() + n, dwork.data() + 2 * n,
                s.sgnf.data(), dropfrac, mincnt);
    std::fill(iwork.begin(), iwork.end(), 0);
    renew_lnts(s.iacore.data(), s.jacore.data(), s.sgnf.data(), s.iasym.data(),
               s.jasym.data(), n, s.info);
    if (stops(s.info))
        return;
    s.perm.resize(n);
    for (int p = 1; p <= n; ++p)
        s.perm[p - 1] = p;
    // The work array is cut into depths at 0, first positions at n, last positions at 2n, child
    // pointers at 3n and child lists at 5n.
    int* w = iwork.data();
    s.nparts = split_gen20(s.perm.data(), w, w + n, w + 2 * n, s.iasym.data(), s.jasym.data(),
                           w + 3 * n, w + 5 * n, n, s.info);
    if (stops(s.info))
        return;
    s.nlev = 0;
    for (int k = 0; k < s.nparts; ++k)
        s.nlev = std::max(s.nlev, w[k]);
    s.lev.resize(s.nlev + 1);
    form_gr_jun20(w, s.lev.data(), s.nlev, s.nparts, n, s.perm.data(), w + n, w + 2 * n,
                  w + 3 * n, w + 5 * n, s.info);
    if (stops(s.info))
        return;
    s.blkf.assign(w + n, w + n + s.nparts);
    s.blkl.assign(w + 2 * n, w + 2 * n + s.nparts);
    s.blkp.assign(w + 3 * n, w + 3 * n + s.nparts + 1);
    // The last child pointer is one past the list, so blkp has to be copied first.
    s.blklist.assign(w + 5 * n, w + 5 * n + s.blkp.back() - 1);
    // The depths in the new numbering: group g holds depth nlev + 1 - g.
    s.blklev.assign(s.nparts, 0);
    for (int g = 1; g <= s.nlev; ++g)
        for (int j = s.lev[g - 1]; j < s.lev[g]; ++j)
            s.blklev[j - 1] = s.nlev + 1 - g;
}

} // namespace

setup_state run_setup(const ns22& a, double dropfrac, int mincnt, setup_path path)
{
    setup_state s;
    int nd = a.nd;
    s.nd = nd;
    bangou_seijou_ka(a.iptr.data(), a.lnt.data(), nd, s.info);
    // Stricter than stops: here a code such as 200 ends the run too.
    if (s.info != 0)
        return s;
    s.rowsum.resize(nd);
    s.colsum.resize(nd);
    test_wosh(a.ad.data(), a.alu.data(), a.iptr.data(), a.lnt.data(), s.rowsum.data(),
              s.colsum.data(), nd, s.info);
    if (stops(s.info))
        return s;

    // Room for nd diagonals and iptr[nd] - 1 other entries: nd = 3 with iptr[3] = 5 gives 7.
    std::size_t nnz = static_cast<std::size_t>(a.iptr[nd]) + nd - 1;
    s.acore.resize(nnz);
    s.iacore.resize(nd + 1);
    s.jacore.resize(nnz);
    s.iccore.resize(nd + 1);
    s.ircore.resize(nnz);
    s.colsrt.resize(nnz);
    s.sgnf.assign(nnz, '1');
    s.prow.resize(nd);
    s.pcol.resize(nd);
    s.rowpos.resize(nd);
    s.colpos.resize(nd);
    int count = 0;
    dir_tyushutsu(a.ad.data(), a.alu.data(), a.iptr.data(), a.lnt.data(), s.rowsum.data(),
                  s.colsum.data(), s.acore.data(), s.iacore.data(), s.jacore.data(),
                  s.iccore.data(), s.ircore.data(), s.colsrt.data(), s.sgnf.data(),
                  s.prow.data(), s.pcol.data(), s.rowpos.data(), s.colpos.data(), 1e-16, nd,
                  count, s.info);
    if (stops(s.info))
        return s;
    s.ntot = count;
    if (s.ntot == 0)
        return s;
    int n = s.ntot;

    rewrite_a(a.ad.data(), a.alu.data(), a.iptr.data(), a.lnt.data(), s.rowsum.data(),
              s.colsum.data(), s.acore.data(), s.iacore.data(), s.jacore.data(),
              s.prow.data(), s.colpos.data(), n);
    s.iasym.resize(n + 1);
    calc_symm_max(s.iacore.data(), s.jacore.data(), s.iasym.data(), n, s.info);
    if (stops(s.info))
        return s;
    s.jasym.resize(s.iasym[n] - 1);
    s.rowsrt.resize(nnz);
    // rewrite_a is not handed iccore or ircore, so both are rebuilt from the core's rows before
    // cr_inf_ord8 reads them.
    column_structure(s);
    cr_inf_ord8(s.acore.data(), s.iacore.data(), s.jacore.data(), s.iccore.data(),
                s.ircore.data(), s.rowsrt.data(), s.colsrt.data(), n, s.info);
    if (stops(s.info))
        return s;

    // nnz is the size of the whole matrix, not of the core. With 1000000 entries the bound is
    // about 215.4, so 215 rows count as small and 216 as large; below 12500 entries the fixed
    // limit of 50 decides.
    double cube = std::cbrt(10.0 * static_cast<double>(nnz));
    bool small = n < 50 || n < cube;
    s.large = path == setup_path::large || (path == setup_path::automatic && !small);
    if (s.large)
        ordering(s, dropfrac, mincnt);
    else
        one_block(s);
    return s;
}

} // namespace direct_test

// The driver of the direct solver: set-up (checks, extraction of fixed
// unknowns, the scaled core, its ordering on the small or the large path,
// symbolic and numeric factorisation, the equations of deferred pivots and
// the folding of the orders into the maps), solve and release.
#include "direct_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "direct_alloc.hpp"
#include "factor_routines.hpp"
#include "factor_saved.hpp"
#include "orx_log.hpp"
#include "setup_routines.hpp"

namespace {

using i64 = std::int64_t;

// Keeps one factorisation in a process-wide state: a set-up fills it, solves read it, a release
// empties it. Its positions fall into three ranges that a solve handles in turn: 1..nact factored,
// nact+1..ntot deferred by the pivoting, ntot+1..nd extracted. Many arrays are sized by counts
// that the step before them returned, which fixes the order of the steps. Failure travels in two
// ways: a helper's false return becomes the no-storage code, while a called routine leaves a code
// of 10000 or more in info[0]. Indices and starts are 1-based even in plain vectors, hence the
// many "- 1".
constexpr double extract_tol = 1e-16;
constexpr int small_core = 50;
constexpr int max_equations = 4;

// One array of the held state; it knows whether it is allocated, so that a
// set-up on a held state fails at its first allocation.
template <class T>
struct kept {
    std::vector<T> v;
    // Kept apart from v because an array of zero entries can be held too, and v.empty() could not
    // tell that from a released one.
    bool held = false;

    // A held array is refused without trying an allocation, so the caller reports no storage
    // although memory may be left.
    bool alloc(i64 n)
    {
        if (held || !dir_alloc(v, n))
            return false;
        held = true;
        return true;
    }
    void release()
    {
        dir_free(v);
        held = false;
    }
    T* p() { return v.data(); }
    // 1-based and unchecked: i runs from 1 to the allocated size.
    T& operator()(i64 i) { return v[i - 1]; }
};

// The invariant is nact <= ntot <= nd. prow(p) and pcol(p) give the matrix row and column at
// position p, and rowpos and colpos are their inverses; a change to one pair has to be carried
// into the other.
struct direct_state {
    kept<int> iptr;
    // After the set-up rowsum is indexed by position, and colsum is only the work vector of the
    // solve.
    kept<double> rowsum, colsum;
    kept<int> prow, pcol, rowpos, colpos;
    kept<float> Diag, Lval, Uval;
    kept<int> Uptr, Ufirst, Ulast, Upos, Lptr, Lfirst, Llast, Lpos, defptr, deflist;
    int nd = 0, ntot = 0, nact = 0;
    bool complete = false;  // a solve may follow
    // Sizes for the factorisation, set by the ordering. Element 4 changes meaning: after stage 1
    // it is read as the number of deferred pivots.
    i64 kinf[9] = {};
};

// One state per process, so a second matrix needs a release first, and calls must not overlap:
// even a solve writes to colsum.
direct_state& held_state()
{
    static direct_state st;
    return st;
}

void log_no_storage(int* info)
{
    info[0] = dir_no_storage;
    dir_log_code("bagration__22", dir_no_storage, 110);
}

// The locals of one set-up; they go when it returns.
struct setup_locals {
    // acore first holds the whole matrix for the extraction, then the scaled core; ak with iak and
    // jak is the part of the core that is factored.
    std::vector<double> acore, ak;
    std::vector<int> iacore, jacore, iccore, ircore, colsrt, rowsrt;
    std::vector<char> sgnf;
    // perm orders the rows and perm2 the columns; they start equal, and the factorisation may make
    // them differ.
    std::vector<int> iasym, jasym, perm, perm2, iak, jak;
    // Block k covers positions blkf to blkl, blkp and blklist hold the lists of children, and lev
    // the starts of the level groups.
    std::vector<int> blkf, blkl, blkp, blklist, lev;
    int nparts = 0, nlev = 0;

    // Each array goes as soon as the steps after it no longer read it, so
    // that the factorisation does not hold the ordering's inputs.
    void free_marks()
    {
        dir_free(rowsrt);
        dir_free(sgnf);
        // The row starts go with the marks, so the entry count must be read and the kept matrix
        // copied before this call.
        dir_free(iacore);
        dir_free(jacore);
    }
    void free_pattern()
    {
        dir_free(iasym);
        dir_free(jasym);
    }
    void free_kept_matrix()
    {
        dir_free(iak);
        dir_free(jak);
        dir_free(ak);
    }
    void free_core()
    {
        dir_free(acore);
        dir_free(iccore);
        dir_free(ircore);
        dir_free(colsrt);
    }
};

// nnz counts the whole matrix, not just the core: a core of 100 becomes one block once the matrix
// has more than 100000 entries, as 100^3 < 10 * nnz.
bool is_small_path(int ntot, i64 nnz)
{
    if (ntot < small_core)
        return true;
    // Tested before the cube is formed: 2000000^3 is 8e18, which still fits 64 bits.
    if (ntot > 2000000)
        return false;
    const i64 n = ntot;
    return n * n * n < 10 * nnz;
}

// The whole core as one block.
bool one_block(setup_locals& s, direct_state& st, int ntot)
{
    const i64 cnnz = s.iacore[ntot] - 1;
    if (!dir_alloc(s.blkf, 1) || !dir_alloc(s.blkl, 1) || !dir_alloc(s.blkp, 2) ||
        !dir_alloc(s.blklist, 0) || !dir_alloc(s.lev, 2))
        return false;
    s.nparts = 1;
    s.nlev = 1;
    s.blkf[0] = 1;
    s.blkl[0] = ntot;
    // Equal starts mean an empty child list; the single level runs from block 1 up to, not
    // including, block 2.
    s.blkp[0] = s.blkp[1] = 1;
    s.lev[0] = 1;
    s.lev[1] = 2;
    for (int p = 1; p <= ntot; ++p)
        s.perm[p - 1] = p;
    const i64 n = ntot;
    // The counts of a full block, some with one added: for n = 3 the strict triangle gives 1 + 3 =
    // 4, the pivots 3, and the square 9 + 1 = 10.
    st.kinf[2] = st.kinf[3] = 1 + n * (n - 1) / 2;
    st.kinf[4] = st.kinf[5] = n;
    st.kinf[6] = st.kinf[7] = n + 1;
    st.kinf[8] = n * n + 1;
    std::copy(s.iacore.begin(), s.iacore.begin() + ntot + 1, s.iak.begin());
    std::copy(s.jacore.begin(), s.jacore.begin() + cnnz, s.jak.begin());
    std::copy(s.acore.begin(), s.acore.begin() + cnnz, s.ak.begin());
    s.free_marks();
    s.free_pattern();
    return true;
}

// Marks, the kept matrix, the nested-dissection tree in level groups and the
// symbolic counts. Returns false on a failed allocation of its own; a code
// of a called routine comes back in code.
bool ordered_blocks(setup_locals& s, direct_state& st, int ntot, double dropfrac, int mincnt,
                    int& code)
{
    const i64 cnnz = s.iacore[ntot] - 1;
    const i64 n = ntot;
    std::vector<int> iw;
    std::vector<double> dw;
    if (!dir_alloc(iw, 8 * n + 1) || !dir_alloc(dw, 3 * n))
        return false;
    // The extraction's marks are stale here, since rewrite_a has renumbered the entries.
    std::fill(s.sgnf.begin(), s.sgnf.begin() + cnnz, '0');
    mark_sgnf81(s.acore.data(), s.iacore.data(), s.jacore.data(), s.iccore.data(),
                s.ircore.data(), s.rowsrt.data(), s.colsrt.data(), st.colsum.p(), ntot, iw.data(),
                dw.data(), dw.data() + n, dw.data() + 2 * n, s.sgnf.data(), dropfrac, mincnt);
    // fill is the next free place: if row 1 has marks 1, 0, 1, two entries are copied and row 2
    // starts at iak[1] = 3.
    int fill = 1;
    s.iak[0] = 1;
    for (int i = 1; i <= ntot; ++i) {
        for (int e = s.iacore[i - 1]; e < s.iacore[i]; ++e)
            if (s.sgnf[e - 1] == '1') {
                s.jak[fill - 1] = s.jacore[e - 1];
                s.ak[fill - 1] = s.acore[e - 1];
                ++fill;
            }
        s.iak[i] = fill;
    }
    // The marking used iw as work space; the block tables are now laid out in the same array.
    std::fill(iw.begin(), iw.end(), 0);
    renew_lnts(s.iacore.data(), s.jacore.data(), s.sgnf.data(), s.iasym.data(), s.jasym.data(),
               ntot, code);
    // True only says that no allocation failed here; set_up tests code next.
    if (code >= 10000)
        return true;
    s.free_marks();
    for (int p = 1; p <= ntot; ++p)
        s.perm[p - 1] = p;
    // The tables take n, n, n, 2n, 2n and n + 1 entries, which adds up to the 8n + 1 allocated.
    int* blklev = iw.data();
    int* blkf = iw.data() + n;
    int* blkl = iw.data() + 2 * n;
    int* blkp = iw.data() + 3 * n;
    int* blklist = iw.data() + 5 * n;
    int* lev = iw.data() + 7 * n;
    const int nparts = split_gen20(s.perm.data(), blklev, blkf, blkl, s.iasym.data(),
                                   s.jasym.data(), blkp, blklist, ntot, code);
    if (code >= 10000)
        return true;
    int nlev = 0;
    for (int k = 0; k < nparts; ++k)
        nlev = std::max(nlev, blklev[k]);
    form_gr_jun20(blklev, lev, nlev, nparts, ntot, s.perm.data(), blkf, blkl, blkp, blklist,
                  code);
    if (code >= 10000)
        return true;
    // Rows and columns still share one order here, so perm is passed for both.
    symb_razl_20(lev, s.perm.data(), s.perm.data(), s.iasym.data(), s.jasym.data(), blkf, blkl,
                 nparts, nlev, blkp, blklist, st.kinf, ntot, code);
    if (code >= 10000)
        return true;
    s.free_pattern();
    const int nchild = blkp[nparts] - 1;
    // The tables are copied out at their exact size because iw goes when this function returns.
    if (!dir_alloc(s.blkf, nparts) || !dir_alloc(s.blkl, nparts) ||
        !dir_alloc(s.blkp, nparts + 1) || !dir_alloc(s.blklist, nchild) ||
        !dir_alloc(s.lev, nlev + 1))
        return false;
    std::copy(blkf, blkf + nparts, s.blkf.begin());
    std::copy(blkl, blkl + nparts, s.blkl.begin());
    std::copy(blkp, blkp + nparts + 1, s.blkp.begin());
    std::copy(blklist, blklist + nchild, s.blklist.begin());
    std::copy(lev, lev + nlev + 1, s.lev.begin());
    s.nparts = nparts;
    s.nlev = nlev;
    return true;
}

// The equations of every deferred position: the heaviest entries of its
// core column up to half the column's weight, at most four.
bool choose_equations(setup_locals& s, direct_state& st)
{
    const int rdef = st.ntot - st.nact;
    if (!st.defptr.alloc(rdef + 1))
        return false;
    // Two passes: the first counts the equations to size deflist, the second fills it.
    st.defptr(1) = 1;
    for (int q = st.nact + 1; q <= st.ntot; ++q) {
        const int col = s.perm2[q - 1];
        const double half = 0.5 * st.colsum(col);
        double sum = 0.0;
        int taken = 0;
        // colsrt lists a column from its heaviest entry, and the test comes before the addition,
        // so the entry that crosses the half is included. With weight 1 and entries 0.3, 0.15,
        // 0.1, the sums 0.3 and 0.45 go on and 0.55 stops: three taken.
        for (int e = s.iccore[col - 1]; sum < half && taken < max_equations && e < s.iccore[col];
             ++e, ++taken)
            sum += std::fabs(s.acore[s.colsrt[e - 1] - 1]);
        st.defptr(q - st.nact + 1) = st.defptr(q - st.nact) + taken;
    }
    if (!st.deflist.alloc(st.defptr(rdef + 1) - 1))
        return false;
    for (int q = st.nact + 1; q <= st.ntot; ++q) {
        const int col = s.perm2[q - 1];
        const int k = q - st.nact;
        for (int t = 0; t < st.defptr(k + 1) - st.defptr(k); ++t) {
            const int entry = s.colsrt[s.iccore[col - 1] + t - 1];
            // ircore gives a core row in the numbering from before the factorisation, so this
            // lookup in prow is only right until fold_orders permutes it.
            st.deflist(st.defptr(k) + t) = st.prow(s.ircore[entry - 1]);
        }
    }
    return true;
}

// Stages 2..7 with the delivered arrays sized between them.
bool deliver_factor(setup_locals& s, direct_state& st, const double* AD, const int* LND,
                    const int* LNT, int& code)
{
    const int nact = st.nact;
    // The pointers are fetched anew on each call, because the arrays are allocated between the
    // stages. LND, LNT and AD stand where stage 1 received the kept matrix, which has been freed
    // by now.
    auto stage = [&](int k) {
        factor_test_21(s.lev.data(), s.perm.data(), s.perm2.data(), st.Diag.p(), st.Lval.p(),
                       st.Lptr.p(), st.Lfirst.p(), st.Llast.p(), st.Lpos.p(), st.Uval.p(),
                       st.Uptr.p(), st.Ufirst.p(), st.Ulast.p(), st.Upos.p(), LND, LNT, AD,
                       s.blkf.data(), s.blkl.data(), s.nparts, s.nlev, s.blkp.data(),
                       s.blklist.data(), st.kinf, st.ntot, k, code);
        return code < 10000;
    };
    // The delivered counts are 32-bit.
    if (!dir_fits_int(st.kinf[1] + 1) || !dir_fits_int(st.kinf[3] + 1))
        return false;
    if (!st.Lptr.alloc(nact + 1))
        return false;
    if (!stage(2))
        return true;
    // Each stage fills the table that sizes the next arrays. With nact = 2 and Lptr = 1, 3, 4
    // there are nl = 3 pieces; if Lpos(4) is then 11, Lval gets 10 values. U follows the same
    // scheme below.
    const int nl = st.Lptr(nact + 1) - 1;
    if (!st.Lfirst.alloc(nl) || !st.Llast.alloc(nl) || !st.Lpos.alloc(nl + 1))
        return false;
    if (!stage(3))
        return true;
    if (!st.Lval.alloc(st.Lpos(nl + 1) - 1))
        return false;
    if (!stage(4))
        return true;
    if (!st.Uptr.alloc(nact + 1))
        return false;
    if (!stage(5))
        return true;
    const int nu = st.Uptr(nact + 1) - 1;
    if (!st.Ufirst.alloc(nu) || !st.Ulast.alloc(nu) || !st.Upos.alloc(nu + 1))
        return false;
    if (!stage(6))
        return true;
    if (!st.Uval.alloc(st.Upos(nu + 1) - 1))
        return false;
    // The result is not needed here: the caller reads code.
    stage(7);
    return true;
}

// The factorisation's orders folded into the position maps.
bool fold_orders(setup_locals& s, direct_state& st)
{
    // Copies of the old order, since permuting in place would overwrite entries still to be read.
    std::vector<double> oldsum;
    std::vector<int> oldrow, oldcol;
    if (!dir_alloc(oldsum, st.ntot) || !dir_alloc(oldrow, st.ntot) ||
        !dir_alloc(oldcol, st.ntot))
        return false;
    std::copy(st.rowsum.v.begin(), st.rowsum.v.begin() + st.ntot, oldsum.begin());
    std::copy(st.prow.v.begin(), st.prow.v.begin() + st.ntot, oldrow.begin());
    std::copy(st.pcol.v.begin(), st.pcol.v.begin() + st.ntot, oldcol.begin());
    // perm[p - 1] names the old position that moves to p: with perm = 2, 3, 1, old rows 7, 4, 9
    // become 4, 9, 7. Positions behind ntot belong to extracted unknowns and stay.
    for (int p = 1; p <= st.ntot; ++p) {
        st.rowsum(p) = oldsum[s.perm[p - 1] - 1];
        st.prow(p) = oldrow[s.perm[p - 1] - 1];
        st.pcol(p) = oldcol[s.perm2[p - 1] - 1];
    }
    for (int p = 1; p <= st.nd; ++p) {
        st.rowpos(st.prow(p)) = p;
        st.colpos(st.pcol(p)) = p;
    }
    return true;
}

// Also the way back from a set-up that failed halfway: arrays that were not allocated may be
// released too.
void release_all(direct_state& st)
{
    st.colpos.release();
    st.rowpos.release();
    st.pcol.release();
    st.prow.release();
    st.iptr.release();
    st.rowsum.release();
    st.colsum.release();
    st.Diag.release();
    st.Lval.release();
    st.Uval.release();
    st.Uptr.release();
    st.Ufirst.release();
    st.Ulast.release();
    st.Upos.release();
    st.Lptr.release();
    st.Lfirst.release();
    st.Llast.release();
    st.Lpos.release();
    st.defptr.release();
    st.deflist.release();
    // What a failed factorisation left in its saved lists goes too.
    factor_saved& fs = dir_factor_saved();
    fs.L.clear();
    fs.U.clear();
    dir_free(fs.G);
    st.complete = false;
    st.ntot = st.nact = st.nd = 0;
}

// Codes 1 to 99 from the checks or the extraction release the arrays, so a corrected matrix can
// follow at once. After a code of 10000 or more from a later step the arrays stay held, and a
// release (job 3) has to come before the next set-up. On success info[1] is the number of deferred
// pivots and info[2] the number of stored values, both left alone when the whole matrix was
// extracted.
void set_up(const double* AD, const double* ALU, const int* LND, const int* LNT, int ND,
            double dropfrac, int mincnt, int* info)
{
    direct_state& st = held_state();
    // Cleared before anything can fail, so a set-up tried on a held state also ends the solves
    // with the earlier factors.
    st.complete = false;
    int& code = info[0];

    // 1-2. Row starts and the duplicate check.
    if (!st.iptr.alloc(static_cast<i64>(ND) + 1)) {
        log_no_storage(info);
        return;
    }
    st.nd = ND;
    // Summed in 64 bits and checked before narrowing. LND = 2, 0, 3 gives the starts 1, 3, 3, 6;
    // row 2 is empty.
    i64 run = 1;
    st.iptr(1) = 1;
    for (int i = 1; i <= ND; ++i) {
        run += LND[i - 1];
        if (!dir_fits_int(run)) {
            log_no_storage(info);
            return;
        }
        st.iptr(i + 1) = static_cast<int>(run);
    }
    bangou_seijou_ka(st.iptr.p(), LNT, ND, code);
    if (code != 0) {
        st.iptr.release();
        return;
    }
    // 3. Matrix check.
    if (!st.rowsum.alloc(ND) || !st.colsum.alloc(ND)) {
        log_no_storage(info);
        return;
    }
    test_wosh(AD, ALU, st.iptr.p(), LNT, st.rowsum.p(), st.colsum.p(), ND, code);
    if (code >= 1 && code <= 99) {
        st.colsum.release();
        st.rowsum.release();
        st.iptr.release();
        return;
    }
    if (code >= 10000)
        return;

    // 4-5. Extraction of the fixed unknowns.
    const i64 nnz = static_cast<i64>(st.iptr(ND + 1)) + ND - 1;
    setup_locals s;
    // Sized for all off-diagonal entries plus ND diagonals, because the extraction copies the
    // whole matrix; most of these arrays are reused for the core.
    if (!dir_alloc(s.acore, nnz) || !dir_alloc(s.iacore, static_cast<i64>(ND) + 1) ||
        !dir_alloc(s.jacore, nnz) || !dir_alloc(s.iccore, static_cast<i64>(ND) + 1) ||
        !dir_alloc(s.ircore, nnz) || !dir_alloc(s.colsrt, nnz) || !dir_alloc(s.sgnf, nnz) ||
        !st.prow.alloc(ND) || !st.pcol.alloc(ND) || !st.rowpos.alloc(ND) ||
        !st.colpos.alloc(ND)) {
        log_no_storage(info);
        return;
    }
    // The extraction only clears marks, so each entry has to start as significant.
    std::fill(s.sgnf.begin(), s.sgnf.end(), '1');
    int count = 0;
    // An entry loses its mark when, divided by its row sum, it is below extract_tol / (entries in
    // the row) and also below extract_tol times the mean of its column; for a row of 4 the first
    // bound is 2.5e-17.
    dir_tyushutsu(AD, ALU, st.iptr.p(), LNT, st.rowsum.p(), st.colsum.p(), s.acore.data(),
                  s.iacore.data(), s.jacore.data(), s.iccore.data(), s.ircore.data(),
                  s.colsrt.data(), s.sgnf.data(), st.prow.p(), st.pcol.p(), st.rowpos.p(),
                  st.colpos.p(), extract_tol, ND, count, code);
    if (code >= 1 && code <= 99) {
        release_all(st);
        return;
    }
    if (code >= 10000)
        return;
    const int ntot = count;
    st.kinf[0] = ntot;
    // nact is provisional until stage 1 reports the deferred pivots.
    st.ntot = st.nact = ntot;

    // 6. Everything extracted: a solve is pure substitution.
    if (ntot == 0) {
        st.colsum.release();
        st.rowsum.release();
        st.complete = true;
        return;
    }

    // 7-11. Scaled core, its symmetric pattern, column structure, lists.
    rewrite_a(AD, ALU, st.iptr.p(), LNT, st.rowsum.p(), st.colsum.p(), s.acore.data(),
              s.iacore.data(), s.jacore.data(), st.prow.p(), st.colpos.p(), ntot);
    const i64 cnnz = s.iacore[ntot] - 1;
    if (!dir_alloc(s.iasym, static_cast<i64>(ntot) + 1)) {
        log_no_storage(info);
        return;
    }
    calc_symm_max(s.iacore.data(), s.jacore.data(), s.iasym.data(), ntot, code);
    if (code >= 10000)
        return;
    // jasym can be sized only now, from the row starts that calc_symm_max has filled.
    if (!dir_alloc(s.jasym, s.iasym[ntot] - 1) || !dir_alloc(s.perm, ntot) ||
        !dir_alloc(s.perm2, ntot) || !dir_alloc(s.iak, static_cast<i64>(ntot) + 1) ||
        !dir_alloc(s.jak, cnnz) || !dir_alloc(s.ak, cnnz) || !dir_alloc(s.rowsrt, cnnz)) {
        log_no_storage(info);
        return;
    }
    // The old column starts must be cleared, as the slots now count. Column j is counted in slot
    // j, and the running sum turns that into the start of column j + 1: columns 1, 3, 3 give 0, 1,
    // 0, 2 and then 1, 2, 2, 4.
    std::fill(s.iccore.begin(), s.iccore.end(), 0);
    for (i64 e = 0; e < cnnz; ++e)
        ++s.iccore[s.jacore[e]];
    s.iccore[0] = 1;
    for (int j = 1; j <= ntot; ++j)
        s.iccore[j] += s.iccore[j - 1];
    // From here ircore is indexed by entry number; the extraction had filled it by place in the
    // column order.
    for (int i = 1; i <= ntot; ++i)
        for (int e = s.iacore[i - 1]; e < s.iacore[i]; ++e)
            s.ircore[e - 1] = i;
    cr_inf_ord8(s.acore.data(), s.iacore.data(), s.jacore.data(), s.iccore.data(),
                s.ircore.data(), s.rowsrt.data(), s.colsrt.data(), ntot, code);
    if (code >= 10000)
        return;

    // 12. Ordering: one block for small or dense cores, else nested dissection.
    const bool ok = is_small_path(ntot, nnz)
                        ? one_block(s, st, ntot)
                        : ordered_blocks(s, st, ntot, dropfrac, mincnt, code);
    if (!ok) {
        log_no_storage(info);
        return;
    }
    if (code >= 10000)
        return;

    // 13-14. Numeric factorisation.
    std::copy(s.perm.begin(), s.perm.end(), s.perm2.begin());
    if (!st.Diag.alloc(ntot)) {
        log_no_storage(info);
        return;
    }
    // Stage 1 gets null for the delivered arrays, whose sizes are not known yet.
    factor_test_21(s.lev.data(), s.perm.data(), s.perm2.data(), st.Diag.p(), nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   s.iak.data(), s.jak.data(), s.ak.data(), s.blkf.data(), s.blkl.data(),
                   s.nparts, s.nlev, s.blkp.data(), s.blklist.data(), st.kinf, ntot, 1, code);
    if (code >= 10000)
        return;
    s.free_kept_matrix();
    // With ntot = 100 and rdef = 3, positions 1 to 97 are factored and 98 to 100 deferred.
    const int rdef = static_cast<int>(st.kinf[4]);
    st.nact = ntot - rdef;
    info[1] = rdef;

    // 15-16. Equations of the deferred pivots.
    if (rdef > 0) {
        char line[111];
        std::snprintf(line, sizeof line, " rdef = %d", rdef);
        orx_dbg(line, 110);
        if (!choose_equations(s, st)) {
            log_no_storage(info);
            return;
        }
    }
    // Not earlier: choose_equations reads all four of these arrays.
    s.free_core();

    // 17-19. Delivery, the stored count, the maps.
    if (!deliver_factor(s, st, AD, LND, LNT, code)) {
        log_no_storage(info);
        return;
    }
    if (code >= 10000)
        return;
    const i64 stored = static_cast<i64>(st.Lpos(st.Lptr(st.nact + 1))) +
                       st.Upos(st.Uptr(st.nact + 1)) - 2;
    // Both ends are one past the last value, hence the - 2 above: ends 11 and 21 mean 30 values. A
    // count too large for int is reported as the largest int.
    info[2] = static_cast<int>(std::min<i64>(stored, std::numeric_limits<int>::max()));
    // Last of all, since the equations above were looked up through the unfolded prow.
    if (!fold_orders(s, st)) {
        log_no_storage(info);
        return;
    }
    st.complete = true;
}

// AD, ALU and LNT must be the matrix of the set-up, which keeps no copy of its values. X must not
// be the same array as B: it is written before the later routines are given B.
void solve(const double* AD, const double* ALU, const int* LNT, const double* B, double* X,
           int* info)
{
    direct_state& st = held_state();
    // A solve without a finished set-up gets the no-storage code as well.
    if (!st.complete) {
        log_no_storage(info);
        return;
    }
    const int nd = st.nd, ntot = st.ntot, nact = st.nact;
    if (ntot > 0) {
        // The right side is taken in pivot order with the row scaling applied; solvelu21 then
        // works on it in place.
        for (int p = 1; p <= nact; ++p)
            st.colsum(p) = B[st.prow(p) - 1] / st.rowsum(p);
        solvelu21(st.Lval.p(), st.Uval.p(), st.Diag.p(), st.colsum.p(), st.Lptr.p(),
                  st.Lfirst.p(), st.Llast.p(), st.Lpos.p(), st.Uptr.p(), st.Ufirst.p(),
                  st.Ulast.p(), st.Upos.p(), nact);
        // Deferred and extracted unknowns start from zero; the two calls below are given the
        // ranges that they occupy.
        for (int j = 1; j <= nd; ++j)
            X[j - 1] = st.colpos(j) <= nact ? st.colsum(st.colpos(j)) : 0.0;
        if (ntot != nact)
            gaussleast(AD, ALU, X, B, st.pcol.p(), st.iptr.p(), LNT, st.defptr.p(),
                       st.deflist.p(), nact + 1, ntot);
    }
    // With ntot = 0 this substitution is the whole solve.
    gauss_list21(AD, ALU, X, B, st.prow.p(), st.pcol.p(), st.iptr.p(), LNT, ntot, nd);
}

}  // namespace

// Job 2 solves, job 3 releases, and any other value sets up. The usual sequence is one set-up, any
// number of solves, one release; info needs three entries.
void bagration__22(const double* AD, const double* ALU, const int* LND, const int* LNT,
                   const double* B, double* X, int ND, double dropfrac, int mincnt, int* info,
                   int job)
{
    info[0] = 0;
    if (job == 2)
        solve(AD, ALU, LNT, B, X, info);
    else if (job == 3)
        release_all(held_state());
    else
        set_up(AD, ALU, LND, LNT, ND, dropfrac, mincnt, info);
}

// Stage 1 of factor_test_21: the multifrontal LU over the level groups of
// the block tree. Each block assembles its front from its children's
// contribution blocks and its own matrix entries (each entry once), has it
// eliminated with threshold pivoting (front_elimination.cpp), and leaves the
// rest for its parent; pivots the roots cannot take are deferred to the end
// of the order. Only two level groups of fronts and lists are held.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "direct_alloc.hpp"
#include "factor_routines.hpp"
#include "factor_saved.hpp"

namespace {

using i64 = std::int64_t;

// Working storage of one stage-1 call.
struct stage1_work {
    std::vector<int> ipr, ipc, packr, packc;  // inverse orders, packed orders
    std::vector<double> s;                    // row scales
    std::vector<int> itp, jtp, etp;           // transposed pattern, entry index
    std::vector<unsigned char> done;          // entry assembled
    std::vector<int> rowmap, colmap;          // vertex -> index in the front
    std::vector<i64> bfront;                  // per block: front start
    std::vector<int> bq, bnr, bnc, brow, bcol, bfirst, blast;
    // Row- and column-list stores and front stores with their presence
    // flags, of the current and the previous level group; every entry is
    // written before it is read.
    dir_store<int> rcur, rprev, ccur, cprev;
    dir_store<double> fcur, fprev;
    dir_store<unsigned char> ocur, oprev;
    std::vector<int> work;
};

i64 at_least_one(i64 n)
{
    return std::max<i64>(n, 1);
}

bool grow_pair(dir_store<int>& a, dir_store<int>& b, i64 need)
{
    if (need <= a.size())
        return true;
    const i64 want = std::max<i64>(2 * a.size(), need);
    return dir_fits_int(want) && a.grow(want) && b.grow(want);
}

// Room for the values of one block by the rule of the value stores: the
// next free index plus an estimate of what the remaining blocks add.
bool value_room(factor_half& h, i64 need, bool last_group, const int* blkf, const int* blkl,
                int b, int nparts, int ntot)
{
    const i64 next = h.nval + 1;
    if (h.val.size() >= next + need)
        return true;
    i64 sum = 0;
    for (int j = b; j <= nparts; ++j) {
        const i64 nb = blkl[j - 1] - blkf[j - 1] + 1;
        sum += last_group ? nb * (nb - 1) / 2 : nb * nb;
    }
    const i64 extra = last_group ? 1 + sum : need + (1 + sum) / 2;
    const i64 cap = std::min(next + extra, static_cast<i64>(ntot) * (ntot - 1) / 2);
    return h.val.grow(std::max(cap, next + need));
}

}  // namespace

// The allocation-failure line of the factorisation.
static void stage1_fail(int& ierr)
{
    ierr = dir_no_storage;
    dir_log_code("factor_test_21", dir_no_storage, 110);
}

void dir_factor_stage1(const int* lev, int* perm, int* perm2, float* Diag, const int* iak,
                       const int* jak, const double* ak, int* blkf, int* blkl, int nparts,
                       int nlev, const int* blkp, const int* blklist, i64* kinf, int ntot,
                       int& ierr)
{
    factor_saved& fs = dir_factor_saved();
    fs.L.clear();
    fs.U.clear();
    dir_free(fs.G);
    if (ntot <= 0) {
        for (int i = 0; i < 5; ++i)
            kinf[i] = 0;
        return;
    }
    const i64 nnz = iak[ntot] - 1;
    stage1_work w;
    if (!dir_alloc(w.ipr, ntot) || !dir_alloc(w.ipc, ntot) || !dir_alloc(w.packr, ntot) ||
        !dir_alloc(w.packc, ntot) || !dir_alloc(w.s, ntot) || !dir_alloc(w.itp, ntot + 1) ||
        !dir_alloc(w.jtp, nnz) || !dir_alloc(w.etp, nnz) || !dir_alloc(w.done, nnz) ||
        !dir_alloc(w.rowmap, ntot) || !dir_alloc(w.colmap, ntot) ||
        !dir_alloc(w.bfront, nparts) || !dir_alloc(w.bq, nparts) || !dir_alloc(w.bnr, nparts) ||
        !dir_alloc(w.bnc, nparts) || !dir_alloc(w.brow, nparts) || !dir_alloc(w.bcol, nparts) ||
        !dir_alloc(w.bfirst, nparts) || !dir_alloc(w.blast, nparts) ||
        !dir_alloc(w.work, 2 * static_cast<i64>(ntot))) {
        stage1_fail(ierr);
        return;
    }
    for (int p = 1; p <= ntot; ++p) {
        w.ipr[perm[p - 1] - 1] = p;
        w.ipc[perm2[p - 1] - 1] = p;
        w.packr[p - 1] = perm[p - 1];
        w.packc[p - 1] = perm2[p - 1];
    }
    std::copy(blkf, blkf + nparts, w.bfirst.begin());
    std::copy(blkl, blkl + nparts, w.blast.begin());
    for (int i = 1; i <= ntot; ++i) {
        double m = 0.0;
        for (int e = iak[i - 1]; e < iak[i]; ++e)
            m = std::max(m, std::fabs(ak[e - 1]));
        w.s[i - 1] = m;
    }
    for (i64 e = 0; e < nnz; ++e)
        ++w.itp[jak[e]];
    w.itp[0] = 1;
    for (int j = 1; j <= ntot; ++j)
        w.itp[j] += w.itp[j - 1];
    std::copy(w.itp.begin(), w.itp.end() - 1, w.rowmap.begin());
    for (int i = 1; i <= ntot; ++i)
        for (int e = iak[i - 1]; e < iak[i]; ++e) {
            const int t = w.rowmap[jak[e - 1] - 1]++;
            w.jtp[t - 1] = i;
            w.etp[t - 1] = e;
        }
    std::fill(w.rowmap.begin(), w.rowmap.end(), 0);

    // Saved lists and stores, sized from the symbolic estimates.
    const i64 front_cap = at_least_one(kinf[8] * 11 / 10);
    if (!fs.L.val.alloc(kinf[2] * 11 / 10) || !fs.U.val.alloc(kinf[3] * 11 / 10) ||
        !fs.L.reserve_segments(at_least_one(kinf[4] * 3 / 2)) ||
        !fs.U.reserve_segments(at_least_one(kinf[5] * 3 / 2)) ||
        !dir_fits_int(kinf[6] * 2) || !dir_fits_int(kinf[7] * 2) ||
        !w.rcur.alloc(kinf[6] * 2) || !w.rprev.alloc(kinf[6] * 2) ||
        !w.ccur.alloc(kinf[7] * 2) || !w.cprev.alloc(kinf[7] * 2) ||
        !w.fcur.alloc(front_cap) || !w.fprev.alloc(front_cap) || !w.ocur.alloc(front_cap) ||
        !w.oprev.alloc(front_cap)) {
        stage1_fail(ierr);
        return;
    }

    int E = 0;  // pivots eliminated so far
    for (int g = 1; g <= nlev; ++g) {
        const int b0 = lev[g - 1], b1 = lev[g] - 1;
        const bool last_group = g == nlev;

        // Renumber: delayed pivots of the children first, then the own ones.
        int next = E + 1;
        for (int b = b0; b <= b1; ++b) {
            int cnt = 0;
            auto gather = [&](int from, int to) {
                for (int pos = from; pos <= to; ++pos, ++cnt) {
                    w.packr[next + cnt - 1] = perm[pos - 1];
                    w.packc[next + cnt - 1] = perm2[pos - 1];
                }
            };
            for (int c = blkp[b - 1]; c < blkp[b]; ++c) {
                const int d = blklist[c - 1];
                gather(blkf[d - 1] + w.bq[d - 1], blkl[d - 1]);
            }
            gather(blkf[b - 1], blkl[b - 1]);
            w.bfirst[b - 1] = next;
            w.blast[b - 1] = next + cnt - 1;
            next += cnt;
        }
        // Commit the previous group's eliminated ranges and this group's.
        const int c0 = g > 1 ? lev[g - 2] : b0;
        for (int b = c0; b <= b1; ++b) {
            for (int pos = w.bfirst[b - 1]; pos <= w.blast[b - 1]; ++pos) {
                perm[pos - 1] = w.packr[pos - 1];
                perm2[pos - 1] = w.packc[pos - 1];
                w.ipr[perm[pos - 1] - 1] = pos;
                w.ipc[perm2[pos - 1] - 1] = pos;
            }
            blkf[b - 1] = w.bfirst[b - 1];
            blkl[b - 1] = w.blast[b - 1];
        }

        i64 ffill = 1;
        int rfill = 1, cfill = 1;
        for (int b = b0; b <= b1; ++b) {
            const int f = blkf[b - 1], l = blkl[b - 1];
            const int nc = l - f + 1;
            if (!grow_pair(w.rcur, w.rprev, static_cast<i64>(rfill) + ntot) ||
                !grow_pair(w.ccur, w.cprev, static_cast<i64>(cfill) + ntot)) {
                stage1_fail(ierr);
                return;
            }
            w.brow[b - 1] = rfill;
            w.bcol[b - 1] = cfill;
            kuttuk(w.itp.data(), w.jtp.data(), perm, w.ipr.data(), w.rprev.data(),
                   w.rcur.data(), w.brow.data(), w.bnr.data(), blkp, blklist, w.rowmap.data(),
                   f, l, b);
            kuttuk(iak, jak, perm2, w.ipc.data(), w.cprev.data(), w.ccur.data(),
                   w.bcol.data(), w.bnc.data(), blkp, blklist, w.colmap.data(), f, l, b);
            const int nrows = w.bnr[b - 1], ncols = w.bnc[b - 1];
            int* rows = w.rcur.data() + (rfill - 1);
            int* cols = w.ccur.data() + (cfill - 1);
            for (int t = 0; t < nrows; ++t)
                w.rowmap[rows[t] - 1] = t + 1;
            for (int t = 0; t < ncols; ++t)
                w.colmap[cols[t] - 1] = t + 1;

            // The front, cleared; the stores grow to 6/5 of the need.
            const i64 need = static_cast<i64>(nrows) * ncols;
            const i64 fend = ffill + need - 1;
            if (w.fcur.size() < fend) {
                const i64 want = std::max(fend * 6 / 5, fend);
                if (!w.fcur.grow(want) || !w.fprev.grow(want) || !w.ocur.grow(want) ||
                    !w.oprev.grow(want)) {
                    stage1_fail(ierr);
                    return;
                }
            }
            double* F = w.fcur.data() + (ffill - 1);
            unsigned char* on = w.ocur.data() + (ffill - 1);
            std::fill(F, F + need, 0.0);
            std::fill(on, on + need, 0);

            const i64 tri = static_cast<i64>(nc) * (nc + 1) / 2;
            if (!fs.L.reserve_segments(2 * static_cast<i64>(nrows)) ||
                !fs.U.reserve_segments(2 * static_cast<i64>(ncols)) ||
                !value_room(fs.L, static_cast<i64>(nc) * nrows - tri, last_group, blkf, blkl, b,
                            nparts, ntot) ||
                !value_room(fs.U, static_cast<i64>(nc) * ncols - tri, last_group, blkf, blkl, b,
                            nparts, ntot)) {
                stage1_fail(ierr);
                return;
            }

            // Extend-add of the children's contribution blocks.
            for (int c = blkp[b - 1]; c < blkp[b]; ++c) {
                const int d = blklist[c - 1];
                const int dr = w.bnr[d - 1], dc = w.bnc[d - 1];
                const double* cb = w.fprev.data() + (w.bfront[d - 1] - 1);
                const unsigned char* cbon = w.oprev.data() + (w.bfront[d - 1] - 1);
                const int* crow = w.rprev.data() + (w.brow[d - 1] - 1);
                const int* ccol = w.cprev.data() + (w.bcol[d - 1] - 1);
                int* cj = w.work.data();  // 0-based front column of each, or -1
                bool all_columns = true;
                for (int j = 0; j < dc; ++j) {
                    cj[j] = w.colmap[ccol[j] - 1] - 1;
                    all_columns = all_columns && cj[j] >= 0;
                }
                for (int i = 0; i < dr; ++i) {
                    const int ri = w.rowmap[crow[i] - 1];
                    if (ri == 0)
                        continue;
                    double* frow = F + static_cast<i64>(ri - 1) * ncols;
                    unsigned char* fon = on + static_cast<i64>(ri - 1) * ncols;
                    const double* cbrow = cb + static_cast<i64>(i) * dc;
                    const unsigned char* cbrowon = cbon + static_cast<i64>(i) * dc;
                    if (all_columns) {
                        // An absent value is +0.0 and a front value is never
                        // -0.0, so adding it changes nothing.
                        for (int j = 0; j < dc; ++j) {
                            frow[cj[j]] += cbrow[j];
                            fon[cj[j]] |= cbrowon[j];
                        }
                        continue;
                    }
                    for (int j = 0; j < dc; ++j) {
                        if (!cbrowon[j] || cj[j] < 0)
                            continue;
                        frow[cj[j]] += cbrow[j];
                        fon[cj[j]] = 1;
                    }
                }
            }
            // The block's own entries, each matrix entry once.
            for (int k = 1; k <= nc; ++k) {
                const int p = f + k - 1;
                const int r = perm[p - 1];
                for (int e = iak[r - 1]; e < iak[r]; ++e) {
                    const int j = jak[e - 1];
                    if (w.done[e - 1] || w.ipc[j - 1] < p || w.colmap[j - 1] == 0)
                        continue;
                    const i64 v = static_cast<i64>(k - 1) * ncols + (w.colmap[j - 1] - 1);
                    F[v] += ak[e - 1];
                    on[v] = 1;
                    w.done[e - 1] = 1;
                }
                const int col = perm2[p - 1];
                for (int t = w.itp[col - 1]; t < w.itp[col]; ++t) {
                    const int i = w.jtp[t - 1], e = w.etp[t - 1];
                    if (w.ipr[i - 1] <= p || w.done[e - 1] || w.rowmap[i - 1] == 0)
                        continue;
                    const i64 v = static_cast<i64>(w.rowmap[i - 1] - 1) * ncols + (k - 1);
                    F[v] += ak[e - 1];
                    on[v] = 1;
                    w.done[e - 1] = 1;
                }
            }
            for (int t = 0; t < nrows; ++t)
                w.rowmap[rows[t] - 1] = 0;
            for (int t = 0; t < ncols; ++t)
                w.colmap[cols[t] - 1] = 0;

            front_block fb{F,   on,           nrows,        ncols,   nc,     rows,
                           cols, perm + (f - 1), perm2 + (f - 1), E, w.s.data(), w.work.data()};
            const int q = dir_eliminate_front(fb, w.packr.data(), w.packc.data(), Diag, fs);
            if (q < 0) {
                stage1_fail(ierr);
                return;
            }
            w.bq[b - 1] = q;
            w.bnr[b - 1] = nrows - q;
            w.bnc[b - 1] = ncols - q;
            w.bfront[b - 1] = ffill;
            w.bfirst[b - 1] = E + 1;
            w.blast[b - 1] = E + q;
            E += q;
            ffill += static_cast<i64>(nrows - q) * (ncols - q);
            rfill += nrows - q;
            cfill += ncols - q;
        }
        // The group's contribution blocks and lists become the previous
        // group's at the same offsets; the stores change places (the
        // pairs always grow together, so their sizes agree).
        if (!last_group) {
            w.fcur.swap(w.fprev);
            w.ocur.swap(w.oprev);
            w.rcur.swap(w.rprev);
            w.ccur.swap(w.cprev);
        }
    }

    // Defer what the roots left, the first root's at the highest positions.
    int end = ntot;
    if (nlev >= 1)
        for (int b = lev[nlev - 1]; b < lev[nlev]; ++b) {
            for (int pos = blkf[b - 1] + w.bq[b - 1]; pos <= blkl[b - 1]; ++pos, --end) {
                w.packr[end - 1] = perm[pos - 1];
                w.packc[end - 1] = perm2[pos - 1];
            }
            blkf[b - 1] = w.bfirst[b - 1];
            blkl[b - 1] = w.blast[b - 1];
        }
    for (int p = 1; p <= ntot; ++p) {
        perm[p - 1] = w.packr[p - 1];
        perm2[p - 1] = w.packc[p - 1];
        w.ipr[perm[p - 1] - 1] = p;
        w.ipc[perm2[p - 1] - 1] = p;
    }
    for (i64 t = 0; t < fs.L.nseg; ++t)
        fs.L.line[t] = w.ipr[fs.L.line[t] - 1];
    for (i64 t = 0; t < fs.U.nseg; ++t)
        fs.U.line[t] = w.ipc[fs.U.line[t] - 1];
    kinf[0] = fs.L.nseg;
    kinf[1] = fs.L.nval;
    kinf[2] = fs.U.nseg;
    kinf[3] = fs.U.nval;
    kinf[4] = ntot - E;
}

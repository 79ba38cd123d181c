// factor_test_21: stage 1 factorises (factor_stage1.cpp); stages 2..7 hand
// the saved segments over in the delivered layout, L by rows and U by
// columns, into arrays the caller sizes exactly from the previous stage's
// counts. The segments of one row (column) keep their saved order.
#include <algorithm>
#include <cstdint>

#include "direct_alloc.hpp"
#include "factor_routines.hpp"
#include "factor_saved.hpp"

void dir_factor_stage1(const int* lev, int* perm, int* perm2, float* Diag, const int* iak,
                       const int* jak, const double* ak, int* blkf, int* blkl, int nparts,
                       int nlev, const int* blkp, const int* blklist, std::int64_t* kinf,
                       int ntot, int& ierr);

factor_saved& dir_factor_saved()
{
    // The single instance outlives each call, which is how one stage finds the lists, nact and
    // cursors left by the stage before.
    static factor_saved saved;
    return saved;
}

namespace {

// Counts the segments of each line 1..nact into ptr (nact + 1).
void deliver_pointers(factor_saved& fs, const factor_half& h, int* ptr)
{
    // Counting runs over lines up to ntot, deferred ones included, but only the sums up to nact
    // are formed and handed out.
    std::fill(fs.G.begin(), fs.G.end(), 0);
    for (std::int64_t s = 0; s < h.nseg; ++s)
        ++fs.G[h.line[s]];
    // With G(0) = 1 the sums turn counts into start slots: counts 2, 0, 3 give 1, 3, 3, 6, so an
    // empty line has two equal pointers.
    fs.G[0] = 1;
    for (int i = 1; i <= fs.nact; ++i)
        fs.G[i] += fs.G[i - 1];
    std::copy(fs.G.begin(), fs.G.begin() + fs.nact + 1, ptr);
}

// Uses up the start slots that deliver_pointers left in G as cursors, so it must run once,
// directly after it for the same half.
void deliver_bounds(factor_saved& fs, const factor_half& h, const int* ptr, int* first, int* last,
                    int* pos)
{
    for (std::int64_t s = 0; s < h.nseg; ++s) {
        const int i = h.line[s];
        // Positions above nact belong to deferred pivots, whose segments are not delivered.
        if (i > fs.nact)
            continue;
        const int p = fs.G[i - 1]++;
        first[p - 1] = h.from[s];
        last[p - 1] = h.to[s];
        // The length goes one entry beyond the segment's own, so the sums below yield starts:
        // lengths 3 and 2 become 1, 4, 6. Hence pos needs one entry more than there are segments.
        pos[p] = h.to[s] - h.from[s] + 1;
    }
    pos[0] = 1;
    for (int t = 1; t <= ptr[fs.nact] - 1; ++t)
        pos[t] += pos[t - 1];
}

void deliver_values(factor_saved& fs, const factor_half& h, const int* ptr, const int* pos,
                    float* val)
{
    // The bounds stage moved the cursors on; resetting them and walking the segments in the same
    // order gives each its former slot.
    std::copy(ptr, ptr + fs.nact + 1, fs.G.begin());
    const float* src = h.val.data();
    for (std::int64_t s = 0; s < h.nseg; ++s) {
        const int len = h.to[s] - h.from[s] + 1;
        const int i = h.line[s];
        if (i <= fs.nact) {
            const int p = fs.G[i - 1]++;
            std::copy(src, src + len, val + (pos[p - 1] - 1));
        }
        // Skipped segments also occupy the value store, so src advances for them too.
        src += len;
    }
}

}  // namespace

void factor_test_21(const int* lev, int* perm, int* perm2, float* Diag, float* Lval, int* Lptr,
                    int* Lfirst, int* Llast, int* Lpos, float* Uval, int* Uptr, int* Ufirst,
                    int* Ulast, int* Upos, const int* iak, const int* jak, const double* ak,
                    int* blkf, int* blkl, int nparts, int nlev, const int* blkp,
                    const int* blklist, std::int64_t* kinf, int ntot, int stage, int& ierr)
{
    factor_saved& fs = dir_factor_saved();
    switch (stage) {
    case 1:
        dir_factor_stage1(lev, perm, perm2, Diag, iak, jak, ak, blkf, blkl, nparts, nlev, blkp,
                          blklist, kinf, ntot, ierr);
        break;
    case 2:
        fs.nact = static_cast<int>(ntot - kinf[4]);
        fs.nsegments = kinf[0];
        // Sized by ntot rather than nact because deferred lines are counted too; stages 3 to 7
        // reuse this array.
        if (!dir_alloc(fs.G, static_cast<std::int64_t>(ntot) + 1)) {
            ierr = dir_no_storage;
            dir_log_code("factor_test_21", dir_no_storage, 110);
            return;
        }
        deliver_pointers(fs, fs.L, Lptr);
        break;
    case 3:
        deliver_bounds(fs, fs.L, Lptr, Lfirst, Llast, Lpos);
        break;
    case 4:
        deliver_values(fs, fs.L, Lptr, Lpos, Lval);
        fs.L.clear();
        break;
    case 5:
        fs.nsegments = kinf[2];
        deliver_pointers(fs, fs.U, Uptr);
        break;
    case 6:
        deliver_bounds(fs, fs.U, Uptr, Ufirst, Ulast, Upos);
        break;
    case 7:
        deliver_values(fs, fs.U, Uptr, Upos, Uval);
        fs.U.clear();
        dir_free(fs.G);
        break;
    default:
        break;
    }
}

// Elimination of one assembled front: row-wise threshold pivot search over
// the fully summed part, exchange, scaling of the pivot row, update of the
// rest, drops of negligible values, the block's L rows and U columns as
// single-precision segments, and compaction of the contribution block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "direct_alloc.hpp"
#include "factor_saved.hpp"

namespace {

constexpr double factor_tol = 1e-16;
constexpr double accept_ratio = 0.9;
constexpr double threshold_ratio = 1e-6;

// Appends one segment of len values; false when the stores cannot grow.
bool append_segment(factor_half& h, int line, int from, int to, std::int64_t len, float*& dst)
{
    if (!h.reserve_segments(1))
        return false;
    if (h.nval + len > h.val.size()) {
        const std::int64_t want = std::max(h.nval + len, h.val.size() * 6 / 5);
        if (!h.val.grow(want))
            return false;
    }
    h.line[h.nseg] = line;
    h.from[h.nseg] = from;
    h.to[h.nseg] = to;
    ++h.nseg;
    dst = h.val.data() + h.nval;
    h.nval += len;
    return true;
}

}  // namespace

void factor_half::clear()
{
    line.release();
    from.release();
    to.release();
    val.release();
    nseg = nval = 0;
}

bool factor_half::reserve_segments(std::int64_t more)
{
    const std::int64_t have = line.size();
    if (nseg + more <= have)
        return true;
    const std::int64_t want = std::max(2 * have, nseg + more);
    return line.grow(want) && from.grow(want) && to.grow(want);
}

int dir_eliminate_front(front_block& b, int* packr, int* packc, float* Diag, factor_saved& fs)
{
    const int nr = b.nrows, ncl = b.ncols, nc = b.nc;
    double* F = b.F;
    unsigned char* on = b.on;
    auto at = [ncl](int r, int c) { return static_cast<std::int64_t>(r - 1) * ncl + (c - 1); };
    auto scale = [&b](int r) { return b.s[b.rows[r - 1] - 1]; };
    int* pivot_live = b.work + ncl;

    int k = 1;
    for (; k <= nc; ++k) {
        // Pivot search: the first row whose largest fully summed value is
        // dominant in its whole row, else the best ratio above the threshold.
        int rpiv = 0, cpiv = 0;
        double best = 0.0;
        for (int r = k; r <= nc; ++r) {
            const double* row = F + at(r, 1);
            double a = std::fabs(row[k - 1]);
            int cr = k;
            for (int c = k + 1; c <= nc; ++c) {
                const double v = std::fabs(row[c - 1]);
                if (v > a) {
                    a = v;
                    cr = c;
                }
            }
            double m = a;
            for (int c = nc + 1; c <= ncl; ++c) {
                const double v = std::fabs(row[c - 1]);
                if (v > m)
                    m = v;
            }
            if (m < factor_tol * scale(r))
                continue;
            const double rho = a / m;
            if (rho > accept_ratio) {
                rpiv = r;
                cpiv = cr;
                break;
            }
            if (rho > threshold_ratio && rho > best) {
                best = rho;
                rpiv = r;
                cpiv = cr;
            }
        }
        if (rpiv == 0)
            break;

        if (rpiv != k) {
            std::swap_ranges(F + at(k, 1), F + at(k, 1) + ncl, F + at(rpiv, 1));
            std::swap_ranges(on + at(k, 1), on + at(k, 1) + ncl, on + at(rpiv, 1));
            std::swap(b.perm[k - 1], b.perm[rpiv - 1]);
            std::swap(b.rows[k - 1], b.rows[rpiv - 1]);
        }
        if (cpiv != k) {
            for (int r = 1; r <= nr; ++r) {
                std::swap(F[at(r, k)], F[at(r, cpiv)]);
                std::swap(on[at(r, k)], on[at(r, cpiv)]);
            }
            std::swap(b.perm2[k - 1], b.perm2[cpiv - 1]);
            std::swap(b.cols[k - 1], b.cols[cpiv - 1]);
        }
        packr[b.e + k - 1] = b.perm[k - 1];
        packc[b.e + k - 1] = b.perm2[k - 1];

        // Scaled pivot row; its present columns drive the update.
        double* prow = F + at(k, 1);
        unsigned char* pon = on + at(k, 1);
        const double inv = 1.0 / prow[k - 1];
        int nlive = 0;
        for (int c = k + 1; c <= ncl; ++c) {
            const double v = prow[c - 1] * inv;
            if (std::fabs(v) > factor_tol) {
                prow[c - 1] = v;
                pon[c - 1] = 1;
                b.work[nlive++] = c - 1;
            } else {
                prow[c - 1] = 0.0;
                pon[c - 1] = 0;
            }
        }
        // The next candidates now; the rows that are not fully summed by
        // all the block's pivots at the end.
        dir_update_below_pivot({F, on, nc, ncl, k, b.rows, b.s, b.work, nlive});
        pivot_live[k - 1] = nlive;
    }
    const int q = k - 1;
    dir_update_by_pivots({F, on, ncl, nc + 1, nr, q, b.rows, b.s, pivot_live, b.work});
    dir_contribution_flags({on, nr, ncl, q, reinterpret_cast<unsigned char*>(b.work)});

    if (q >= 1) {
        for (int r = 2; r <= nr; ++r) {
            const int t = std::min(r - 1, q);
            int c1 = 1;
            while (c1 <= t && !on[at(r, c1)])
                ++c1;
            if (c1 > t)
                continue;
            float* dst = nullptr;
            if (!append_segment(fs.L, b.rows[r - 1], b.e + c1, b.e + t, t - c1 + 1, dst))
                return -1;
            for (int c = c1; c <= t; ++c)
                *dst++ = static_cast<float>(F[at(r, c)]);
        }
        for (int c = 2; c <= ncl; ++c) {
            const int t = std::min(c - 1, q);
            int r1 = 1;
            while (r1 <= t && !on[at(r1, c)])
                ++r1;
            if (r1 > t)
                continue;
            float* dst = nullptr;
            if (!append_segment(fs.U, b.cols[c - 1], b.e + r1, b.e + t, t - r1 + 1, dst))
                return -1;
            for (int r = r1; r <= t; ++r)
                *dst++ = static_cast<float>(F[at(r, c)]);
        }
        for (int i = 1; i <= q; ++i)
            Diag[b.e + i - 1] = static_cast<float>(F[at(i, i)]);

        // Contribution block to the front's start, lists without the pivots.
        const int cr = nr - q, cc = ncl - q;
        for (int r = 1; r <= cr; ++r) {
            const std::int64_t src = at(q + r, q + 1);
            const std::int64_t dst = static_cast<std::int64_t>(r - 1) * cc;
            std::copy(F + src, F + src + cc, F + dst);
            std::copy(on + src, on + src + cc, on + dst);
        }
        std::copy(b.rows + q, b.rows + nr, b.rows);
        std::copy(b.cols + q, b.cols + ncl, b.cols);
    }
    return q;
}

// fldcand, octsel and fldint: interpolation of one scattered data set at a
// point of the x-y plane.
#include <cmath>

#include "pb_line.hpp"
#include "pb_matinv.hpp"
#include "pv_field.hpp"

namespace {

// The radius grows by 1.2 held in single precision.
const double grow = static_cast<double>(1.2f);
// The test is for more than this number, so a search stops at 16 candidates or more, above the 12
// that the ring in fldint asks for. A smaller set ends once every record is a candidate.
constexpr std::size_t enough_candidates = 15;
// The last attempt takes the nearest records without calling octsel, so the quadrants get at most
// 19 tries.
constexpr int ring_attempts = 20;

// The z difference counts as well, so a record off the plane of q ranks as farther away, although
// the bilinear fit itself leaves z out.
double sq_dist(const std::array<double, 3>& a, const std::array<double, 3>& q)
{
    const double dx = a[0] - q[0], dy = a[1] - q[1], dz = a[2] - q[2];
    return dx * dx + dy * dy + dz * dz;
}

// The records of smallest squared distance, nearest first (insertion before
// the first kept entry not nearer); the mean of their vectors. Fewer than
// n selected records give the mean of those there are.
std::array<double, 3> nearest_mean(const std::vector<std::int64_t>& sel,
                                   const std::vector<double>& seld, const FieldSet& set)
{
    std::array<std::int64_t, pv_quadrants> kept;
    std::array<double, pv_quadrants> keptd;
    kept.fill(-1);
    keptd.fill(1e30);
    // Squared distances 4, 1, 9, 2, 3 end as 1, 2, 3, 4: the 9 holds the last place until the 3
    // shifts it out. Of two equal distances the later entry goes in front.
    for (std::size_t k = 0; k < sel.size(); ++k)
        for (int j = 0; j < pv_quadrants; ++j)
            if (keptd[j] >= seld[k]) {
                for (int i = pv_quadrants - 1; i > j; --i) {
                    kept[i] = kept[i - 1];
                    keptd[i] = keptd[i - 1];
                }
                kept[j] = sel[k];
                keptd[j] = seld[k];
                break;
            }
    // The divisor is counted before the sum because places still at -1 hold no record. With
    // nothing kept, the result is zero and no division is reached.
    int m = 0;
    for (std::int64_t r : kept)
        m += r >= 0 ? 1 : 0;
    std::array<double, 3> res{};
    for (std::int64_t r : kept)
        if (r >= 0) {
            const FieldRecord rec = set.record(r);
            for (int c = 0; c < 3; ++c)
                res[c] += rec.vec[c] / m;
        }
    return res;
}

// The bilinear fit 1, x, y, x y through the four records, evaluated at q;
// the mean of their vectors when the matrix is singular.
std::array<double, 3> bilinear(const std::array<FieldRecord, pv_quadrants>& r,
                               const std::array<double, 3>& q)
{
    constexpr int lda = matinv_max;
    double a[lda * lda] = {};
    double inv[lda * lda] = {};
    // Column-major: record k is row k, and the terms 1, x, y, x y are the columns. The inverse is
    // read the same way below, with term i as its row, so both index orders must change together.
    for (int k = 0; k < pv_quadrants; ++k) {
        const double x = r[k].pos[0], y = r[k].pos[1];
        a[0 * lda + k] = 1.0;
        a[1 * lda + k] = x;
        a[2 * lda + k] = y;
        a[3 * lda + k] = x * y;
    }
    std::array<double, 3> res{};
    if (matinv(a, inv, lda, pv_quadrants) != 0) {
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < pv_quadrants; ++k)
                res[c] += r[k].vec[c] / pv_quadrants;
        return res;
    }
    const double basis[pv_quadrants] = {1.0, q[0], q[1], q[0] * q[1]};
    // Term i's coefficient is row i of the inverse times the records' values. Values 1, 2, 3, 4 at
    // (0,0), (1,0), (0,1), (1,1) give coefficients 1, 1, 2, 0, hence 2.5 at (0.5, 0.5). Component
    // 3 is not fitted and stays 0, unlike in the singular case.
    for (int c = 0; c < 2; ++c) {
        double v = 0.0;
        for (int i = 0; i < pv_quadrants; ++i) {
            double coef = 0.0;
            for (int k = 0; k < pv_quadrants; ++k)
                coef += inv[k * lda + i] * r[k].vec[c];
            v += coef * basis[i];
        }
        res[c] = v;
    }
    return res;
}

} // namespace

// i must lie in 0 to count() - 1. The count comes from pos in both modes, so stored records must
// match pos in number and order.
FieldRecord FieldSet::record(std::int64_t i) const
{
    if (stored)
        return records[static_cast<std::size_t>(i)];
    FieldRecord r;
    const std::size_t b = static_cast<std::size_t>(i) * 3;
    for (std::size_t c = 0; c < 3; ++c) {
        r.pos[c] = pos[b + c];
        r.vec[c] = vec[b + c];
    }
    return r;
}

// Each pass rescans the whole set with a radius 1.2 times wider, for example 3, 3.6, 4.32 for h =
// 1. The widened radius stays in the set after the return.
void fldcand(const std::array<double, 3>& q, FieldSet& set, std::vector<std::int64_t>& cand,
             std::vector<double>& dist)
{
    const std::int64_t n = set.count();
    for (;;) {
        // A wider pass finds the earlier records again, so the lists restart empty; otherwise they
        // would hold duplicates.
        cand.clear();
        dist.clear();
        const double r2 = set.radius * set.radius;
        for (std::int64_t i = 0; i < n; ++i) {
            const double d = sq_dist(set.record(i).pos, q);
            if (d <= r2) {
                cand.push_back(i);
                dist.push_back(d);
            }
        }
        if (cand.size() > enough_candidates || static_cast<std::int64_t>(cand.size()) == n)
            return;
        const double wider = set.radius * grow;
        // A radius of 0 (h = 0), not a number or overflowed cannot grow:
        // every record is a candidate then.
        if (!(wider > set.radius) || !std::isfinite(wider)) {
            cand.clear();
            dist.clear();
            for (std::int64_t i = 0; i < n; ++i) {
                cand.push_back(i);
                dist.push_back(sq_dist(set.record(i).pos, q));
            }
            return;
        }
        set.radius = wider;
    }
}

bool octsel(const std::vector<std::int64_t>& sel, const std::vector<double>& seld,
            const FieldSet& set, const std::array<double, 3>& q, int n,
            std::array<FieldRecord, pv_quadrants>& chosen, FILE* log)
{
    // best holds places in sel, not record numbers, and means something only where count is above
    // 0.
    std::array<std::int64_t, 8> count{};
    std::array<std::size_t, 8> best{};
    for (std::size_t k = 0; k < sel.size(); ++k) {
        const FieldRecord r = set.record(sel[k]);
        const double dx = r.pos[0] - q[0], dy = r.pos[1] - q[1], dz = r.pos[2] - q[2];
        int oct;
        if (dx > 0 && dy > 0)
            oct = 0;
        else if (dx < 0 && dy > 0)
            oct = 1;
        else if (dx < 0 && dy < 0)
            oct = 2;
        else if (dx > 0 && dy < 0)
            oct = 3;
        else
            continue;   // on a line through q
        // A record level with q belongs to the upper four. With n = 4 the lower four are never
        // chosen, yet they still count towards the limit.
        if (!(dz >= 0))
            oct += 4;
        if (++count[oct] > pv_octant_limit)
            pb_fail(log, "** error,octant data over limit in octsel\n");
        if (count[oct] == 1 || seld[k] < seld[best[oct]])
            best[oct] = k;
    }
    for (int j = 0; j < n; ++j)
        if (count[j] == 0)
            return false;
    for (int j = 0; j < n; ++j)
        chosen[j] = set.record(sel[best[j]]);
    return true;
}

std::array<double, 3> fldint(const std::array<double, 3>& p, FieldSet& set, FILE* log)
{
    if (set.count() == 0)
        return {};
    const std::array<double, 3> q = {p[0], p[1], 0.0};
    // The search widens this radius, so it is reset here; otherwise one point's result would
    // depend on the points before it. Because the set is written to, two calls must not share it
    // at the same time.
    set.radius = 3.0 * set.h;
    std::vector<std::int64_t> cand;
    std::vector<double> dist;
    fldcand(q, set, cand, dist);

    double dmin = 1e30;
    for (double d : dist)
        if (d < dmin)
            dmin = d;
    // A point on a record would keep the ring at 0: start from the nearest
    // record apart from it.
    if (dmin == 0.0) {
        dmin = 1e30;
        for (double d : dist)
            if (d > 0.0 && d < dmin)
                dmin = d;
    }

    const std::size_t wanted = 3 * pv_quadrants;
    // Doubled before its first use, so the first ring reaches twice the nearest distance: a
    // squared distance of 0.25 gives r2 = 1. The value carries over between attempts, so a failed
    // quadrant choice always leads to a wider ring.
    double r2 = 2.0 * dmin;
    std::vector<std::int64_t> sel;
    std::vector<double> seld;
    std::array<FieldRecord, pv_quadrants> chosen;
    for (int attempt = 1;; ++attempt) {
        do {
            r2 *= 2.0;
            sel.clear();
            seld.clear();
            // The ring picks from the fixed candidate list and never searches the set again. With
            // fewer than 12 candidates, the bound of 1e30 ends the loop.
            for (std::size_t k = 0; k < cand.size(); ++k)
                if (dist[k] < r2) {
                    sel.push_back(cand[k]);
                    seld.push_back(dist[k]);
                }
        } while (sel.size() < wanted && r2 <= 1e30);
        if (attempt == ring_attempts)
            return nearest_mean(sel, seld, set);
        if (octsel(sel, seld, set, q, pv_quadrants, chosen, log))
            return bilinear(chosen, q);
    }
}

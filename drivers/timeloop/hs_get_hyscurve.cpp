/*
 * Builds the branch from the field history, working from the outside in. The history is reduced to
 * alternating reversals, which become breakpoints along H, and the ranges between them are divided
 * into points. B then comes from the virgin curve beyond the remembered amplitude, from a scaled
 * loop inside it, and from one reflection for each further return point. The spline arrays in the
 * work struct are shared and refilled for each curve, so a curve must be evaluated before the next
 * spline is set.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "checked_size.hpp"
#include "fatal.hpp"
#include "hs_branch.hpp"

namespace {

[[noreturn]] void fail_curve(FILE* log, const char* what)
{
    std::fputs("\n      ... in func. hs_get_hyscurve ...\n", log);
    std::fputs(what, log);
    t_exit_fatal();
}

// Called before points are written to out, first for the inner ranges and again once the virgin
// parts are added.
void check_size(std::int64_t notd_hys, int maxtdat, FILE* log)
{
    if (notd_hys > maxtdat) {
        std::fputs("\n      ... in func. hs_get_hyscurve ...\n", log);
        std::fputs("      Error. notd_hys > maxtdat.\n", log);
        std::fprintf(log, "             notd_hys = %lld,  maxtdat = %d\n",
                     static_cast<long long>(notd_hys), maxtdat);
        t_exit_fatal();
    }
}

// max(trunc(width / step), least), capped past maxtdat so that the sum of
// the counts stays in range for the size check.
int divisions(double width, double step, int least, int maxtdat)
{
    const double q = std::trunc(width / step);
    // Compared as a double before the cast, since a huge quotient does not fit an int. Width 10
    // with step 3 gives 3, raised to 4 if least is 4.
    const int n = q > maxtdat ? maxtdat + 1 : static_cast<int>(q);
    return std::max(n, least);
}

// Reversal marks with the wiping-out of the inner loops a later, larger
// reversal closes; returns the amplitude remembered.
double set_marks(int nstep, const double* hh, double hhmax, std::int32_t* mark)
{
    // 1 marks a local maximum, -1 a minimum. The field before the history counts as 0, and the
    // last value has its predecessor on both sides, so it is a reversal whenever it differs from
    // it.
    for (int i = 0; i < nstep; ++i) {
        const double prev = i == 0 ? 0.0 : hh[i - 1];
        const double next = i + 1 < nstep ? hh[i + 1] : prev;
        mark[i] = hh[i] > prev && hh[i] > next ? 1 : (hh[i] < prev && hh[i] < next ? -1 : 0);
    }
    double amp = std::min(std::fabs(hh[0]), hhmax);
    for (int i = 1; i < nstep; ++i) {
        if (mark[i] == 0)
            continue;
        // A reversal that reaches the remembered amplitude wipes out everything before it: 5, -3,
        // 4, -6 leaves only the mark of -6 and the amplitude 6.
        if (std::fabs(hh[i]) >= amp) {
            std::fill(mark, mark + i, 0);
            amp = std::min(std::fabs(hh[i]), hhmax);
            if (hh[i] != 0.0)
                mark[i] = hh[i] > 0.0 ? 1 : -1;
        }
        // A reversal beyond an earlier one of the same kind closes the loop between them. In 10,
        // -5, 5, -7 the last value clears -5 and 5, leaving 10 and -7.
        for (int j = 0; j < i; ++j) {
            const bool closed = mark[i] == 1 ? mark[j] == 1 && hh[j] <= hh[i]
                                             : mark[j] == -1 && hh[j] >= hh[i];
            if (closed)
                std::fill(mark + j, mark + i, 0);
        }
    }
    return amp;
}

} // namespace

void hs_alloc_work(hs_work& w, int maxtdat, FILE* log)
{
    // Return points are stored from index 1, with index 0 for the mirror image of the first, hence
    // the extra entry.
    std::int64_t marks = 0;
    if (!t_size_add(maxtdat, 1, marks))
        t_fail(log, "      Error. Can't allocate (hhret).\n");
    w.maxtdat = maxtdat;
    t_alloc_or_fail(w.iswret, maxtdat, "iswret", log);
    t_alloc_or_fail(w.ndiv_int, maxtdat, "ndiv_int", log);
    t_alloc_or_fail(w.hhret, marks, "hhret", log);
    t_alloc_or_fail(w.hkpnt, marks, "hkpnt", log);
    t_alloc_or_fail(w.coef_spl, maxtdat, "coef_spl", log);
    t_alloc_or_fail(w.xtmp, maxtdat, "xtmp", log);
    t_alloc_or_fail(w.ytmp, maxtdat, "ytmp", log);
    t_alloc_or_fail(w.dtmp, maxtdat, "dtmp", log);
    t_alloc_or_fail(w.htmp, maxtdat, "htmp", log);
}

int hs_get_hyscurve(int notd_org, const hs_table_point* tab, int nstep, const double* hh,
                    int ndiv_min, double delth_min, hs_point* out, hs_work& w, double eps,
                    FILE* log)
{
    const int maxtdat = w.maxtdat;
    if (maxtdat <= 0)
        fail_curve(log, "      Error. maxtdat <= 0.\n");
    if (notd_org <= 1)
        fail_curve(log, "      Error. notd_org <= 1.\n");
    if (nstep <= 0)
        fail_curve(log, "      Error. istep <= 0.\n");
    // The work arrays hold maxtdat entries.
    if (nstep > maxtdat || notd_org > maxtdat)
        fail_curve(log, "      Error. istep or notd_org > maxtdat.\n");
    hs_loop_limits lim{tab[notd_org - 1].h, tab[0].h, tab[notd_org - 1].z, tab[0].z, 0.0};
    // Serves both as the synthetic curve's value at zero field and as the threshold below which
    // the table's loop is replaced by it.
    lim.bb08 = 0.8 * lim.bbmax;
    if (!(std::fabs(lim.hhmax + lim.hhmin) <= eps))
        fail_curve(log, "      Error. hhmin != -hhmax. \n");
    if (!(lim.hhmax >= eps))
        fail_curve(log, "      Error. hhmax <= 0.0 \n");
    if (!(std::fabs(lim.bbmax + lim.bbmin) <= eps))
        fail_curve(log, "      Error. bbmin != -bbmax. \n");
    if (!(lim.bbmax >= eps))
        fail_curve(log, "      Error. bbmax <= 0.0 \n");
    if (ndiv_min < 1)
        ndiv_min = 4;
    // The default spreads the full field range over the table's point count and ndiv_min: limits
    // of ±1000, 20 points and 4 divisions give a step of 25.
    if (!(delth_min >= eps))
        delth_min = (lim.hhmax - lim.hhmin) / notd_org / ndiv_min;

    // Marks and return points.
    std::int32_t* mark = w.iswret.data();
    const double hhmvgn = set_marks(nstep, hh, lim.hhmax, mark);
    if (!(hhmvgn >= eps))
        fail_curve(log, "      Error. hhmvgn <= 0.0 \n");
    double* hhret = w.hhret.data();
    int j = 0;
    int last = 0;
    for (int i = 0; i < nstep; ++i) {
        if (mark[i] == 0)
            continue;
        // Remaining marks must alternate between maximum and minimum, as the nesting of the ranges
        // below relies on it.
        if (mark[i] == last)
            fail_curve(log, "      Error. in setting of nhret.\n");
        last = mark[i];
        // A history of nstep values has at most nstep marks: hhret holds
        // maxtdat + 1 entries.
        hhret[++j] = std::clamp(hh[i], lim.hhmin, lim.hhmax);
    }
    if (j < 1)
        fail_curve(log, "      Error. nhret = 0.\n");
    // The construction assumes a positive first return point; a negative history is negated here
    // and the finished branch turned back at the end.
    const bool iswinv = hhret[1] < 0.0;
    if (iswinv)
        for (int m = 1; m <= j; ++m)
            hhret[m] = -hhret[m];
    hhret[0] = -hhret[1];

    double* hkpnt = w.hkpnt.data();
    // Even return points fill from the left, odd ones from the right. Returns -10, 10, -6, 4
    // (index 0 first) become -10, -6, 4, 10; strict increase then proves that they are nested.
    for (int m = 0; m <= j; ++m)
        hkpnt[m % 2 == 0 ? m / 2 : j - (m - 1) / 2] = hhret[m];
    for (int l = 0; l < j; ++l)
        if (!(hkpnt[l] < hkpnt[l + 1]))
            fail_curve(log, "      Error. in setting of hkpnt.\n");

    std::int64_t notd_hys = 1;
    for (int l = 0; l < j; ++l) {
        w.ndiv_int[l] = divisions(hkpnt[l + 1] - hkpnt[l], delth_min, ndiv_min, maxtdat);
        notd_hys += w.ndiv_int[l];
    }
    check_size(notd_hys, maxtdat, log);

    // Virgin curve: its spline outside the amplitude and its value there.
    for (int i = 0; i < notd_org; ++i) {
        w.xtmp[i] = tab[i].h;
        w.ytmp[i] = tab[i].b;
    }
    t_set_spline(notd_org, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), w.htmp.data(),
                 w.coef_spl.data(), eps, log);
    auto virgin = [&](double x) {
        return t_spline_refer(notd_org, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), x, eps, log);
    };
    // Taken now because the loop curve's spline soon overwrites the virgin one.
    const double bv = virgin(hhmvgn);
    int ndiv_vgn = 0;
    if (lim.hhmax > hhmvgn) {
        ndiv_vgn = divisions(lim.hhmax - hhmvgn, delth_min, 1, maxtdat);
        notd_hys += 2 * static_cast<std::int64_t>(ndiv_vgn);
        check_size(notd_hys, maxtdat, log);
        const double step = (lim.hhmax - hhmvgn) / ndiv_vgn;
        for (int l = 0; l < ndiv_vgn; ++l) {
            // Runs inward from the table's end and stops short of the amplitude, whose point
            // belongs to the loop. Limit 10, amplitude 6 and two divisions give 10 and 8, mirrored
            // at -10 and -8.
            const double h = lim.hhmax - l * step;
            const double b = virgin(h);
            out[l] = {-h, -b};
            out[notd_hys - 1 - l] = {h, b};
        }
    }
    const int n = static_cast<int>(notd_hys);

    int k = ndiv_vgn;
    // A range leaves out its end point, which the next range starts with; the last one is added
    // after the loop.
    for (int l = 0; l < j; ++l)
        for (int u = 0; u < w.ndiv_int[l]; ++u)
            out[k++].h = hkpnt[l] + u * (hkpnt[l + 1] - hkpnt[l]) / w.ndiv_int[l];
    out[k].h = hkpnt[j];

    // Major loop: the loop curve (or the synthetic one when the table's has
    // too little remanence) scaled to the amplitude.
    for (int i = 0; i < notd_org; ++i)
        w.ytmp[i] = tab[i].z;
    t_set_spline(notd_org, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), w.htmp.data(),
                 w.coef_spl.data(), eps, log);
    auto loop = [&](double x) {
        return t_spline_refer(notd_org, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), x, eps, log);
    };
    const bool synth = loop(0.0) < lim.bb08;
    for (int i = ndiv_vgn; i < n - ndiv_vgn; ++i) {
        // Stretching H puts the amplitude on the table's end, where the loop is bbmax, so the
        // scaled tip equals bv and joins the virgin curve.
        const double hs = out[i].h * lim.hhmax / hhmvgn;
        out[i].b = bv / lim.bbmax * (synth ? hs_synth_branch(hs, lim) : loop(hs));
    }

    // Minor branches: each pass reflects the branch of the pass before
    // through the centre of its range, scaled to the range's width.
    int lo = ndiv_vgn;
    int hi = n - ndiv_vgn;   // exclusive
    int front = 0;
    int back = j - 1;
    double w_prev = 2.0 * hhmvgn;
    // Drops a range alternately on the left and right: breakpoints -10, -6, 4, 10 give -6 to 10,
    // then -6 to 4.
    for (int pass = 1; pass < j; ++pass) {
        if (pass % 2 == 1)
            lo += w.ndiv_int[front++];
        else
            hi -= w.ndiv_int[back--];
        const int m = hi - lo;
        const double hs = out[lo].h, bs = out[lo].b;
        const double he = out[hi - 1].h, be = out[hi - 1].b;
        const double width = he - hs;
        // The old branch is copied first because out is overwritten while its reflection is read.
        for (int i = 0; i < m; ++i) {
            w.xtmp[i] = out[lo + i].h;
            w.ytmp[i] = out[lo + i].b;
        }
        t_set_spline(m, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), w.htmp.data(),
                     w.coef_spl.data(), eps, log);
        for (int i = lo; i < hi; ++i) {
            const double chord = bs + (be - bs) * (out[i].h - hs) / width;
            const double mirrored =
                bs + be -
                t_spline_refer(m, w.xtmp.data(), w.ytmp.data(), w.dtmp.data(), hs + he - out[i].h,
                               eps, log);
            // The reflection leaves both range ends in place, so the branch stays continuous; only
            // the departure from the chord shrinks, by 16/20 when the width goes from 20 to 16.
            out[i].b = chord + (mirrored - chord) * width / w_prev;
        }
        w_prev = width;
    }

    if (iswinv) {
        // Negating H reverses the order, so the points are reversed first to keep H increasing.
        std::reverse(out, out + n);
        for (int i = 0; i < n; ++i)
            out[i] = {-out[i].h, -out[i].b};
    }
    // Up to here the branch rests on the synthetic loop; this moves its points onto the table's
    // curves.
    if (synth)
        for (int i = 0; i < n; ++i)
            out[i].b = hs_map_branch(out[i].h, out[i].b, lim, notd_org, tab, eps);
    return n;
}

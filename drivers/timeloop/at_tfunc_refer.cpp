/*
 * Evaluates tabulated time functions and warns where a run leaves their tables. The table lookup
 * is linear and extends the end segments; the whole factor multiplies it by a cosine and an
 * exponential term. The span check uses the same lookup, so the value it reports is the one the
 * table gives at that time.
 */
#include <cmath>
#include <cstdio>

#include "at_tfunc.hpp"
#include "log_lines.hpp"

namespace {

[[noreturn]] void fail_refer(const char* why, FILE* log)
{
    t_fail(log, "      Error. in at_tfunc_refer.\n             %s \n", why);
}

} // namespace

void at_tfunc_refer(int nop, double t, double& v, double& w, const std::vector<int>& notd,
                    const std::vector<std::vector<double>>& points, double eps_zero, FILE* log)
{
    if (nop <= 0)
        fail_refer("nop <= 0", log);
    const std::size_t p = static_cast<std::size_t>(nop);
    // A property number past the table counts as having no points and is refused by the next test.
    const int n = p < notd.size() ? notd[p] : 0;
    if (n < 2 || points[p].size() < 3 * static_cast<std::size_t>(n))
        fail_refer("notd < 2", log);
    const double* pt = points[p].data();   // (t, v, w) per point

    // Stops at the last segment at the latest and starts on the first, so an outside t
    // extrapolates. With times 0, 10 and 20, t = 10 uses the first segment and t = 25 the second.
    int i = 1;
    while (i < n - 1 && t > pt[3 * i])
        ++i;
    const double* a = pt + 3 * (i - 1);
    const double* b = pt + 3 * i;
    const double dt = b[0] - a[0];
    // Keeps the division below valid and also refuses decreasing times, but only for the segment
    // in use.
    if (dt < eps_zero)
        fail_refer("t2 < t1", log);
    v = a[1] + (t - a[0]) * (b[1] - a[1]) / dt;
    w = a[2] + (t - a[0]) * (b[2] - a[2]) / dt;
}

double at_tfunc_value(const at_tfunc_table& f, int nop, double t, double eps_zero, FILE* log)
{
    double v = 0.0, w = 0.0;
    at_tfunc_refer(nop, t, v, w, f.notd, f.points, eps_zero, log);
    // Stored as omega, phi, c2, c3, c4; with 0, 0, 0, 1, 0 the result is the table value itself.
    const double* k = &f.consts[5 * static_cast<std::size_t>(nop)];
    return v * std::cos(k[0] * t + k[1]) * (k[3] + k[4] * std::exp(-k[2] * t));
}

namespace {

// "Note. the time function of property 1 ends at 80 s, before the last step
// at 200 s: ..." in the log and on standard error.
void note_end(int nop, const char* end, double at, const char* step, double t, double v,
              FILE* log)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Note. the time function of property %d (at-tfunc-data.txt) %s at %g s, %s "
                  "step at %g s: its factor is extended along its %s segment, to %g there; "
                  "give it a point at that time, or a flat %s segment, to hold its value.",
                  nop, end, at, step, t, end[0] == 'e' ? "last" : "first", v,
                  end[0] == 'e' ? "last" : "first");
    std::fprintf(log, "  %s\n", text);
    std::fprintf(stderr, "timeloop: %s\n", text);
}

} // namespace

void at_note_tfunc_span(const cntl& c, double t_first, double t_last, FILE* log)
{
    FILE* in = t_open_or_fail("at-tfunc-data.tmp", "rb", log);
    const at_tfunc_table f = at_rd_tfunc_struct(c, in, log);
    std::fclose(in);
    for (std::size_t p = 1; p < f.notd.size(); ++p) {
        const int n = f.notd[p];
        // Skipped because the lookup ends the run for a property with fewer than two points.
        if (n < 2)
            continue;
        const std::vector<double>& pt = f.points[p];   // (t, v, w) per point
        const double* end = pt.data() + 3 * static_cast<std::size_t>(n - 1);
        const int nop = static_cast<int>(p);
        double v = 0.0, w = 0.0;
        // end[1] is the last v and end[-2] the v before it; if equal, the extension holds the
        // value and needs no note. A ramp from 1 at 60 s to 0 at 80 s would reach -6 at 200 s.
        if (t_last > end[0] && end[1] != end[-2]) {
            at_tfunc_refer(nop, t_last, v, w, f.notd, f.points, c.eps_zero, log);
            note_end(nop, "ends", end[0], "before the last", t_last, v, log);
        }
        if (t_first < pt[0] && pt[1] != pt[4]) {
            at_tfunc_refer(nop, t_first, v, w, f.notd, f.points, c.eps_zero, log);
            note_end(nop, "starts", pt[0], "after the first", t_first, v, log);
        }
    }
}

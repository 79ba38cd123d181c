/*
 * Builds and evaluates a piecewise cubic whose slopes are found once and then reused. t_set_spline
 * fixes the end slopes and solves for the inner ones by elimination and back substitution;
 * t_spline_refer needs the same n, x and y together with those slopes.
 */
#include "t_spline.hpp"

#include <cmath>

#include "fatal.hpp"

namespace {

[[noreturn]] void fail_spline(FILE* log, const char* func, const char* what, const char* index,
                              int i)
{
    std::fprintf(log, "\n        ... in func. %s ...\n", func);
    std::fputs(what, log);
    if (index != nullptr)
        std::fprintf(log, "                 %s === %d \n", index, i);
    t_exit_fatal();
}

} // namespace

void t_set_spline(int n, const double* x, const double* y, double* s, double* h,
                  t_spline_row* rows, double eps, FILE* log)
{
    constexpr const char* func = "t_set_spline";
    if (n <= 1)
        fail_spline(log, func, "          Error. no. of data too small.\n", nullptr, 0);
    for (int i = 0; i + 1 < n; ++i) {
        h[i] = x[i + 1] - x[i];
        // Written as a negated >= so that a NaN interval fails too.
        if (!(h[i] >= eps))
            fail_spline(log, func, "          Error. interval between i and (i+1) data < zero.\n",
                        "i", i);
    }
    s[0] = (y[1] - y[0]) / h[0];
    s[n - 1] = (y[n - 1] - y[n - 2]) / h[n - 2];
    if (n == 2)
        return;

    // For x 0, 1, 2 and y 0, 1, 4 the single row is {1, 4, 1, 12}. The end slopes are 1 and 3, so
    // s[1] = (12 - 1 - 3) / 4 = 2.
    for (int i = 1; i <= n - 2; ++i) {
        rows[i] = {h[i], 2.0 * (h[i - 1] + h[i]), h[i - 1],
                   3.0 * (y[i] - y[i - 1]) * h[i] / h[i - 1] +
                       3.0 * (y[i + 1] - y[i]) * h[i - 1] / h[i]};
    }
    // The known s[0] moves to the right side, leaving row 1 without a lower term.
    rows[1][3] -= rows[1][0] * s[0];
    for (int i = 2; i <= n - 2; ++i) {
        if (!(std::fabs(rows[i - 1][1]) >= eps))
            fail_spline(log, func, "          Error. coef_spl[i-1][1] is zero.\n", "(i-1)", i - 1);
        const double f = rows[i][0] / rows[i - 1][1];
        rows[i][1] -= f * rows[i - 1][2];
        rows[i][3] -= f * rows[i - 1][3];
    }
    // Runs downwards because each slope needs the one above it, starting from the fixed s[n - 1].
    for (int i = n - 2; i >= 1; --i) {
        if (!(std::fabs(rows[i][1]) >= eps))
            fail_spline(log, func, "          Error. coef_spl[i][1] is zero.\n", "i", i);
        s[i] = (rows[i][3] - rows[i][2] * s[i + 1]) / rows[i][1];
    }
}

double t_spline_refer(int n, const double* x, const double* y, const double* s, double xx,
                      double eps, FILE* log)
{
    constexpr const char* func = "t_spline_refer";
    if (n <= 1)
        fail_spline(log, func, "          Error. no. of data too small.\n", nullptr, 0);
    if (xx < x[0])
        return y[0] + (xx - x[0]) * s[0];
    if (xx > x[n - 1])
        return y[n - 1] + (xx - x[n - 1]) * s[n - 1];
    // The default covers xx equal to the last x, for which the search finds no larger point.
    int j = n - 2;
    for (int i = 0; i + 1 < n; ++i)
        if (xx < x[i + 1]) {
            j = i;
            break;
        }
    const double h = x[j + 1] - x[j];
    if (!(h >= eps))
        fail_spline(log, func, "          Error. interval between j and (j+1) data < zero.\n", "j",
                    j);
    const double t = xx - x[j];
    const double dy = y[j + 1] - y[j];
    // In the example above, xx 0.5 gives 0.5 - 0.25 + 0.125 = 0.375.
    return y[j] + s[j] * t + t * t * (3.0 * dy / (h * h) - (s[j + 1] + 2.0 * s[j]) / h) +
           t * t * t * (-2.0 * dy / (h * h * h) + (s[j + 1] + s[j]) / (h * h));
}

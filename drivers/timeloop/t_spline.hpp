// C1 cubic spline in first-derivative (Hermite) form: one slope per point
// from a tridiagonal system with chord slopes at the two ends, and
// straight-line extrapolation outside the table. Every error logs its
// lines and ends the run.
#pragma once

#include <array>
#include <cstdio>

// One row of the tridiagonal system: a (s_(i-1)), b (s_i), c (s_(i+1)) and
// the right side r.
using t_spline_row = std::array<double, 4>;

// Slopes s[0..n-1] of the spline through (x_i, y_i), x strictly increasing.
//   h: work, n - 1 values; rows: work, n rows; eps: zero tolerance
void t_set_spline(int n, const double* x, const double* y, double* s, double* h,
                  t_spline_row* rows, double eps, FILE* log);

// The spline of t_set_spline at xx.
double t_spline_refer(int n, const double* x, const double* y, const double* s, double xx,
                      double eps, FILE* log);

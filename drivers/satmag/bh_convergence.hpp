// The convergence measure of a material update: how far the solver's B lies
// from the renewed law B = mu H + M, per element and on average.
#pragma once

#include <cstdio>

struct bh_convergence {
    double sum_db = 0.0;     // sum of |dB|
    double sum_b = 0.0;      // sum of |B|
    double max_val = 0.0;    // largest element value |dB| / |B|
    int max_noe = 0;
    double max_db[3] = {0.0, 0.0, 0.0};
    double max_b[3] = {0.0, 0.0, 0.0};
};

// Adds one element with a tensor record.
void bh_conv_add(bh_convergence& cv, int noe, const double* b, const double* h,
                 const double (*mu)[3], const double* m, double eps);

// The measure: the largest element value (iswconv 0) or the average (1).
double bh_conv_measure(const bh_convergence& cv, int iswconv, double eps);

// The convergence lines of update `iter` (0-based).
void bh_conv_log(const bh_convergence& cv, int iter, int isw_dim, double eps, FILE* log);

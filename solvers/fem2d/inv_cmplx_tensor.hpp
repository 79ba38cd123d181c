// Inverse of a complex 3 x 3 tensor (the permeability of the harmonic
// analysis into its reluctivity).
#pragma once

// Inverts A = are + j aim by the adjugate over the determinant D.
// are, aim: input, 9 doubles each, row by row.
// bre, bim: output, 9 doubles each, the inverse; untouched on failure.
// threshold: A counts as singular when threshold > |D|^2 (the squared
// magnitude: a tolerance meant for lengths meets the sixth power of the
// entries here). A zero or NaN determinant fails whatever the threshold.
// Returns 0 on success, 1 when A is singular.
int t_inv_cmplx_tensor(const double are[9], const double aim[9], double bre[9],
                       double bim[9], double threshold);

// bagration__22: the sparse direct solver of the multigrid libraries. One
// real matrix in the NS22 row layout (complete rows, columns from 1) is set
// up (checked, reduced, ordered and factorised) once, solved for any number
// of right sides, and released; the factorisation is held in the library's
// own state between the calls (one at a time, not reentrant).
//
//   AD, ALU, LND, LNT  the matrix, read only (ND diagonal values, LND(i)
//                      off-diagonals of row i in ALU/LNT, row after row)
//   B, X               ND doubles: right side and solution of a solve job
//   dropfrac, mincnt   selection of the entries that shape the ordering
//                      (the callers pass 1.0 and 3)
//   info               at least 3 ints: info(1) result code, info(2) the
//                      deferred pivots, info(3) the stored factor values
//   job                2 solve, 3 release, any other value set-up
//
// Set-up returns info(1) = 0 or 200 (held), 1..99 (refused, nothing kept)
// or 20200 (storage failed: what was built is held until a release). A
// solve without a complete factorisation held returns 20200 and leaves X.
#pragma once

void bagration__22(const double* AD, const double* ALU, const int* LND, const int* LNT,
                   const double* B, double* X, int ND, double dropfrac, int mincnt, int* info,
                   int job);

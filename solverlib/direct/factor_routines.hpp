// The factorisation and solve routines of the direct solver: symbolic
// analysis, multifrontal LU with threshold pivoting and its delivery,
// triangular solve and the substitution of deferred and extracted unknowns.
//
// Conventions as in setup_routines.hpp: an array argument points at its
// entry 1, index contents are 1-based, scalars read by value and written by
// reference, `ierr` is set (20200 with its log line) and never cleared.
// The statistics array kinf has 9 entries of 64 bits, so that capacity
// estimates of large fronts do not wrap.
#pragma once

#include <cstdint>

// Structure of block k (positions f..l) as vertex numbers into
// out(ptr(k)) .. out(ptr(k) + len(k) - 1): the block's own positions, then
// every position above l that the pattern (ia, ja) reaches from the block's
// vertices or that a child's structure strct(ptr(j)) .. holds, ascending.
// link: ntot ints, zero on entry and on return.
void kuttuk(const int* ia, const int* ja, const int* perm, const int* iperm, const int* strct,
            int* out, const int* ptr, int* len, const int* blkp, const int* blklist, int* link,
            int f, int l, int k);

// Capacity estimates of the numeric factorisation into kinf(3..9), block by
// block over the level groups lev (deepest first). rperm orders the lower
// factor (with the transposed pattern), cperm the upper one.
void symb_razl_20(const int* lev, const int* rperm, const int* cperm, const int* ia,
                  const int* ja, const int* blkf, const int* blkl, int nparts, int nlev,
                  const int* blkp, const int* blklist, std::int64_t* kinf, int ntot, int& ierr);

// Multifrontal LU of (iak, jak, ak) over the block tree. Stage 1 factorises
// into saved lists (perm, perm2, Diag, blkf, blkl and kinf(1..5) are
// outputs); stages 2..7 deliver L by rows and U by columns into the arrays
// the caller sized from the counts of the stage before.
void factor_test_21(const int* lev, int* perm, int* perm2, float* Diag, float* Lval, int* Lptr,
                    int* Lfirst, int* Llast, int* Lpos, float* Uval, int* Uptr, int* Ufirst,
                    int* Ulast, int* Upos, const int* iak, const int* jak, const double* ak,
                    int* blkf, int* blkl, int nparts, int nlev, const int* blkp,
                    const int* blklist, std::int64_t* kinf, int ntot, int stage, int& ierr);

// Solves L U x = w in place with the delivered factor of n variables.
void solvelu21(const float* Lval, const float* Uval, const float* Diag, double* w,
               const int* Lptr, const int* Lfirst, const int* Llast, const int* Lpos,
               const int* Uptr, const int* Ufirst, const int* Ulast, const int* Upos, int n);

// Deferred unknowns of positions kfirst..klast, each fitted to its chosen
// equations deflist(defptr(k)) .. deflist(defptr(k + 1) - 1) of the caller's
// matrix. An unknown without an equation gets 0 and a log line.
void gaussleast(const double* AD, const double* ALU, double* X, const double* B,
                const int* pcol, const int* iptr, const int* LNT, const int* defptr,
                const int* deflist, int kfirst, int klast);

// Extracted unknowns of positions ntot+1..ND, each from its own equation.
void gauss_list21(const double* AD, const double* ALU, double* X, const double* B,
                  const int* prow, const int* pcol, const int* iptr, const int* LNT, int ntot,
                  int ND);

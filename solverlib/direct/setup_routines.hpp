// The set-up routines of the direct solver before the symbolic analysis:
// matrix checks, extraction of fixed unknowns, the scaled core, magnitude
// lists, significance marks, symmetric patterns, the nested-dissection
// ordering and its level-ordered block numbering.
//
// Conventions of every routine here:
// - An array argument points at its entry 1: a(k) of the descriptions is
//   p[k - 1]. Index contents (columns, rows, positions, entry numbers) are
//   1-based.
// - Scalars that a routine only reads are passed by value, scalars it
//   writes by reference.
// - Counts and positions are int32; sizes formed from them are 64-bit.
// - `info` / `ierr` is the caller's code: a routine sets it on a finding or
//   on a failed allocation (20200, with its log line) and never clears it.
//   Work storage is released before return, also on failure.
// - Log lines go through orx_dbg.
#pragma once

// --- Matrix checks and extraction -----------------------------------------

// iptr: ND + 1 row starts of the off-diagonals (iptr(1) = 1). info := 20 when
// a row names a column twice or its own column.
void bangou_seijou_ka(const int* iptr, const int* LNT, int ND, int& info);

// Absolute row and column sums into rowsum, colsum (ND each); info := 10
// (zero equation), 50 (large or NaN), 60 (zero row) or 200 (small elements,
// set-up goes on).
void test_wosh(const double* AD, const double* ALU, const int* iptr, const int* LNT,
               double* rowsum, double* colsum, int ND, int& info);

// Negligible marks, fixed unknowns from rows and from columns, core
// numbering. acore, jacore, ircore, colsrt and sgnf hold
// nnz = iptr(ND + 1) + ND - 1 entries, iacore and iccore ND + 1; sgnf is '1'
// on entry. prow, pcol, rowpos, colpos: ND each. count := ntot.
// info := 2 ("multi fixpoint"), 4 ("multi antifixpoint") or 20200.
void dir_tyushutsu(const double* AD, const double* ALU, const int* iptr, const int* LNT,
                   double* rowsum, double* colsum, double* acore, int* iacore, int* jacore,
                   int* iccore, int* ircore, int* colsrt, char* sgnf, int* prow, int* pcol,
                   int* rowpos, int* colpos, double eps, int ND, int& count, int& info);

// The core matrix of positions 1..ntot into acore/iacore/jacore, each row
// scaled to an absolute sum of 1; rowsum(p) := the scale of core row p,
// colsum(1..ntot) := absolute column sums of the scaled core.
void rewrite_a(const double* AD, const double* ALU, const int* iptr, const int* LNT,
               double* rowsum, double* colsum, double* acore, int* iacore, int* jacore,
               const int* prow, const int* colpos, int ntot);

// Folds the diagonal D into the rows' off-diagonals and sets D to 1.
void refactor_a(double* D, double* ALU, const int* iptr, int n);

// --- Magnitude lists, significance marks, symmetric patterns --------------

// rowsrt, colsrt (nnz = iacore(ntot + 1) - 1 each): the entry numbers of each
// row (from iacore) and column (from iccore) from the heaviest to the
// lightest, stable. ircore(e) is the core row of entry e.
void cr_inf_ord8(const double* acore, const int* iacore, const int* jacore, const int* iccore,
                 const int* ircore, int* rowsrt, int* colsrt, int ntot, int& ierr);

// Marks in sgnf ('0' on entry) the entries kept for the ordering.
// ccount: ntot ints of work; rsum, csum, ctarget: ntot doubles of work each.
void mark_sgnf81(const double* acore, const int* iacore, const int* jacore, const int* iccore,
                 const int* ircore, const int* rowsrt, const int* colsrt, const double* colsum,
                 int ntot, int* ccount, double* rsum, double* csum, double* ctarget, char* sgnf,
                 double dropfrac, int mincnt);

// iasym (ntot + 1): the pointers of the symmetric pattern of the whole core.
void calc_symm_max(const int* iacore, const int* jacore, int* iasym, int ntot, int& ierr);

// iasym/jasym: the symmetric pattern of the entries marked '1'; jasym has
// room for the count calc_symm_max gave.
void renew_lnts(const int* iacore, const int* jacore, const char* sgnf, int* iasym, int* jasym,
                int ntot, int& ierr);

// Transpose of the n-row pattern (ia, ja) with nnz entries into (it, jt);
// cnt: n ints of work.
void transpone_ia(const int* ia, const int* ja, int* jt, int* it, int* cnt, int n, int nnz);

// Union of (ia, ja) and its transpose (it, jt) into ias (and jas when
// fill = 1). list: n ints of work; mark: n ints, zero on entry and return.
void iaja_lndslnts(const int* ia, const int* ja, const int* jt, const int* it, int* ias,
                   int* jas, int* list, int* mark, int n, int fill);

// Self-test of the magnitude lists: logs every misplaced or misordered entry.
void test_ord8(const double* acore, const int* iacore, const int* jacore, const int* iccore,
               const int* ircore, const int* rowsrt, const int* colsrt, int ntot);

// The entries of (a, ia, ja) that lie in the pattern (ias, jas) or on the
// diagonal, into (aout, iaout, jaout).
void compose_a1(const double* a, const int* ia, const int* ja, double* aout, int* iaout,
                int* jaout, const int* ias, const int* jas, int n, int& ierr);

// --- Nested-dissection ordering and block tree -----------------------------

// Orders the ntot vertices of the symmetric graph (iasym, jasym) and builds
// the block tree in post-order; returns nparts. blklev, blkf, blkl: ntot
// each; blkp, blklist: 2 * ntot each. ierr := 20200 on a failed allocation
// (the count is then meaningless).
int split_gen20(int* perm, int* blklev, int* blkf, int* blkl, const int* iasym,
                const int* jasym, int* blkp, int* blklist, int ntot, int& ierr);

// Graph induced on the vertices w with mark(w) = val, in local numbers
// newidx(w), rows in the order of list(1..m).
void createconn(const int* ia, const int* ja, const int* mark, const int* list,
                const int* newidx, int* ia2, int* ja2, int m, int val);

// Breadth-first search over m vertices from start: level(1..m), res(1) the
// first vertex of the last level, res(2) its distance. front, next: m ints.
void farest(const int* ia, const int* ja, int* res, int* level, int* front, int* next,
            int start, int m);

// Logs "Nesimmetrichnyj graf!!!" at the first neighbour pair listed one way.
void is_symm(const int* ia, const int* ja, int n);

// Renumbers the post-order block tree level by level, deepest first, and
// rewrites perm to match. lev: nlev + 1 group pointers.
void form_gr_jun20(const int* blklev, int* lev, int nlev, int nparts, int ntot, int* perm,
                   int* blkf, int* blkl, int* blkp, int* blklist, int& ierr);

// Row sorting of an entry list into the ns form, with the optional scaling,
// and the in-place quicksorts on 1-based ranges LO..HI (companions move with
// their keys); every argument by reference. Repeated keys are allowed, and
// a NaN real key sorts after every number.
#pragma once

extern "C" {
// Entries (IROW, LNT, A) into rows of increasing column: LND per row, DSC
// the reciprocal diagonal (1/sqrt|a_ii| after MODE 3); MODE 2 row scaling,
// 3 symmetric scaling to a unit diagonal. sortmtx_sns sorts the whole list
// (IROW comes back sorted); sortmtx2_sns buckets by row and keeps IROW.
void sortmtx_sns(int* LND, float* DSC, float* A, float* B, const int* UNUSED1, int* IROW,
                 int* LNT, const int* MODE, const int* UNUSED2, const int* ND,
                 const int* UNUSED3, const int* NE);
void sortmtx2_sns(int* LND, float* DSC, float* A, float* B, const int* UNUSED1, int* IROW,
                  int* LNT, const int* MODE, const int* UNUSED2, const int* ND,
                  const int* UNUSED3, const int* NE);
// By the pair (KEY1, KEY2), VAL moved along.
void qsort_sns(float* VAL, int* KEY1, int* KEY2, const int* LO, const int* HI,
               const int* UNUSED1, const int* UNUSED2);
// By the pair (VKEY, KEY2).
void qsort_si(float* VKEY, int* KEY2, const int* UNUSED, const int* LO, const int* HI);
void qsort_di(double* VKEY, int* KEY2, const int* UNUSED, const int* LO, const int* HI);
// By KEY.
void qsort_i(int* KEY, const int* UNUSED, const int* LO, const int* HI);
// By KEY, VAL moved along (Hoare partition).
void iquicksort2(int* KEY, float* VAL, const int* UNUSED, const int* LO, const int* HI);
// By KEY, VAL and IVAL moved along (three-way split).
void qsort2_sns(float* VAL, int* KEY, int* IVAL, const int* LO, const int* HI,
                const int* UNUSED);
}

// Transposition and symmetrization of a row-pointer pattern (IA[n+1], JA);
// values play no part. Every argument by reference; W is the caller's work
// array of n integers.
#pragma once

extern "C" {
// The transpose IAT/JAT; W(j) = IAT(j+1) on return.
void cr_transp(const int* IA, const int* JA, int* IAT, int* JAT, int* W, const int* N);
// The row pointers IPS of A + A^T; W all 0 on return.
void cr_lnds(const int* IA, const int* JA, const int* IAT, const int* JAT, int* IPS, int* W,
             const int* N);
// Its columns: the row of A in stored order, then the rows of column i of A
// that the row does not hold.
void cr_lnts(const int* IA, const int* JA, const int* IAT, const int* JAT, int* JAS, int* W,
             const int* N);
}

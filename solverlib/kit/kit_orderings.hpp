// Bandwidth-reducing renumbering: a breadth-first level-structure order
// from a pseudo-peripheral node, component by component. Every argument by
// reference. Permutations: new->old (position k holds old variable A(k))
// and old->new (B(A(k)) = k).
#pragma once

extern "C" {
// Renumbers the ns22 matrix and V1, V2 when the bandwidth falls by 20 % or
// more; otherwise NUMBERING is the identity and nothing changes.
void usemdord(double* AD, double* ALU, double* V1, double* V2, int* LNT, int* LND,
              int* NUMBERING, const int* ND, const int* NS);
// The bandwidth under the given numbering and the first row reaching it.
void msurband(const int* LNT, const int* LND, int* BAND, int* ROW, const int* N);
// Computes the numbering and writes its report line only.
void min_degr(const int* LND, const int* LNT, const int* N);
void min_degr_order0(const int* LND, const int* LNT, int* NEW2OLD, int* OLD2NEW, const int* N,
                     int* BAND);
void min_degr_order1(const int* IA, const int* JA, int* NEW2OLD, int* OLD2NEW, const int* N,
                     int* BAND);
// The level-structure order of a symmetric pattern; MARKS is work.
void min_degr_order_itiou(const int* IA, const int* JA, int* NEW2OLD, int* MARKS,
                          const int* N);
// The bandwidth under OLD2NEW.
int check_haba(const int* IA, const int* JA, const int* OLD2NEW, const int* N);
}

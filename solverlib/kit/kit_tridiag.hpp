// Tridiagonal solves on rows IS..IE: TRI holds three values per row
// (sub-diagonal, diagonal, super-diagonal), F the right-hand side and then
// the solution.
#pragma once

extern "C" {
void tridsl_s(const int* N, const int* IS, const int* IE, const float* TRI, float* F);
void tridsllu_s(const int* N, const int* IS, const int* IE, float* TRI, float* F);
}

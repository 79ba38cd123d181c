// One alternating-direction cycle of exact line solves on the bordered grid.
#pragma once

extern "C" {
void adiin_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
               const float* AN, const float* AB, const float* AT, const float* B,
               const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
               const int* NK);
}

// t_real_mtsolv_cgsolv: DCGSOLV of dcgsolv (linked by potsolv only).
#include "mtsolv_cgsolv.hpp"
#include "mtsolv_cgsolv_steps.hpp"

// The parameter list must match t_cgsolv_entry<double>, or the call below does not compile.
extern "C" int DCGSOLV(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                       const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS,
                       int Lop1, int Lu0sw, double Ganma, int Colnum);

void t_real_mtsolv_cgsolv(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                          FILE* fp_solution, FILE* log)
{
    // With double as the value type, running out of memory for X is reported on standard output.
    t_mtsolv_cgsolv<double>(c, fp_index, fp_matrix, fp_vector, fp_solution, log,
                            "t_real_mtsolv_cgsolv", "DCGSOLV", DCGSOLV);
}

// t_cmplx_mtsolv_cgsolv: ZCGSOLV of zcgsolv (linked by the harmsolv console
// build only).
#include "mtsolv_cgsolv.hpp"
#include "mtsolv_cgsolv_steps.hpp"

// The parameter list must match t_cgsolv_entry<t_cplx>, or the call below does not compile.
extern "C" int ZCGSOLV(t_cplx* X, double* Abrs, int* Nstp, t_cplx* AD, t_cplx* ALU, t_cplx* B,
                       const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS,
                       int Lop1, int Lu0sw, double Ganma, int Colnum);

void t_cmplx_mtsolv_cgsolv(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                           FILE* fp_solution, FILE* log)
{
    // ZCGSOLV is passed twice: the string names it in messages, the pointer is what gets called.
    t_mtsolv_cgsolv<t_cplx>(c, fp_index, fp_matrix, fp_vector, fp_solution, log,
                            "t_cmplx_mtsolv_cgsolv", "ZCGSOLV", ZCGSOLV);
}

// The exported entries of orxamgd: ORXAMG2D, one real system in the NS22
// row layout whose unknowns belong to NV variables, solved by the
// multigrid driver in the shell's call frame; ORXAMGD, the single-variable
// form that numbers the unknowns itself.
//
// X [ND]        input/output  start vector (read unless LU0SW is 1, 2 or 3), solution
// Abrs, Nstp    output        final residual measure, steps done
// AD [ND], ALU [NS], B [ND], LNT [NS], LND [ND]   the system, given back as given
// LPV [ND], LPM [ND]          variable (1..NV) and point (>= 1) number of each unknown
// ND, NS, NV, MSTEP, EPS, LEPSSW, LOP1, LU0SW, RTO, OMG  by value
// Result: the highest message code of the call.
#include <cmath>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_param.hpp"
#include "amg_work.hpp"
#include "amgd.hpp"
#include "clock.hpp"
#include "fp_env.hpp"
#include "orx_entry.hpp"
#include "orx_log.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"

namespace {

const char* const tag = "ORXAMGD";
constexpr int code_retry = 10100;

void start(void* ctx, unsigned fpstat)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    a.start = trap_run_ms() * 0.001;
    ORX_getCpuTime(&a.user0, &a.kernel0);
    orx_errf(tag, -1, "<<ORX Dravik Solver>>  START TIME:%-8.3f  FpStat:%.4x", a.start, fpstat);
    orx_errf(tag, -1, "    Matrix size  ND:%d  NS:%d  NV:%d", a.ND, a.NS, a.NV);
}

void check(void* ctx)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    if (a.Abrs != nullptr) *a.Abrs = 0.0;
    if (a.Nstp != nullptr) *a.Nstp = 0;
    amgd_check(a);
}

void record(void* ctx)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    orx_record_row_call(a);
    ORXDAT.NV = a.NV;
    ORXDAT.LPV = a.LPV;
    ORXDAT.LPM = a.LPM;
}

void defaults(void* ctx)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    amgd_default_param(ORXDAT.PARAMDEFAULT, a.MSTEP, a.LOP1, a.LU0SW, a.LEPSSW, a.RTO, a.OMG,
                       amgd_memory_slot(ORXDAT.MEMMAX));
    amgd_convert_file_limit();
    orx_errf(tag, -1, "MSTEP:%d  LOP1:%d  LU0SW:%d  LEPSSW:%d  RTO:%g  OMG:%g  EPS:%e", a.MSTEP,
             a.LOP1, a.LU0SW, a.LEPSSW, a.RTO, a.OMG, a.EPS);
}

void armed(void*)
{
    orx_errf(tag, -1, "Floting Point Status: %.4x", trap_fp_status_clear());
}

int solve(void* ctx, orx_param_t* param)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    // A parameter file may set the step limit to nothing; the call's own
    // limit stands then, so a solve is never judged after no step.
    if (amg_param_int(param, 3) < 1) {
        orx_errf(tag, 1200, "invalid param(3). set param(3)=%d", a.MSTEP);
        param[2] = a.MSTEP;
    }
    int IERR = 0;
    RCAMGNI_DNS(a.X, *a.Abrs, a.AD, a.ALU, a.B, a.EPS, param, a.LNT, a.LND, a.LPV, a.LPM, a.ND,
                a.NS, a.NV, *a.Nstp, IERR);
    if (IERR == code_retry) {
        ORX_ERR_C(tag, code_retry, "Retray request from Matrix Solver");
        RETRAY();
    }
    ORXDAT.STATE = orx_state_entry;
    ORX_SetErrorCode(IERR);
    // The driver's code of an ending above EPS (1000 or 1001) stands over
    // the warnings raised before it, the entry's own 1200 included.
    if (IERR < orx_code_fatal && !std::islessequal(*a.Abrs, a.EPS))
        orx_set_unconverged(IERR);
    orx_errf(tag, -1, "Floting Point Status: %.4x", trap_fp_status_clear());
    return IERR;
}

void finish(void* ctx)
{
    auto& a = *static_cast<amgd_call*>(ctx);
    double end = trap_run_ms() * 0.001;
    double user = 0, kernel = 0;
    ORX_getCpuTime(&user, &kernel);
    orx_errf(tag, -1, "TIME   DURATION:%-8.3f  START:%-8.3f  END:%-8.3f", end - a.start, a.start,
             end);
    orx_errf(tag, -1, "       USER TIME:%-8.3f   KERNEL TIME:%-8.3f", user - a.user0,
             kernel - a.kernel0);
}

// The pending code, cleared as every call clears it.
int take_code()
{
    const int code = ORXDAT.ERRORCODE;
    ORXDAT.ERRORCODE = 0;
    return code;
}

} // namespace

ORX_EXPORT int ORXAMG2D(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                        int* LNT, int* LND, const int* LPV, const int* LPM, int ND, int NS,
                        int NV, int MSTEP, double EPS, int LEPSSW, int LOP1, int LU0SW,
                        double RTO, double OMG)
{
    amgd_call a{X,  Abrs, Nstp, AD,     ALU,  B,     LNT,   LND, LPV, LPM, ND,  NS,
                NV, MSTEP, EPS, LEPSSW, LOP1, LU0SW, RTO,   OMG, 0.0, 0.0, 0.0};
    orx_entry_call call{tag, &a, start, check, record, defaults, solve, finish, armed};
    const int result = ORX_RunEntry(call);
    // A fault may have cut a solve short past every release of its own.
    rcamgni_release();
    return result;
}

// Without unknowns nothing is allocated: ORXAMG2D reports the sizes and the
// code is cleared as after any call.
ORX_EXPORT int ORXAMGD(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                       int* LNT, int* LND, int ND, int NS, int MSTEP, double EPS, int LOP1,
                       int LU0SW, double RTO)
{
    ORX_ERR_C(tag, -1, "<<< VERSION 1 TYPE CALL >>>");
    std::vector<int> LPV, LPM;
    const int n = ND > 0 ? ND : 0;
    if (!amg_take(LPV, n)) {
        ORX_ERR_C(tag, 20200, "Allocate error(lpv)");
        return take_code();
    }
    if (!amg_take(LPM, n)) {
        ORX_ERR_C(tag, 20200, "Allocate error(lpm)");
        return take_code();
    }
    for (int i = 0; i < n; ++i) {
        LPV[i] = 1;
        LPM[i] = i + 1;
    }
    static const int none = 1;
    return ORXAMG2D(X, Abrs, Nstp, AD, ALU, B, LNT, LND, n > 0 ? LPV.data() : &none,
                    n > 0 ? LPM.data() : &none, ND, NS, 1, MSTEP, EPS, 1, LOP1, LU0SW, RTO, 1.0);
}

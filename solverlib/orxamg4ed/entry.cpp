// The exported entry of orxamg4ed: one edge-element system in the NS22 row
// layout with the edge list behind its unknowns, solved by the multigrid
// driver in the shell's call frame.
//
// X [ND]        input/output  start vector (read unless LU0SW is 1, 2 or 3), solution
// Abrs, Nstp    output        final residual measure, steps done
// AD [ND], ALU [NS], B [ND]   input (normalised and scaled in place; modes 2
//                             and 3 give them back up to rounding)
// LNT [NS], LND [ND]          1-based columns and counts per row
// LH2GS, LH2GE [ND], ELEN [ND]  end nodes (1..Nnode) and length of each edge
// ND, NS, Nnode, MSTEP, EPS, LEPSSW, LOP1, LU0SW, RTO, OMG  by value
// Result: the highest message code of the call.
#include "amg_cycle.hpp"
#include "amg_param.hpp"
#include "amg_work.hpp"
#include "clock.hpp"
#include "fp_env.hpp"
#include "orx_entry.hpp"
#include "orx_log.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"
#include "orxamg4ed.hpp"

namespace {

const char* const tag = "ORXAMG4ED";
constexpr int code_retry = 10100;

void start(void* ctx, unsigned fpstat)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    a.start = trap_run_ms() * 0.001;
    ORX_getCpuTime(&a.user0, &a.kernel0);
    orx_errf(tag, -1, "<<ORX Dravik Solver>>  START TIME:%-8.3f  FpStat:%.4x", a.start, fpstat);
    orx_errf(tag, -1, "    Matrix size  ND:%d  NS:%d  Nnode:%d", a.ND, a.NS, a.Nnode);
}

void check(void* ctx)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    if (a.Abrs != nullptr) *a.Abrs = 0.0;
    if (a.Nstp != nullptr) *a.Nstp = 0;
    orxamg4ed_check(a);
}

void record(void* ctx)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    orx_record_row_call(a);
    ORXDAT.Nnode = a.Nnode;
    ORXDAT.LH2GS = a.LH2GS;
    ORXDAT.LH2GE = a.LH2GE;
    ORXDAT.ELEN = a.ELEN;
}

void defaults(void* ctx)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    amg_default_param(ORXDAT.PARAMDEFAULT, a.MSTEP, a.LOP1, a.LU0SW, a.LEPSSW, a.RTO, a.OMG,
                      ORXDAT.MEMMAX);
    orx_errf(tag, -1, "MSTEP:%d  LOP1:%d  LU0SW:%d  LEPSSW:%d  RTO:%g  OMG:%g  EPS:%e", a.MSTEP,
             a.LOP1, a.LU0SW, a.LEPSSW, a.RTO, a.OMG, a.EPS);
}

void armed(void*)
{
    orx_errf(tag, -1, "Floting Point Status: %.4x", trap_fp_status_clear());
}

int solve(void* ctx, orx_param_t* param)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    // A parameter file may set the step limit to nothing; the call's own
    // limit stands then, so a solve is never judged after no step.
    if (amg_param_int(param, 3) < 1) {
        orx_errf(tag, -1, "invalid param(3). set param(3)=%d", a.MSTEP);
        param[2] = a.MSTEP;
    }
    int IERR = 0;
    orxamg4ed_graph g;
    if (orxamg4ed_node_graph(a, g))
        rcamgyon_dns(a.X, *a.Abrs, a.AD, a.ALU, a.B, a.EPS, param, a.LNT, a.LND, a.ND, a.NS,
                     a.Nnode, *a.Nstp, a.LH2GS, a.LH2GE, g.ADX, g.ALUX, g.LNTX, g.LNDX, g.LG2H,
                     IERR);
    else
        IERR = amg_err_alloc;
    if (IERR == code_retry) {
        ORX_ERR_C(tag, code_retry, "Retray request from Matrix Solver");
        RETRAY();
    }
    ORXDAT.STATE = orx_state_entry;
    ORX_SetErrorCode(IERR);
    orx_errf(tag, -1, "Floting Point Status: %.4x", trap_fp_status_clear());
    return IERR;
}

void finish(void* ctx)
{
    auto& a = *static_cast<orxamg4ed_call*>(ctx);
    double end = trap_run_ms() * 0.001;
    double user = 0, kernel = 0;
    ORX_getCpuTime(&user, &kernel);
    orx_errf(tag, -1, "TIME   DURATION:%-8.3f  START:%-8.3f  END:%-8.3f", end - a.start, a.start,
             end);
    orx_errf(tag, -1, "       USER TIME:%-8.3f   KERNEL TIME:%-8.3f", user - a.user0,
             kernel - a.kernel0);
}

} // namespace

ORX_EXPORT int ORXAMG4ED(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                         const int* LNT, const int* LND, const int* LH2GS, const int* LH2GE,
                         const float* ELEN, int ND, int NS, int Nnode, int MSTEP, double EPS,
                         int LEPSSW, int LOP1, int LU0SW, double RTO, double OMG)
{
    orxamg4ed_call a{X,   Abrs,  Nstp, AD, ALU, B, LNT, LND, LH2GS,
                     LH2GE, ELEN, ND, NS, Nnode, MSTEP, EPS, LEPSSW, LOP1, LU0SW, RTO, OMG,
                     0.0, 0.0, 0.0};
    orx_entry_call call{tag, &a, start, check, record, defaults, solve, finish, armed};
    const int result = ORX_RunEntry(call);
    // A fault may have cut a solve short past every release of its own.
    rcamgyon_release();
    return result;
}

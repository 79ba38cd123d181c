// SHELLTEST: a library entry built from the shell only, for the tests of the
// shell. It checks a row-storage system, solves it by Jacobi steps (the
// division by the diagonal traps on a zero diagonal entry when the trap is
// armed) and returns the highest message code.
//
// X      output [ND]  solution
// Abrs   output       relative residual of the last step
// Nstp   output       steps done
// AD     input  [ND]  diagonal; ALU [NS], LNT [NS], LND [ND]: complete rows
// B      input  [ND]  right-hand side
#include <cmath>

#include "clock.hpp"
#include "ns22_kernels.hpp"
#include "orx_checks.hpp"
#include "orx_arena.hpp"
#include "orx_entry.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"

namespace {

constexpr int max_steps = 500;
constexpr double tolerance = 1e-12;

struct call_args {
    double* X;
    double* Abrs;
    int* Nstp;
    const double* AD;
    const double* ALU;
    const double* B;
    const int* LNT;
    const int* LND;
    int ND;
    int NS;
    double start_ms;
};

void start(void* ctx, unsigned fpstat)
{
    auto& a = *static_cast<call_args*>(ctx);
    a.start_ms = trap_run_ms();
    orx_errf(orx_variant::module, -1, "<<SHELLTEST>>  START TIME:%-8.3f  FpStat:%.4x",
             a.start_ms * 0.001, fpstat);
    orx_errf(orx_variant::module, -1, "    Matrix size  ND:%d  NS:%d", a.ND, a.NS);
}

void check(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    const char* tag = orx_variant::module;
    orx_null_arguments(tag, a);
    if (a.ND < 1) ORX_ERR_C(tag, 20002, "ND<=0");
    if (a.Abrs != nullptr) *a.Abrs = 0.0;
    if (a.Nstp != nullptr) *a.Nstp = 0;
    if (a.NS < 1) ORX_ERR_C(tag, 20003, "NS<=0");
    if (ORXDAT.ERRORCODE > 999)
        return;
    double mn = 0, mx = 0;
    MinMaxDouble(a.AD, &a.ND, &mn, &mx);
    if (isfperrd(&mx)) ORX_ERR_C(tag, 20011, "AD == NaN || AD == INF");
    MinMaxDouble(a.ALU, &a.NS, &mn, &mx);
    if (isfperrd(&mx)) ORX_ERR_C(tag, 20012, "ALU == NaN || ALU == INF");
    MinMaxDouble(a.B, &a.ND, &mn, &mx);
    if (isfperrd(&mx)) ORX_ERR_C(tag, 20013, "B == NaN || B == INF");
    int imin = 0, imax = 0;
    MinMaxInt(a.LND, &a.ND, &imin, &imax);
    if (imin < 0 || imax >= a.ND) ORX_ERR_C(tag, 20021, "LND < 0 || ND <= LND");
    MinMaxInt(a.LNT, &a.NS, &imin, &imax);
    if (imin < 1 || imax > a.ND) ORX_ERR_C(tag, 20022, "LNT < 1 || ND < LNT");
    long long sum = 0;
    for (int i = 0; i < a.ND; ++i)
        sum += a.LND[i];
    if (sum != a.NS)
        ORX_ERR_C(tag, 20050, "NS differs from the sum total value of LND");
}

void record(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    ORXDAT.ELEMSIZE = 8;
    orx_record_row_call(a);
}

int solve(void* ctx, orx_param_t*)
{
    auto& a = *static_cast<call_args*>(ctx);
    auto* r = static_cast<double*>(orx_arena_alloc(static_cast<std::size_t>(a.ND), sizeof(double)));
    if (r == nullptr) {
        ORX_ERR_C(orx_variant::module, 20200, "Can not allocate work storage");
        return 20200;
    }
    double bnorm = 0.0;
    for (int i = 0; i < a.ND; ++i)
        bnorm += a.B[i] * a.B[i];
    bnorm = std::sqrt(bnorm);
    if (bnorm == 0.0)
        bnorm = 1.0;
    for (int i = 0; i < a.ND; ++i)
        a.X[i] = 0.0;
    double rnorm = 0.0;
    int step = 0;
    for (; step < max_steps; ++step) {
        for (int i = 0; i < a.ND; ++i)
            r[i] = a.B[i];
        mkres_dns22(r, &rnorm, a.X, a.AD, a.ALU, &bnorm, &a.ND, &a.ND, &a.NS, &a.NS, a.LND,
                    a.LNT);
        *a.Abrs = rnorm;
        *a.Nstp = step;
        if (!(rnorm > tolerance))
            break;
        for (int i = 0; i < a.ND; ++i)
            a.X[i] += r[i] / a.AD[i];
    }
    if (std::isnan(rnorm) || step == max_steps) {
        ORX_ERR_C(orx_variant::module, 1090, "Not converged");
        return 1090;
    }
    return 0;
}

void finish(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    double end = trap_run_ms();
    orx_errf(orx_variant::module, -1, "TIME   DURATION:%-8.3f  START:%-8.3f  END:%-8.3f",
             (end - a.start_ms) * 0.001, a.start_ms * 0.001, end * 0.001);
}

} // namespace

ORX_EXPORT int SHELLTEST(double* X, double* Abrs, int* Nstp, const double* AD,
                           const double* ALU, const double* B, const int* LNT, const int* LND,
                           int ND, int NS)
{
    call_args a{X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, 0.0};
    orx_entry_call call{orx_variant::module, &a, start, check, record, nullptr, solve, finish};
    return ORX_RunEntry(call);
}

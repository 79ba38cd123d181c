// The exported entries of dcgsolv (DCGSOLV_QLN, DCGSOLV) and zcgsolv
// (ZCGSOLV_QLN, ZCGSOLV): one source, built once per library; the shell's
// variant chooses the value type (double or complex).
//
// X [ND]      input/output  start vector (read unless Lu0sw is 1 or 2), solution
// Abrs, Nstp  output        last relative residual ||r|| / ||P||, steps done
// AD [ND], ALU [NS], B, P [ND]  input (scaled and scaled back in place with Lop1 3)
// LNT [NS], LND [ND]        the strict upper triangle: 1-based columns, counts
// ND, NS, MSTEP, EPS, Lop1, Lu0sw, Ganma, Colnum  by value
// Result: the highest message code of the call.
#include <algorithm>

#include "blockiccg.hpp"
#include "clock.hpp"
#include "orx_checks.hpp"
#include "orx_entry.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"

namespace {

#if SELKA_SHELL_VARIANT == SELKA_SHELL_ZCGSOLV
using value_t = iccg_cplx;
constexpr int elemsize = 16;
#else
using value_t = double;
constexpr int elemsize = 8;
#endif
constexpr bool cplx = iccg_is_complex<value_t>;
const char* const tag = orx_variant::module;

struct call_args {
    value_t* X;
    double* Abrs;
    int* Nstp;
    value_t* AD;
    value_t* ALU;
    value_t* B;
    value_t* P;
    const int* LNT;
    const int* LND;
    int ND;
    int NS;
    int MSTEP;
    double EPS;
    int Lop1;
    int Lu0sw;
    double Ganma;
    int Colnum;
    double start;
    double user0;
    double kernel0;
};

// A value array holds a NaN or an infinite element.
bool bad_values(const value_t* v, int n)
{
    double mn[2] = {0, 0}, mx[2] = {0, 0};
    if constexpr (cplx) {
        MinMaxComplex(reinterpret_cast<const double*>(v), &n, mn, mx);
        return isfperrcd(mx) != 0 || isfperrcd(mn) != 0;
    } else {
        MinMaxDouble(reinterpret_cast<const double*>(v), &n, mn, mx);
        return isfperrd(mx) != 0 || isfperrd(mn) != 0;
    }
}

void start(void* ctx, unsigned fpstat)
{
    auto& a = *static_cast<call_args*>(ctx);
    a.start = trap_run_ms() * 0.001;
    ORX_getCpuTime(&a.user0, &a.kernel0);
    orx_errf(tag, -1, "<<ORX Dravik Solver>>  START TIME:%-8.3f  FpStat:%.4x", a.start, fpstat);
    orx_errf(tag, -1, "    Matrix size  ND:%d  NS:%d", a.ND, a.NS);
    orx_errf(tag, -1, "    Paramaters   Mstep:%d  Eps:%e  Lop1:%d  Lu0sw:%d  Ganma:%e  Colnum:%d",
             a.MSTEP, a.EPS, a.Lop1, a.Lu0sw, a.Ganma, a.Colnum);
}

void first_checks(const call_args& a)
{
    orx_null_arguments(tag, a);
    if (a.ND < 1) ORX_ERR_C(tag, 20002, "ND<=0");
    if (a.NS < 1) ORX_ERR_C(tag, 20003, "NS<=0");
    if (a.MSTEP < 1) ORX_ERR_C(tag, 20004, "MSTEP<=0");
    if (a.P == nullptr) ORX_ERR_C(tag, 20007, "P=NULL");
    if (std::isnan(a.EPS))
        ORX_ERR_C(tag, 20005, "EPS=NaN");
    else if (!(a.EPS > 0.0))
        ORX_ERR_C(tag, 20006, "EPS<=0.0");
}

void second_checks(const call_args& a)
{
    int n = a.ND;
    const int stored = orx_stored_entries(a);
    bool ad_bad = bad_values(a.AD, a.ND);
    if (ad_bad)
        ORX_ERR_C(tag, 20011, "AD == NaN || AD == INF");
    if constexpr (cplx) {
        double mn[2] = {0, 0}, mx[2] = {0, 0};
        MinMaxComplex(reinterpret_cast<const double*>(a.AD), &n, mn, mx);
        if (!ad_bad && std::fabs(mn[0]) + std::fabs(mn[1]) < 1e-300)
            ORX_ERR_C(tag, 10000, "AD == 0");
    }
    if (bad_values(a.ALU, stored)) ORX_ERR_C(tag, 20012, "ALU == NaN || ALU == INF");
    if (bad_values(a.B, a.ND)) ORX_ERR_C(tag, 20013, "B == NaN || B == INF");
    if (bad_values(a.P, a.ND)) ORX_ERR_C(tag, 20015, "P == NaN || P == INF");
    // Every start vector that is used is tested (Lu0sw 3 uses X as well).
    if (a.Lu0sw != 1 && a.Lu0sw != 2 && bad_values(a.X, a.ND))
        ORX_ERR_C(tag, 20014, "X == NaN || X == INF");
    int mn = 0, mx = 0;
    MinMaxInt(a.LND, &n, &mn, &mx);
    if (mn < 0 || mx >= a.ND) ORX_ERR_C(tag, 20021, "LND < 0 || ND <= LND");
    int ns = stored;
    MinMaxInt(a.LNT, &ns, &mn, &mx);
    if (ns > 0 && (mn < 1 || mx > a.ND)) ORX_ERR_C(tag, 20022, "LNT < 1 || ND < LNT");
}

// Duplicates within a row (20040), columns not above the diagonal (20041:
// the strict upper triangle is required, any other entry would build a
// wrong matrix and preconditioner without a word), the count (20050).
void row_scan(const call_args& a)
{
    long long pos = 0;
    long long sum = 0;
    for (int i = 0; i < a.ND; ++i) {
        sum += a.LND[i];
        const long long end = std::min<long long>(pos + a.LND[i], a.NS);
        for (long long j = pos; j < end; ++j) {
            for (long long m = j + 1; m < end; ++m)
                if (a.LNT[j] == a.LNT[m])
                    orx_errf(tag, 20040, "Duplicate defined A[%d][%d]", i + 1, a.LNT[j]);
            if (a.LNT[j] <= i + 1)
                orx_errf(tag, 20041, "Not above the diagonal A[%d][%d]", i + 1, a.LNT[j]);
        }
        pos = end;
    }
    if (sum != a.NS)
        ORX_ERR_C(tag, 20050, "NS differs from the sum total value of LND");
}

void check(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    if (a.Abrs != nullptr) *a.Abrs = 0.0;
    if (a.Nstp != nullptr) *a.Nstp = 0;
    first_checks(a);
    if (ORXDAT.ERRORCODE >= 1000)
        return;
    second_checks(a);
    if (ORXDAT.ERRORCODE >= 1000)
        return;
    row_scan(a);
}

void record(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    orx_record_row_call(a);
}

void armed(void*)
{
    orx_errf(tag, -1, "Floting Point Status: %.4x", trap_fp_status_clear());
}

int solve(void* ctx, orx_param_t*)
{
    auto& a = *static_cast<call_args*>(ctx);
    int status = 0;
    trap_kind fault = trap_kind::none;
    blockiccg(a.X, *a.Abrs, *a.Nstp, a.AD, a.ALU, a.B, a.P, a.LNT, a.LND, a.ND, a.NS, a.MSTEP,
              a.EPS, a.Lop1, a.Lu0sw, a.Ganma, a.Colnum, status, fault);
    // A fault met inside the parallel region takes the trap's path here,
    // on the calling thread, with the caller's arrays already unscaled.
    if (fault != trap_kind::none)
        trap_simulate(fault);
    // A solve that ended above EPS returns the step limit's code, also where
    // a pending 1070 or 1090 or a breakdown (1080) would stand over it:
    // those end converged solves too.
    if (status < orx_code_fatal && !(*a.Abrs < a.EPS)) {
        status = iccg_code_unconverged;
        orx_set_unconverged(status);
    }
    return status;
}

void finish(void* ctx)
{
    auto& a = *static_cast<call_args*>(ctx);
    armed(ctx);
    double end = trap_run_ms() * 0.001;
    double user = 0, kernel = 0;
    ORX_getCpuTime(&user, &kernel);
    orx_errf(tag, -1, "TIME   DURATION:%-8.3f  START:%-8.3f  END:%-8.3f", end - a.start, a.start, end);
    orx_errf(tag, -1, "       USER TIME:%-8.3f   KERNEL TIME:%-8.3f", user - a.user0,
             kernel - a.kernel0);
}

int run_qln(value_t* X, double* Abrs, int* Nstp, value_t* AD, value_t* ALU, value_t* B,
            value_t* P, const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS,
            int Lop1, int Lu0sw, double Ganma, int Colnum)
{
    ORXDAT.ELEMSIZE = elemsize;
    call_args a{X, Abrs, Nstp, AD, ALU, B, P, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw, Ganma,
                Colnum, 0.0, 0.0, 0.0};
    orx_entry_call call{tag, &a, start, check, record, nullptr, solve, finish, armed};
    return ORX_RunEntry(call);
}

int run_original(value_t* X, double* Abrs, int* Nstp, value_t* AD, value_t* ALU, value_t* B,
                 const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS, int Lop1,
                 int Lu0sw, double Ganma, int Colnum)
{
    ORX_ERR_C(tag, -1, "<<< ORIGINAL TYPE CALL >>>");
    return run_qln(X, Abrs, Nstp, AD, ALU, B, B, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw, Ganma,
                   Colnum);
}

} // namespace

#if SELKA_SHELL_VARIANT == SELKA_SHELL_ZCGSOLV
#define ICCG_ENTRY_QLN ZCGSOLV_QLN
#define ICCG_ENTRY ZCGSOLV
#else
#define ICCG_ENTRY_QLN DCGSOLV_QLN
#define ICCG_ENTRY DCGSOLV
#endif

ORX_EXPORT int ICCG_ENTRY_QLN(value_t* X, double* Abrs, int* Nstp, value_t* AD, value_t* ALU,
                              value_t* B, value_t* P, const int* LNT, const int* LND, int ND,
                              int NS, int MSTEP, double EPS, int Lop1, int Lu0sw, double Ganma,
                              int Colnum)
{
    return run_qln(X, Abrs, Nstp, AD, ALU, B, P, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw, Ganma,
                   Colnum);
}

ORX_EXPORT int ICCG_ENTRY(value_t* X, double* Abrs, int* Nstp, value_t* AD, value_t* ALU,
                          value_t* B, const int* LNT, const int* LND, int ND, int NS, int MSTEP,
                          double EPS, int Lop1, int Lu0sw, double Ganma, int Colnum)
{
    return run_original(X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw,
                        Ganma, Colnum);
}

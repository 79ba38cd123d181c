// The driver of one solve: start vector, level data set-up, parameter
// repairs, the edge hierarchy, then the multigrid iteration or the
// residual-cutting relaxation solver, the restoration of a scaled system
// and the judgement of the result.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_setup.hpp"
#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "direct_solver.hpp"
#include "ns22_kernels.hpp"

namespace {

constexpr const char* tag = "rcamg_dns22";
constexpr int code_not_converged = 1000;
constexpr int code_param18 = 1200;
constexpr int code_param20 = 1020;
constexpr int code_param28 = 1300;
constexpr int code_omg = 1015;
constexpr int code_rcsor = 9000;
constexpr int code_too_large = 11020;

// Everything a solve holds, kept here (not on the stack) so that a solve
// that a processor fault cut short can still be released.
struct driver_work {
    amg_setup setup;
    std::vector<float> DINV;
    std::vector<double> ADSAVE, ADINV, BWORK;
};
driver_work work;

void release_work()
{
    work = driver_work{};
}

bool fail_alloc(int& IERR)
{
    IERR = amg_err_alloc;
    amg_code_line(tag, amg_err_alloc);
    return false;
}

// The repairs of slots 18, 20, 28 and 30; a NaN is out of range.
void repair_params(double* param, int& IERR)
{
    if (!(param[17] == 0.0 || param[17] == 1.0)) {
        param[17] = 0.0;
        IERR = code_param18;
        amg_code_line(tag, code_param18, "invalid param(18). set param(18)=0");
    }
    if (!(std::isgreaterequal(param[19], 0.1) && std::islessequal(param[19], 0.8))) {
        param[19] = 0.2;
        IERR = code_param20;
        amg_code_line(tag, code_param20, "invalid param(20). set param(20)=0.2");
    }
    if (std::isless(param[27], 0.0)) {
        param[27] = param[18] == 2.0 ? 1.0 : 0.8;
        IERR = code_param28;
        // Formatted, not free: no blank after the ';', the value cut to 3.
        char text[48];
        std::snprintf(text, sizeof text, "invalid param(28). set OMG param(28)=%6.4f", param[27]);
        char line[128];
        std::snprintf(line, sizeof line, " (%s) E%5.5d;%.40s", tag, code_param28, text);
        amg_text_line(line);
    }
    if (!(std::isgreater(param[29], 0.0) && std::isless(param[29], 2.0))) {
        IERR = code_omg;
        amg_code_line(tag, code_omg, "invalid OMG. set OMG=1.0");
        param[29] = 1.0;
    }
}

void start_vector(double* X, const double* AD, const double* B, int ND, int choice)
{
    if (choice == 1) {
        for (int i = 0; i < ND; ++i)
            X[i] = 0.0;
    } else if (choice == 2) {
        for (int i = 0; i < ND; ++i)
            X[i] = B[i] / AD[i];
    } else if (choice == 3) {
        const int one = 1;
        double m = 0.0;
        mxvlabs_dd(&m, B, &one, &ND);
        for (int i = 0; i < ND; ++i)
            X[i] = m * amg_uniform();
    }
}

// Undoes the row negations of a level data set-up that stopped part way
// (rows whose saved diagonal is negative and whose AD now is not).
void undo_signs(double* AD, double* ALU, double* B, const int* LND, int ND)
{
    int pos = 0;
    for (int i = 0; i < ND; ++i) {
        const int n = LND[i] > 0 ? LND[i] : 0;
        if (work.ADSAVE[i] < 0.0 && AD[i] > 0.0) {
            B[i] = -B[i];
            for (int m = 0; m < n; ++m)
                ALU[pos + m] = -ALU[pos + m];
        }
        AD[i] = work.ADSAVE[i];
        pos += n;
    }
}

// Modes 2 and 3: the caller's diagonal back and the scaling undone.
void restore(double* X, double* AD, double* ALU, double* B, const int* LNT, const int* LND,
             int ND, int NS, int mode, int& IERR)
{
    std::memcpy(AD, work.ADSAVE.data(), sizeof(double) * static_cast<std::size_t>(ND));
    sorreset_dns22(X, work.ADINV.data(), AD, ALU, B, LNT, LND, ND, NS, mode, IERR);
}

} // namespace

void rcamgyon_release()
{
    release_work();
    int info[3] = {0, 0, 0};
    bagration__22(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1.0, 3, info, 3);
}

void rcamgyon_dns(double* X, double& Abrs, double* AD, double* ALU, double* B, double EPS,
                  double* param, const int* LNT, const int* LND, int ND, int NS, int Nnode,
                  int& Nstp, const int* LH2GS, const int* LH2GE, const float* ADX,
                  const float* ALUX, const int* LNTX, const int* LNDX, const int* LG2H,
                  int& IERR)
{
    release_work();
    int mode = amg_param_int(param, 4);
    if (mode != 2 && mode != 3)
        mode = 1;
    const bool scaled = mode != 1;
    start_vector(X, AD, B, ND, amg_param_int(param, 5));

    if (!amg_take(work.DINV, ND) ||
        (scaled && (!amg_take(work.ADSAVE, ND) || !amg_take(work.ADINV, ND)))) {
        fail_alloc(IERR);
        release_work();
        return;
    }
    if (scaled)
        for (int i = 0; i < ND; ++i) {
            work.ADSAVE[i] = AD[i];
            work.ADINV[i] = 1.0 / AD[i];
        }

    amgset_dns22(X, work.DINV.data(), AD, ALU, B, LNT, LND, ND, NS, mode, IERR);
    if (IERR >= amg_err_fatal) {
        if (scaled)
            undo_signs(AD, ALU, B, LND, ND);
        release_work();
        return;
    }
    repair_params(param, IERR);

    amg_setup& s = work.setup;
    const double t0 = amg_cpu_seconds();
    const bool multigrid_size = std::isless(param[6], static_cast<double>(ND));
    if (amg_param_int(param, 26) > 0 && multigrid_size) {
        s.ND = ND;
        s.NS = NS;
        s.AD = AD;
        s.ALU = ALU;
        s.LND = LND;
        s.LNT = LNT;
        s.Nnode = Nnode;
        s.LH2GS = LH2GS;
        s.LH2GE = LH2GE;
        s.ADX = ADX;
        s.ALUX = ALUX;
        s.LNTX = LNTX;
        s.LNDX = LNDX;
        s.LG2H = LG2H;
        s.param = param;
        s.IERR = IERR;
        amgsetup_dns2(s);
        IERR = s.IERR;
    }
    const double setup_time = amg_cpu_seconds() - t0;
    const int NLEV = s.store.NLEV;

    bool solved = false;
    if (IERR < amg_err_fatal) {
        if (NLEV > 0 && multigrid_size) {
            rcamgsolve_dns22(X, Abrs, AD, work.DINV.data(), ALU, B, s.store, EPS, param,
                             setup_time, LNT, LND, ND, NS, NLEV, Nstp, IERR);
            solved = true;
        } else if (std::islessequal(static_cast<double>(ND), param[7])) {
            IERR = code_rcsor;
            amg_code_line(tag, code_rcsor, "Switch to rcsor", true);
            // The solver leaves its last residual in its right-hand side:
            // it works on a copy, so the caller keeps B.
            if (!amg_take(work.BWORK, ND)) {
                fail_alloc(IERR);
            } else {
                std::memcpy(work.BWORK.data(), B, sizeof(double) * static_cast<std::size_t>(ND));
                rcsor_dns22(X, Abrs, AD, ALU, work.BWORK.data(), EPS, param, LNT, LND, ND, NS,
                            Nstp, IERR);
                solved = true;
            }
        } else {
            IERR = code_too_large;
            amg_code_line(tag, code_too_large);
        }
    }
    if (scaled)
        restore(X, AD, ALU, B, LNT, LND, ND, NS, mode, IERR);
    // Nobody else judges the result: a residual above the tolerance (or
    // none) is a step limit reached.
    if (solved && IERR < amg_err_fatal && IERR != sor_warn_stall &&
        !std::islessequal(Abrs, EPS)) {
        IERR = code_not_converged;
        amg_code_line(tag, code_not_converged, nullptr, true);
    }
    release_work();
}

// The driver of one multi-variable solve. It works on its own copy of the
// system, grouped by variable, so that the caller's arrays come back as
// given on every exit and X always returns in the caller's order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "amg.hpp"
#include "amg_cycle.hpp"
#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "amgd.hpp"
#include "direct_solver.hpp"
#include "ns22_kernels.hpp"
#include "pools.hpp"

namespace {

constexpr const char* tag = "rcamgni_dns";
constexpr int code_not_converged = 1000;
constexpr int code_param2 = 1200;
constexpr int code_param20 = 1020;
constexpr int code_omg = 1015;
constexpr int code_rcsor = 9000;
constexpr int code_too_large = 11020;

// Everything a solve holds, kept here (not on the stack) so that a solve
// that a processor fault cut short can still be released.
struct driver_work {
    std::vector<int> perm, LPVP, LND, LNT;
    std::vector<double> AD, ALU, B, X, ADSAVE, ADINV;
    std::vector<float> DINV;
    amg_store store;
    amgd_pools pools;
};
driver_work work;

void raise(int& IERR, int code)
{
    IERR = std::max(IERR, code);
}

bool fail_alloc(int& IERR)
{
    raise(IERR, amg_err_alloc);
    amg_code_line(tag, amg_err_alloc);
    return false;
}

// Rows grouped by variable number (stable), columns renumbered: the copy
// the driver works on; LPVP the first row of every group, 1-based.
bool group_copy(const double* X, const double* AD, const double* ALU, const double* B,
                const int* LNT, const int* LND, const int* LPV, int ND, int NS, int NV, int& IERR)
{
    driver_work& w = work;
    if (!amg_take(w.perm, ND) || !amg_take(w.LPVP, NV + 1LL) || !amg_take(w.LND, ND) ||
        !amg_take(w.LNT, NS) || !amg_take(w.AD, ND) || !amg_take(w.ALU, NS) ||
        !amg_take(w.B, ND) || !amg_take(w.X, ND))
        return fail_alloc(IERR);
    std::vector<int> first(static_cast<std::size_t>(ND) + 1), inv(static_cast<std::size_t>(ND));
    std::vector<int> count(static_cast<std::size_t>(NV) + 1, 0);
    for (int i = 0; i < ND; ++i)
        ++count[LPV[i]];
    w.LPVP[0] = 1;
    for (int v = 1; v <= NV; ++v)
        w.LPVP[v] = w.LPVP[v - 1] + count[v];
    std::vector<int> next(w.LPVP.begin(), w.LPVP.end());
    for (int i = 0; i < ND; ++i) {
        const int n = next[LPV[i] - 1]++ - 1;
        w.perm[n] = i;
        inv[i] = n;
    }
    first[0] = 0;
    for (int i = 0; i < ND; ++i)
        first[i + 1] = first[i] + std::max(LND[i], 0);
    int pos = 0;
    for (int n = 0; n < ND; ++n) {
        const int i = w.perm[n];
        w.AD[n] = AD[i];
        w.B[n] = B[i];
        w.X[n] = X[i];
        w.LND[n] = LND[i];
        for (int k = first[i]; k < first[i + 1]; ++k) {
            w.ALU[pos] = ALU[k];
            w.LNT[pos++] = inv[LNT[k] - 1] + 1;
        }
    }
    return true;
}

void start_vector(double* X, const double* AD, const double* B, int ND, int choice)
{
    if (choice == 1) {
        std::fill(X, X + ND, 0.0);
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

// Slots that size or bound the solve, repaired with a warning.
void repair_params(double* param, int& IERR)
{
    if (!(std::isgreaterequal(param[19], 0.1) && std::islessequal(param[19], 0.8))) {
        param[19] = 0.2;
        raise(IERR, code_param20);
        amg_code_line(tag, code_param20, "invalid param(20). set param(20)=0.2", true);
    }
    if (!(std::isgreater(param[29], 0.0) && std::isless(param[29], 2.0))) {
        raise(IERR, code_omg);
        amg_code_line(tag, code_omg, "invalid OMG. set OMG=1.0", true);
        param[29] = 1.0;
    }
    const int sel = amg_param_int(param, 19);
    if (sel < 0 || sel > 2 || param[18] != param[18]) {
        param[18] = 1.0;
        raise(IERR, code_param2);
        amg_code_line(tag, code_param2, "invalid param(19). set param(19)=1", true);
    }
    if (!(std::isgreaterequal(param[1], 1.0) && std::islessequal(param[1], 1.0e6))) {
        param[1] = 40.0;
        raise(IERR, code_param2);
        amg_code_line(tag, code_param2, "invalid param(2). set param(2)=40", true);
    }
}

// Room of the coarse matrix and of the transfers of one coarsening step.
long long coarse_room(int ND, long long NS)
{
    return std::min<long long>(2147483647LL, 4 * NS + 16LL * ND + 64);
}

// Levels 1.. of the hierarchy, each from its finer level in single
// precision, the variable groups coarsened apart.
void build_levels(int ND, int NS, int NV, const double* param, int& IERR)
{
    driver_work& w = work;
    amg_store& st = w.store;
    st = amg_store{};
    st.MMM = std::min(amg_param_int(param, 26), amg_cycle_levels - 1);
    if (st.MMM < 1) {
        amg_store_sums(st);
        return;
    }
    std::vector<float> AD(w.AD.begin(), w.AD.end()), ALU(w.ALU.begin(), w.ALU.end());
    std::vector<int> LND(w.LND.begin(), w.LND.end()), LNT(w.LNT.begin(), w.LNT.end());
    std::vector<int> LPVP(w.LPVP.begin(), w.LPVP.end());
    int n = ND;
    long long ns = NS;
    for (;;) {
        const long long room = coarse_room(n, ns);
        amg_level c;
        std::vector<int> IMARK;
        if (!amg_take(c.AD, n) || !amg_take(c.LND, n) || !amg_take(c.ALU, room) ||
            !amg_take(c.LNT, room) || !amg_take(c.PV, room) || !amg_take(c.RV, room) ||
            !amg_take(c.PC, room) || !amg_take(c.RC, room) || !amg_take(c.PN, n) ||
            !amg_take(c.RN, n) || !amg_take(IMARK, n)) {
            fail_alloc(IERR);
            break;
        }
        int ndc = 0, nsc = 0, np = 0, nr = 0, code = 0;
        amgsetupcore_mlt_sdns2(AD.data(), ALU.data(), c.AD.data(), c.ALU.data(), c.PV.data(),
                               c.RV.data(), param, LNT.data(), LND.data(), c.LNT.data(),
                               c.LND.data(), c.PC.data(), c.PN.data(), c.RC.data(), c.RN.data(),
                               IMARK.data(), n, ndc, 0, nsc, np, nr, NV, LPVP.data(),
                               static_cast<int>(room), static_cast<int>(room), code);
        if (code >= amg_err_fatal) {
            raise(IERR, code);
            break;
        }
        raise(IERR, code);
        if (ndc < 1 || ndc >= n)
            break;
        c.ND = ndc;
        c.NS = nsc;
        c.NP = np;
        c.NR = nr;
        c.AD.resize(ndc);
        c.LND.resize(ndc);
        c.ALU.resize(nsc);
        c.LNT.resize(nsc);
        c.PV.resize(np);
        c.PC.resize(np);
        c.RV.resize(nr);
        c.RC.resize(nr);
        c.RN.resize(ndc);
        amgd_trim_level(c);
        st.level.push_back(std::move(c));
        st.NLEV = static_cast<int>(st.level.size());
        const amg_level& L = st.level.back();
        if (nsc < 1 || ndc < param[34] || st.NLEV >= st.MMM)
            break;
        AD = L.AD;
        ALU = L.ALU;
        LND = L.LND;
        LNT = L.LNT;
        n = ndc;
        ns = nsc;
    }
    amg_store_sums(st);
}

} // namespace

void rcamgni_release()
{
    work = driver_work{};
    int info[3] = {0, 0, 0};
    bagration__22(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1.0, 3, info, 3);
}

void RCAMGNI_DNS(double* X, double& Abrs, double* AD, double* ALU, double* B, double EPS,
                 double* param, int* LNT, int* LND, const int* LPV, const int* LPM, int ND,
                 int NS, int NV, int& Nstp, int& IERR)
{
    (void)LPM;
    work = driver_work{};
    driver_work& w = work;
    if (!group_copy(X, AD, ALU, B, LNT, LND, LPV, ND, NS, NV, IERR)) {
        work = driver_work{};
        return;
    }
    int mode = amg_param_int(param, 4);
    if (mode != 2 && mode != 3)
        mode = 1;
    start_vector(w.X.data(), w.AD.data(), w.B.data(), ND, amg_param_int(param, 5));
    if (!amg_take(w.DINV, ND) || !amg_take(w.ADSAVE, ND) || !amg_take(w.ADINV, ND)) {
        fail_alloc(IERR);
        work = driver_work{};
        return;
    }
    for (int i = 0; i < ND; ++i) {
        w.ADSAVE[i] = w.AD[i];
        w.ADINV[i] = 1.0 / w.AD[i];
    }
    int code = 0;
    amgset_dns22(w.X.data(), w.DINV.data(), w.AD.data(), w.ALU.data(), w.B.data(), w.LNT.data(),
                 w.LND.data(), ND, NS, mode, code);
    raise(IERR, code);
    bool solved = false;
    if (code < amg_err_fatal) {
        repair_params(param, IERR);
        const double t0 = amg_cpu_seconds();
        const bool multigrid_size = std::isless(param[6], static_cast<double>(ND));
        if (multigrid_size) {
            build_levels(ND, NS, NV, param, IERR);
            amgd_fence_levels(w.pools, w.store, ND, NS, param, IERR);
        }
        const double setup_time = amg_cpu_seconds() - t0;
        const int NLEV = w.store.NLEV;
        if (IERR >= amg_err_fatal) {
            // nothing solved; the copy is dropped below
        } else if (NLEV > 0 && multigrid_size) {
            code = 0;
            rcamgsolve_dns22(w.X.data(), Abrs, w.AD.data(), w.DINV.data(), w.ALU.data(),
                             w.B.data(), w.store, EPS, param, setup_time, w.LNT.data(),
                             w.LND.data(), ND, NS, NLEV, Nstp, code);
            raise(IERR, code);
            solved = true;
        } else if (std::islessequal(static_cast<double>(ND), param[7])) {
            raise(IERR, code_rcsor);
            amg_code_line(tag, code_rcsor, "Switch to rcsor", true);
            code = 0;
            rcsor_dns22(w.X.data(), Abrs, w.AD.data(), w.ALU.data(), w.B.data(), EPS, param,
                        w.LNT.data(), w.LND.data(), ND, NS, Nstp, code);
            raise(IERR, code);
            solved = true;
        } else {
            raise(IERR, code_too_large);
            amg_code_line(tag, code_too_large);
        }
        if (solved) {
            if (mode != 1) {
                std::memcpy(w.AD.data(), w.ADSAVE.data(), sizeof(double) * static_cast<std::size_t>(ND));
                code = 0;
                sorreset_dns22(w.X.data(), w.ADINV.data(), w.AD.data(), w.ALU.data(), w.B.data(),
                               w.LNT.data(), w.LND.data(), ND, NS, mode, code);
                raise(IERR, code);
            }
            for (int n = 0; n < ND; ++n)
                X[w.perm[n]] = w.X[n];
            if (IERR < amg_err_fatal && IERR != sor_warn_stall && !std::islessequal(Abrs, EPS)) {
                raise(IERR, code_not_converged);
                amg_code_line(tag, code_not_converged, nullptr, true);
            }
        }
    }
    work = driver_work{};
}

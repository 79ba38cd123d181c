// The driver of one multi-variable solve. It works on its own copy of the
// system, grouped by variable, so that the caller's arrays come back as
// given on every exit and X always returns in the caller's order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "amg.hpp"
#include "amg_cycle.hpp"
#include "amg_line.hpp"
#include "amg_sor.hpp"
#include "amg_upper.hpp"
#include "amg_work.hpp"
#include "amgd.hpp"
#include "amgd_numeric.hpp"
#include "direct_solver.hpp"
#include "ns22_kernels.hpp"
#include "pools.hpp"

namespace {

constexpr const char* tag = "rcamg_dns22";
constexpr const char* setup_tag = "amgsetup_dns2";
constexpr int code_not_converged = 1000;
constexpr int code_stalled = 1001;
constexpr int code_rcsor = 9000;
constexpr int code_too_large = 11020;

// Everything a solve holds, kept here (not on the stack) so that a solve
// that a processor fault cut short can still be released.
struct driver_work {
    std::vector<int> LNEW, LPVP, LND, LNT;
    std::vector<double> AD, ALU, B, X, ADSAVE, ADINV;
    std::vector<float> DINV;
    amg_store store;
    amgd_pools pools;
    amgd_level_work level_work;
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

// The copy the driver works on, grouped by variable (REODER): LNEW the
// new place of every unknown, LPVP the first row of every group.
bool group_copy(const double* X, const double* AD, const double* ALU, const double* B,
                const int* LNT, const int* LND, const int* LPV, int ND, int NS, int NV, int& IERR)
{
    driver_work& w = work;
    std::vector<int> NDV, NSV, NSVP;
    if (!amg_take(w.LNEW, ND) || !amg_take(w.LPVP, NV + 1LL) || !amg_take(NDV, NV) ||
        !amg_take(NSV, NV) || !amg_take(NSVP, NV + 1LL))
        return fail_alloc(IERR);
    w.AD.assign(AD, AD + ND);
    w.ALU.assign(ALU, ALU + NS);
    w.B.assign(B, B + ND);
    w.X.assign(X, X + ND);
    w.LNT.assign(LNT, LNT + NS);
    w.LND.assign(LND, LND + ND);
    int code = 0;
    REODER(w.AD.data(), w.ALU.data(), w.B.data(), w.X.data(), w.LNT.data(), w.LND.data(),
           w.LNEW.data(), NDV.data(), w.LPVP.data(), NSV.data(), NSVP.data(), LPV, ND, NS, NV,
           code);
    raise(IERR, code);
    return code < amg_err_fatal;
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

// Levels 1.. of the hierarchy: the first from the double-precision fine
// matrix, each further one from the level above in single precision, the
// variable groups coarsened apart; one level work, made for the first
// level, serves every level.
void build_levels(int ND, int NS, int NV, const double* param, int& IERR)
{
    driver_work& w = work;
    amg_store& st = w.store;
    st = amg_store{};
    st.MMM = amg_param_int(param, 26);
    if (st.MMM < 1) {
        amg_store_sums(st);
        return;
    }
    std::vector<int> LPVP;
    if (!amg_take(LPVP, static_cast<std::int64_t>(w.LPVP.size()))) {
        raise(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc);
        return;
    }
    std::copy(w.LPVP.begin(), w.LPVP.end(), LPVP.begin());
    amgd_level_work& lw = w.level_work;
    if (!amgd_work_room(lw, amgd_level1_room(ND, param))) {
        lw = amgd_level_work{};
        raise(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc, "too large mmsfcw. change param(29)");
        return;
    }
    amg_stat_line(0, ND, NS, 0);
    if (!amgd_work_matrix(lw, ND, amgd_level1_mmsw(ND, NS, param))) {
        lw = amgd_level_work{};
        amg_format_line("too large mmsw. change param(21); stat=%5d", 1);
        raise(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc);
        return;
    }
    amg_level c;
    amgd_coarsen(w.AD.data(), w.ALU.data(), w.LNT.data(), w.LND.data(), ND, NV, LPVP.data(),
                 param, lw, c, IERR);
    // The later levels need a fraction of the first one's transfer room.
    long long room = lw.room;
    if (IERR < amg_err_fatal && c.ND >= 1 && c.ND < ND &&
        amgd_transfer_room(ND, c.NP, param, IERR, &room) && room != lw.room &&
        !amgd_work_room(lw, room)) {
        raise(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc);
    }
    int n = ND;
    while (IERR < amg_err_fatal && c.ND >= 1 && c.ND < n) {
        if (!amg_push(st.level, std::move(c))) {
            raise(IERR, amg_err_alloc);
            amg_code_line(setup_tag, amg_err_alloc);
            break;
        }
        st.NLEV = static_cast<int>(st.level.size());
        amg_level& L = st.level.back();
        if (L.NS < 1 || L.ND < param[34] || st.NLEV >= st.MMM)
            break;
        n = L.ND;
        amgd_coarsen(L.AD.data(), L.ALU.data(), L.LNT.data(), L.LND.data(), n, NV, LPVP.data(),
                     param, lw, c, IERR);
    }
    lw = amgd_level_work{};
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
    bool grouped = false;
    try {
        grouped = group_copy(X, AD, ALU, B, LNT, LND, LPV, ND, NS, NV, IERR);
    } catch (const std::bad_alloc&) {
        fail_alloc(IERR);
    }
    if (!grouped) {
        work = driver_work{};
        return;
    }
    int mode = amg_param_int(param, 4);
    if (mode != 2 && mode != 3)
        mode = 1;
    amg_free_line().text("lop1=").num(mode).text("lu0sw=").num(amg_param_int(param, 5)).log();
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
    int ending = 0;  // the solver's own code
    if (code < amg_err_fatal) {
        amgd_repair_params(param, IERR);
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
            RCAMGSOLVE_DNS22(w.X.data(), Abrs, w.AD.data(), w.DINV.data(), w.ALU.data(),
                             w.B.data(), w.store, EPS, param, setup_time, w.LNT.data(),
                             w.LND.data(), ND, NS, NLEV, Nstp, code);
            raise(IERR, code);
            ending = code;
            solved = true;
        } else if (std::islessequal(static_cast<double>(ND), param[7])) {
            raise(IERR, code_rcsor);
            amg_code_line(tag, code_rcsor, "Switch to rcsor", true);
            code = 0;
            rcsor_dns22(w.X.data(), Abrs, w.AD.data(), w.ALU.data(), w.B.data(), EPS, param,
                        w.LNT.data(), w.LND.data(), ND, NS, Nstp, code);
            raise(IERR, code);
            ending = code;
            solved = true;
        } else {
            raise(IERR, code_too_large);
            amg_code_line(tag, code_too_large);
        }
        if (solved) {
            if (mode != 1) {
                std::memcpy(w.AD.data(), w.ADSAVE.data(),
                            sizeof(double) * static_cast<std::size_t>(ND));
                code = 0;
                sorreset_dns22(w.X.data(), w.ADINV.data(), w.AD.data(), w.ALU.data(), w.B.data(),
                               w.LNT.data(), w.LND.data(), ND, NS, mode, code);
                raise(IERR, code);
            }
            for (int i = 0; i < ND; ++i)
                X[i] = w.X[w.LNEW[i] - 1];
            // An ending above EPS is the solver's step limit or stall (1000
            // is logged here when it gave neither), and it stands over the
            // warnings of the solve, 9000 of the relaxation path among them:
            // they end converged solves too.
            if (IERR < amg_err_fatal && !std::islessequal(Abrs, EPS)) {
                if (ending != code_not_converged && ending != code_stalled)
                    amg_code_line(tag, code_not_converged, nullptr, true);
                IERR = ending == code_stalled ? code_stalled : code_not_converged;
            }
        }
    }
    work = driver_work{};
}

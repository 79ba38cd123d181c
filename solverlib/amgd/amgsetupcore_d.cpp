// The older build's coarsening steps: its own splitting, weights and
// Galerkin product in the shared multi-variable step; the first level from
// the double-precision fine matrix, the further ones in single precision.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "amg_line.hpp"
#include "amg_mlt.hpp"
#include "amg_upper.hpp"
#include "amgd_numeric.hpp"
#include "orx_log.hpp"

namespace {

// Builds one coarse level by running the shared step amgsetupcore_mlt into reusable work lists,
// then copying the filled part of each list into the level's own storage. The two amgd_coarsen
// overloads differ only in the form they pass, which fixes the value type, splitting, weights and
// product. The work must be sized by amgd_work_room and amgd_work_matrix before a step, since
// their recorded sizes are the limits handed to it.
constexpr const char* setup_tag = "amgsetup_dns2";

void level1_room_line(long long needed, long long room)
{
    char line[121];
    std::snprintf(line, sizeof line, " (%s) E%5.5d;too small mmsfcvw%9lld%9lld", setup_tag,
                  amg_err_capacity, needed, room);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

const amg_mlt_form<double> level1_form{setup_tag, SRTANDCLR2_DNS, MKWGHT2_DNS2, MKAC2_SDNS,
                                       level1_room_line, amg_group_line_zero};
const amg_mlt_form<float> deeper_form{"AMGSETUPCORE_sDNS2", SRTANDCLR2_SNS, MKWGHT2_SDNS2,
                                      MKAC2_SNS, nullptr, amg_group_line_zero};

// The level's own lists, cut to what the step wrote into the work.
template <class T>
bool keep(std::vector<T>& to, const amg_raw<T>& from, int n)
{
    // Both a refused request and a failed allocation come back as false, so the caller has a
    // single failure path.
    if (!amg_take_allowed())
        return false;
    try {
        to.assign(from.data(), from.data() + n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

template <class V>
void coarsen(const amg_mlt_form<V>& form, const V* AD, V* ALU, int* LNT, const int* LND, int n,
             int NV, int* LPVP, const double* param, amgd_level_work& w, amg_level& c,
             int& IERR)
{
    c = amg_level{};
    // The group starts change only with a level that is kept.
    std::vector<int> starts;
    if (!amg_take(starts, NV + 1LL)) {
        IERR = std::max(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc);
        return;
    }
    std::copy(LPVP, LPVP + NV + 1, starts.begin());
    int ndc = 0, nsc = 0, np = 0, nr = 0, code = 0;
    // The step reports into a local code starting at 0, so the fatal test below judges this level
    // alone and not a code already in IERR.
    amgsetupcore_mlt(form, AD, ALU, w.AD.data(), w.ALU.data(), w.PV.data(), w.RV.data(), param,
                     LNT, LND, w.LNT.data(), w.LND.data(), w.PC.data(), w.PN.data(),
                     w.RC.data(), w.RN.data(), w.IMARK.data(), n, ndc, nsc, np, nr, NV, LPVP,
                     static_cast<int>(w.mmsw), static_cast<int>(w.room), code);
    IERR = std::max(IERR, code);
    if (code >= amg_err_fatal)
        return;
    c.ND = ndc;
    c.NS = nsc;
    c.NP = np;
    c.NR = nr;
    // PN is indexed by the n rows of the level above, RN by the ndc coarse rows; the weight and
    // column lists take the entry counts np and nr.
    if (!keep(c.AD, w.AD, ndc) || !keep(c.LND, w.LND, ndc) || !keep(c.ALU, w.ALU, nsc) ||
        !keep(c.LNT, w.LNT, nsc) || !keep(c.PN, w.PN, n) || !keep(c.PV, w.PV, np) ||
        !keep(c.PC, w.PC, np) || !keep(c.RN, w.RN, ndc) || !keep(c.RV, w.RV, nr) ||
        !keep(c.RC, w.RC, nr)) {
        c = amg_level{};
        // The step has already moved LPVP to the coarse groups. With the level dropped, the saved
        // starts must come back so that LPVP matches the n rows again.
        std::copy(starts.begin(), starts.end(), LPVP);
        IERR = std::max(IERR, amg_err_alloc);
        amg_code_line(setup_tag, amg_err_alloc);
    }
}

long long clamp_room(long double v)
{
    // The comparison comes before the cast because the step takes its rooms as int. A NaN would
    // fail it and reach the cast, so both callers replace NaN beforehand.
    const long double top = std::numeric_limits<int>::max();
    return v >= top ? static_cast<long long>(top) : static_cast<long long>(v);
}

} // namespace

bool amgd_work_room(amgd_level_work& w, long long room)
{
    // The size is recorded before the requests, and the chain stops at the first failure, so after
    // false the lists may be shorter than w.room says.
    w.room = room;
    return amg_take_raw(w.PV, room) && amg_take_raw(w.RV, room) && amg_take_raw(w.PC, room) &&
           amg_take_raw(w.RC, room);
}

bool amgd_work_matrix(amgd_level_work& w, int n, long long mmsw)
{
    w.mmsw = mmsw;
    return amg_take_raw(w.AD, n) && amg_take_raw(w.LND, n) && amg_take_raw(w.ALU, mmsw) &&
           amg_take_raw(w.LNT, mmsw) && amg_take_raw(w.PN, n) && amg_take_raw(w.RN, n) &&
           amg_take_raw(w.IMARK, n);
}

void amgd_coarsen(const double* AD, double* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, amgd_level_work& w, amg_level& c, int& IERR)
{
    coarsen(level1_form, AD, ALU, LNT, LND, n, NV, LPVP, param, w, c, IERR);
}

void amgd_coarsen(const float* AD, float* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, amgd_level_work& w, amg_level& c, int& IERR)
{
    coarsen(deeper_form, AD, ALU, LNT, LND, n, NV, LPVP, param, w, c, IERR);
}

long long amgd_level1_mmsw(int ND, int NS, const double* param)
{
    const long double p = param[20], nd = ND;
    long double v = 15.0L * nd + NS;   // a slot that is not a number
    // With ND = 1000 and NS = 5000, a slot of 8 gives 5000 + 8000 = 13000. A slot of -5 gives
    // max(15000, 5000 + 5000) = 15000, and -20 gives max(15000, 20000 + 5000) = 25000.
    if (p >= 0)
        v = NS + std::trunc(nd * p);
    else if (p < 0)
        v = std::max(15.0L * nd, std::trunc(-nd * p) + NS);
    const long long mmsw = clamp_room(v);
    amg_free_line().text("mmsw=").num(static_cast<int>(mmsw)).log();
    return mmsw;
}

long long amgd_level1_room(int ND, const double* param)
{
    // The sign plays no part in the size: -5 and 5 both give 5000 entries for ND = 1000.
    const long double p = std::fabs(param[28]);
    const long long room = clamp_room(std::isnan(param[28]) ? 0.0L : std::trunc(ND * p));
    amg_free_line().text("mmsfcw=").num(static_cast<int>(room)).log();
    return room;
}

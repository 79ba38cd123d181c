// The older build's coarsening steps: its own splitting, weights and
// Galerkin product in the shared multi-variable step; the first level from
// the double-precision fine matrix, the further ones in single precision.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "amg_line.hpp"
#include "amg_mlt.hpp"
#include "amg_upper.hpp"
#include "amgd_numeric.hpp"
#include "orx_log.hpp"

namespace {

constexpr const char* setup_tag = "amgsetup_dns2";

void level1_room_line(long long needed, long long room)
{
    char line[121];
    std::snprintf(line, sizeof line, " (%s) E%5.5d;too small mmsfcvw%9lld%9lld", setup_tag,
                  amg_err_capacity, needed, room);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

const amg_mlt_form<double> level1_form{setup_tag, SRTANDCLR2_DNS, MKWGHT2_DNS2, MKAC2_SDNS,
                                       level1_room_line};
const amg_mlt_form<float> deeper_form{"AMGSETUPCORE_sDNS2", SRTANDCLR2_SNS, MKWGHT2_SDNS2,
                                      MKAC2_SNS, nullptr};

template <class V>
void coarsen(const amg_mlt_form<V>& form, const V* AD, V* ALU, int* LNT, const int* LND, int n,
             int NV, int* LPVP, const double* param, long long mmsw, long long room,
             amg_level& c, int& IERR)
{
    c = amg_level{};
    std::vector<int> IMARK;
    if (!amg_take(c.AD, n) || !amg_take(c.LND, n) || !amg_take(c.ALU, mmsw) ||
        !amg_take(c.LNT, mmsw) || !amg_take(c.PV, room) || !amg_take(c.RV, room) ||
        !amg_take(c.PC, room) || !amg_take(c.RC, room) || !amg_take(c.PN, n) ||
        !amg_take(c.RN, n) || !amg_take(IMARK, n)) {
        c = amg_level{};
        IERR = std::max(IERR, amg_err_alloc);
        amg_code_line(form.tag, amg_err_alloc);
        return;
    }
    int ndc = 0, nsc = 0, np = 0, nr = 0, code = 0;
    amgsetupcore_mlt(form, AD, ALU, c.AD.data(), c.ALU.data(), c.PV.data(), c.RV.data(), param,
                     LNT, LND, c.LNT.data(), c.LND.data(), c.PC.data(), c.PN.data(),
                     c.RC.data(), c.RN.data(), IMARK.data(), n, ndc, nsc, np, nr, NV, LPVP,
                     static_cast<int>(mmsw), static_cast<int>(room), code);
    IERR = std::max(IERR, code);
    if (code >= amg_err_fatal) {
        c = amg_level{};
        return;
    }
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
}

long long clamp_room(long double v)
{
    const long double top = std::numeric_limits<int>::max();
    return v >= top ? static_cast<long long>(top) : static_cast<long long>(v);
}

} // namespace

void amgd_coarsen(const double* AD, double* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, long long mmsw, long long room, amg_level& c,
                  int& IERR)
{
    coarsen(level1_form, AD, ALU, LNT, LND, n, NV, LPVP, param, mmsw, room, c, IERR);
}

void amgd_coarsen(const float* AD, float* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, long long mmsw, long long room, amg_level& c,
                  int& IERR)
{
    coarsen(deeper_form, AD, ALU, LNT, LND, n, NV, LPVP, param, mmsw, room, c, IERR);
}

long long amgd_level1_mmsw(int ND, int NS, const double* param)
{
    const long double p = param[20], nd = ND;
    long double v = 15.0L * nd + NS;   // a slot that is not a number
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
    const long double p = std::fabs(param[28]);
    const long long room = clamp_room(std::isnan(param[28]) ? 0.0L : std::trunc(ND * p));
    amg_free_line().text("mmsfcw=").num(static_cast<int>(room)).log();
    return room;
}

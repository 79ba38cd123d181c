// Residual cutting over the multigrid cycle: every step's correction joins
// a ring of stored corrections, the least-squares combination of them
// (fitted at every lg-th row) updates the solution, and steps that reduce
// the residual too little raise the smoothing of the cycle step by step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_line.hpp"
#include "amg_rescut.hpp"
#include "amg_work.hpp"
#include "amgd_numeric.hpp"
#include "ns22_kernels.hpp"
#include "orx_util.hpp"

namespace {

// Starting from the measured residual of X, each step asks the multigrid cycle for a correction,
// forms that correction's product with A at the sample rows, fits the combination coefficients and
// then updates X, r and rnorm together. Steps run in passes. A pass ends for good on convergence,
// a limit or an error, or it hands over to a new pass that starts from the last accepted X with
// changed smoothing and an empty ring. The norms have to be formed before the first step, because
// every later measure divides by references set there.
constexpr const char* tag = "rcamg_dns22";
constexpr int code_limit = 1000;
constexpr int code_smoothing_limit = 1001;
constexpr int code_small_norm = 1010;
constexpr int code_coarse_diag = 1100;
constexpr int code_nan = 10100;


// The defaults hold as a whole unless param(1) is 1; then every field is taken from its slot, with
// no mixing of the two.
struct settings {
    int mstep = 1000, mrc = 13, lg = 7, lpmw = 1, nru = 2, nsbor = 2, llund = 1000;
    double rczzz = 1.0e-5;
};

settings read_settings(const double* param)
{
    settings s;
    if (amg_param_int(param, 1) == 1) {
        s.mstep = amg_param_int(param, 3);
        s.mrc = amg_param_int(param, 10);
        s.lg = amg_param_int(param, 12);
        s.lpmw = amg_param_int(param, 13);
        s.rczzz = param[13];
        s.nru = amg_param_int(param, 31);
        s.nsbor = amg_param_int(param, 32);
        s.llund = amg_param_int(param, 35);
    }
    return s;
}

// The measure of param(6) and what it needs: the row weights of switch 2
// and the reference stots.
struct measure {
    int sw = 1;
    double stotl2 = 1.0, stots = 1.0;
    std::vector<double> w;

    // Reference 5 moves with the solution, so stots is formed anew from x on every call; the other
    // switches divide by the stots fixed at the start. Only switch 5 can change lrtrn here.
    double of(const double* r, const double* x, int ND, double rnorm, int& lrtrn)
    {
        const int one = 1;
        double m = 0.0;
        switch (sw) {
        case 2: {
            double t = 0.0;
            for (int i = 0; i < ND; ++i)
                t += (w[i] * r[i]) * (w[i] * r[i]);
            return std::sqrt(t) / stots;
        }
        case 3:
            for (int i = 0; i < ND; ++i)
                m += std::fabs(r[i]);
            return m / stots;
        case 4:
            mxvlabs_dd(&m, r, &one, &ND);
            return m / stots;
        case 5: {
            mxvlabs_dd(&stots, x, &one, &ND);
            amg_free_line().text("(mknrlms)           ; stots=").num(stots).log();
            if (std::isless(stots, 1.0e-12)) {
                stots = 1.0;
                lrtrn = code_small_norm;
                amg_code_line("mkrsnrl", code_small_norm, nullptr, true);
            }
            // The residual is taken at the first row holding the largest |x|: x = (1, -4, 2) and r
            // = (0.1, 0.2, 0.9) give 0.2 / 4 = 0.05, although row 3 has the larger residual.
            for (int i = 0; i < ND; ++i)
                if (std::fabs(x[i]) == stots)
                    return std::fabs(r[i]) / stots;
            // No entry reaches the replaced reference: the largest residual.
            mxvlabs_dd(&m, r, &one, &ND);
            return m;
        }
        default:
            return rnorm;
        }
    }
};

// Row weights 1 / (|a_ii| + sum |a_ij|).
bool row_weights(std::vector<double>& w, const double* AD, const double* ALU, const int* LND,
                 int ND)
{
    if (!amg_take(w, ND))
        return false;
    // The off-diagonals lie row after row in ALU, so one running position serves all rows and LND
    // alone tells where a row ends. A row with diagonal -4 and entries 1 and -1 gets the weight
    // 1/6.
    std::int64_t pos = 0;
    for (int i = 0; i < ND; ++i) {
        double s = std::fabs(AD[i]);
        for (int k = 0; k < LND[i]; ++k, ++pos)
            s += std::fabs(ALU[pos]);
        w[i] = 1.0 / s;
    }
    return true;
}

// The start: stotl2, r = b - A x, rnorm and the measure's reference and
// value. False when the call must end without a step.
bool start_norms(measure& m, double* r, double& rnorm, double& Abrs, const double* X,
                 const double* AD, const double* ALU, const double* B, const int* LNT,
                 const int* LND, int ND, int& lrtrn)
{
    // Kept for switch 5, which does not measure against b and therefore drops the small-norm
    // warning that b may raise below.
    const int entry_code = lrtrn;
    double s = 0.0;
    for (int i = 0; i < ND; ++i)
        s += B[i] * B[i];
    // One NaN in B makes the whole sum NaN, so this single test covers the vector before any step
    // is spent on it.
    if (std::isnan(s)) {
        lrtrn = 10010;
        amg_code_line("mknrlm", lrtrn, nullptr, true);
        return false;
    }
    m.stotl2 = std::sqrt(s);
    amg_free_line().text("(mknrlms)           ; stotl2=").num(m.stotl2).log();
    // A right-hand side of nearly zero cannot serve as a divisor. The root of ND takes its place,
    // which turns a 2-norm into a root mean square over the rows.
    if (m.stotl2 < 1.0e-12) {
        lrtrn = code_small_norm;
        amg_code_line("mknrlm", code_small_norm, nullptr, true);
        m.stotl2 = std::sqrt(static_cast<double>(ND));
    }
    // r has to hold b on entry, as mkres_dns22 forms the residual in place.
    std::memcpy(r, B, sizeof(double) * static_cast<std::size_t>(ND));
    mkres_dns22(r, &rnorm, X, AD, ALU, &m.stotl2, &ND, &ND, &ND, &ND, LND, LNT);
    m.stots = m.stotl2;
    Abrs = rnorm;
    const int one = 1;
    // Sets the divisor of the measure. A value under 1e-12 is replaced by the fallback, which is
    // the norm a vector of ones would have under the same switch: sqrt(ND), ND or 1.
    auto reference = [&](double v, double fallback) {
        m.stots = v;
        amg_free_line().text("(mknrlms)           ; stots=").num(v).log();
        if (std::isless(v, 1.0e-12)) {
            m.stots = fallback;
            lrtrn = code_small_norm;
            amg_code_line("mknrlm", code_small_norm, nullptr, true);
        }
    };
    double v = 0.0;
    switch (m.sw) {
    case 2:
        if (!row_weights(m.w, AD, ALU, LND, ND)) {
            lrtrn = amg_err_alloc;
            amg_code_line("mknrlm", amg_err_alloc);
            return false;
        }
        for (int i = 0; i < ND; ++i)
            v += (m.w[i] * B[i]) * (m.w[i] * B[i]);
        if (std::isnan(v)) {
            lrtrn = 10010;
            amg_code_line("mknrlm", lrtrn);
            return false;
        }
        reference(std::sqrt(v), std::sqrt(static_cast<double>(ND)));
        break;
    case 3:
        for (int i = 0; i < ND; ++i)
            v += std::fabs(B[i]);
        reference(v, static_cast<double>(ND));
        break;
    case 4:
        mxvlabs_dd(&v, B, &one, &ND);
        reference(v, 1.0);
        break;
    case 5:
        // The reference follows X: it is formed with the measure below.
        lrtrn = entry_code;
        break;
    default:
        return true;
    }
    if (m.sw == 5) {
        double xmax = 0.0, rmax = 0.0;
        mxvlabs_dd(&xmax, X, &one, &ND);
        mxvlabs_dd(&rmax, r, &one, &ND);
        m.stots = xmax;
        amg_free_line().text("(mknrlms)           ; stots=").num(xmax).log();
        Abrs = rmax;
        // With a start vector of zeros there is nothing to divide by, and Abrs stays the largest
        // absolute residual.
        if (!std::isless(xmax, 1.0e-12))
            for (int i = 0; i < ND; ++i)
                if (std::fabs(X[i]) == xmax) {
                    Abrs = std::fabs(r[i]) / xmax;
                    break;
                }
        return true;
    }
    Abrs = m.of(r, X, ND, rnorm, lrtrn);
    return true;
}

// The history of the residual cutting: ng sample rows gs, mrc slots of
// corrections xh and of their products at the sample rows ah. A pass
// combines only the corrections its own steps wrote, so xh is never
// cleared; the fit reads the products of the slot before the first one.
struct history {
    int ng = 0, mrc = 0;
    std::vector<int> gs;
    amg_raw<double> xh;
    std::vector<double> ah, coef, gram;

    bool sample(int ND, int lg)
    {
        // The row count is ND / lg rounded up, and gs holds 1-based rows closed by ND + 1. ND = 10
        // with lg = 7 gives ng = 2 and gs = 1, 8, 11.
        ng = (ND - 1) / lg + 1;
        if (!amg_take(gs, ng + 1LL))
            return false;
        for (int k = 0; k < ng; ++k)
            gs[k] = 1 + k * lg;
        gs[ng] = ND + 1;
        return true;
    }
    bool slots(int ND)
    {
        // The 64-bit m keeps the products below from overflowing int on large systems. The sizes
        // depend on ng and mrc, so both must be set before the call.
        const std::int64_t m = mrc;
        return amg_take_raw(xh, ND * m) && amg_take(ah, ng * m) && amg_take(coef, m) &&
               amg_take(gram, m * (m + 1));
    }
    void clear()
    {
        std::fill(ah.begin(), ah.end(), 0.0);
        std::fill(gram.begin(), gram.end(), 0.0);
    }
};

void alloc_failed(int& lrtrn)
{
    lrtrn = amg_err_alloc;
    amg_code_line(tag, amg_err_alloc);
}

} // namespace

void RCAMGSOLVE_DNS22(double* X, double& Abrs, const double* AD, const float* DINV,
                      const double* ALU, const double* B, const amg_store& st, double EPS,
                      const double* param, double setup_time, const int* LNT, const int* LND,
                      int ND, int NS, int M, int& Nstp, int& lrtrn)
{
    // Moving the start back by the setup time makes the printed times include the building of the
    // levels.
    const double t0 = amg_cpu_seconds() - setup_time;
    settings set = read_settings(param);
    amg_free_line().text("lg=").num(set.lg).text(" lpmw=").num(set.lpmw).text("rczzz=")
        .num(set.rczzz).log();
    amg_free_line().text("nru=").num(set.nru).text("nsbor=").num(set.nsbor).text("llund=")
        .num(set.llund).log();
    Nstp = 0;
    // A sample spacing or a ring below 1 would divide by zero or hold no
    // correction; the driver repairs the slots, this guards the routine.
    history h;
    if (set.lg < 1 || set.mrc < 0 || set.mstep < 1 || !h.sample(ND, set.lg)) {
        alloc_failed(lrtrn);
        return;
    }
    std::vector<double> r, xsave;
    std::vector<float> XC, BC, DINVC;
    std::vector<int> LVST;
    if (!amg_take(r, ND) || !amg_take(xsave, ND) ||
        !amg_take(XC, st.NDSUM) || !amg_take(BC, st.NDSUM) || !amg_take(DINVC, st.NDSUM) ||
        !amg_take(LVST, M + 1LL)) {
        alloc_failed(lrtrn);
        return;
    }
    // A ring length of 0 means automatic: at least 15, more for dense rows. NS = 200 with ND = 10
    // gives 21.
    h.mrc = set.mrc == 0 ? std::max(15, NS / ND + 1) : set.mrc;
    if (!h.slots(ND)) {
        int avail = 0;
        const int limit = amg_param_int(param, 24);
        GET_REST_MEMORY_INTEGER(&avail, &limit);
        // The words left under the limit say nothing of the memory that
        // refused the ring: the retry shortens it, never asks for more.
        const std::int64_t fits = avail / ((static_cast<std::int64_t>(ND) + h.ng) * 2) - 1;
        h.mrc = static_cast<int>(std::min<std::int64_t>(fits, h.mrc));
        if (h.mrc < 1 || !h.slots(ND)) {
            alloc_failed(lrtrn);
            return;
        }
    }
    amg_free_line().text("mrc=").num(h.mrc).log();

    // 1-based start of each level in the joined coarse vectors, with one entry past the last.
    // Levels of 50 and 12 unknowns give 1, 51, 63.
    LVST[0] = 1;
    for (int k = 1; k <= M; ++k)
        LVST[k] = LVST[k - 1] + st.level[k - 1].ND;
    for (int k = 1; k <= M; ++k) {
        const amg_level& L = st.level[k - 1];
        for (int i = 0; i < L.ND; ++i) {
            const int g = LVST[k - 1] + i;
            // A diagonal too small to invert, or NaN, gets the inverse 0 in place of an infinity
            // that would spread through the cycle. The solve goes on with a warning that names the
            // place in the joined vectors, not the row within the level.
            if (std::fabs(L.AD[i]) >= 1.0e-30f) {
                DINVC[g - 1] = 1.0f / L.AD[i];
                continue;
            }
            DINVC[g - 1] = 0.0f;
            lrtrn = code_coarse_diag;
            char text[48];
            std::snprintf(text, sizeof text, "ad2( %d )/=/0.0", g);
            amg_code_line(tag, code_coarse_diag, text, true);
        }
    }
    // For the log only: the mean over the rows of the off-diagonal sum divided by the diagonal,
    // for each level but the coarsest. A row with diagonal 4 and entries 1 and -1 counts 0.5.
    for (int k = 1; k <= M - 1; ++k) {
        const amg_level& L = st.level[k - 1];
        double total = 0.0;
        std::int64_t pos = 0;
        for (int i = 0; i < L.ND; ++i) {
            double row = 0.0;
            for (int e = 0; e < L.LND[i]; ++e, ++pos)
                row += std::fabs(L.ALU[pos]);
            total += DINVC[LVST[k - 1] - 1 + i] * row;
        }
        amg_free_line().text("ig=").num(k).text("  asp_av=")
            .num(L.ND == 0 ? 0.0 : total / L.ND).log();
    }

    measure m;
    m.sw = amg_param_int(param, 6);
    double rnorm = 0.0;
    const bool measured =
        start_norms(m, r.data(), rnorm, Abrs, X, AD, ALU, B, LNT, LND, ND, lrtrn);
    if (measured)
        amg_format_line(" rcamg_dns22; %10.3f%12.5f%12.5f%12.5f", amg_cpu_seconds() - t0,
                        amg_log10(Abrs), amg_log10(rnorm), 0.0);

    int L = set.nsbor, nru = set.nru, counter = 0;
    bool restart = false;
    const int increment = amg_param_int(param, 33), nru_limit = amg_param_int(param, 34);
    // A start that already meets EPS leaves X alone and returns with Nstp = 0.
    bool more = measured && EPS < Abrs;
    while (more) {
        more = false;
        // X was set back at the end of the last pass while r still belongs to the undone step, so
        // r must be rebuilt before the next correction.
        if (restart) {
            std::memcpy(r.data(), B, sizeof(double) * static_cast<std::size_t>(ND));
            mkres_dns22(r.data(), &rnorm, X, AD, ALU, &m.stotl2, &ND, &ND, &NS, &NS, LND, LNT);
            // From now on every row takes part in the fit.
            if (!h.sample(ND, 1) || !h.slots(ND)) {
                alloc_failed(lrtrn);
                return;
            }
        }
        h.clear();
        const int remaining = set.mstep - Nstp;
        for (int s = 1; s <= remaining; ++s) {
            // s counts within the pass, so the ring fills afresh after a restart. With mrc = 13,
            // step 13 uses slot 13, and step 14 overwrites slot 1 and still combines 13
            // corrections.
            const int nused = std::min(s, h.mrc), slot = (s - 1) % h.mrc + 1;
            const double prev = rnorm;
            // The cycle's correction is made in its slot of the history.
            double* xcol = h.xh.data() + static_cast<std::size_t>(ND) * (slot - 1);
            // The cycle starts from a zero correction on every level; leftovers of the slot's
            // earlier use would otherwise enter the new one.
            std::fill(xcol, xcol + ND, 0.0);
            std::fill(XC.begin(), XC.end(), 0.0f);
            std::fill(BC.begin(), BC.end(), 0.0f);
            int code = 0;
            AMGSLV_DNS22(xcol, XC.data(), r.data(), BC.data(), AD, DINV, DINVC.data(), ALU, st,
                         L, nru, M, LNT, LND, ND, LVST.data(), param, code);
            if (code >= amg_err_fatal) {
                lrtrn = code;
                return;
            }
            ADOT_DNS223(h.ah.data() + static_cast<std::size_t>(h.ng) * (slot - 1), xcol, AD, ALU,
                        &ND, &ND, &h.ng, h.gs.data(), LND, LNT);
            // Saved before the update so that a step with too small a gain can be undone.
            std::copy(X, X + ND, xsave.begin());
            rccoef_dns223(h.coef.data(), h.gram.data(), r.data(), h.ah.data(), h.ng, ND, ND,
                          h.mrc, nused, slot, h.gs.data(), code);
            if (code >= amg_err_fatal) {
                lrtrn = code;
                return;
            }
            nxtval_dns223(X, h.xh.data(), h.ah.data(), AD, ALU, h.coef.data(), r.data(),
                          m.stotl2, rnorm, h.ng, ND, ND, NS, NS, h.mrc, nused, slot,
                          h.gs.data(), LNT, LND, code);
            if (code >= amg_err_fatal) {
                lrtrn = code;
                return;
            }
            Abrs = m.of(r.data(), X, ND, rnorm, lrtrn);
            if (std::isnan(rnorm)) {
                lrtrn = code_nan;
                amg_code_line(tag, code_nan);
                break;
            }
            // Share of the residual removed by this step: from 0.5 to 0.4 is 0.2. A growing
            // residual gives a negative rate.
            const double rate = (prev - rnorm) / prev;
            amg_format_line(" rcamg_dns22; %10.3f%12.5f%12.5f%12.5f", amg_cpu_seconds() - t0,
                            amg_log10(Abrs), amg_log10(rnorm), rate);
            ++Nstp;
            // Tested before the tolerance, so the last permitted step carries the limit code even
            // if it converges.
            if (Nstp == set.mstep) {
                lrtrn = code_limit;
                amg_code_line(tag, code_limit, nullptr, true);
                break;
            }
            // A step that reached the tolerance stands, however small its rate.
            if (std::islessequal(Abrs, EPS))
                break;
            // Written as a negation so that a NaN rate counts as poor too. Good steps do not reset
            // the counter: poor steps add up over the pass until lpmw of them are reached.
            if (!std::isgreaterequal(rate, set.rczzz))
                ++counter;
            if (counter < set.lpmw)
                continue;
            counter = 0;
            restart = true;
            // Positive L goes to 0, then to -nru, and from there nru grows by param(33) each time.
            // With nsbor = 2, nru = 2 and an increment of 2, L runs 2, 0, -2, -4.
            if (L < 0) {
                nru += increment;
                L = -nru;
            } else if (L == 0) {
                L = -nru;
            } else {
                L = 0;
            }
            std::copy(xsave.begin(), xsave.end(), X);
            if (nru_limit <= nru) {
                lrtrn = code_smoothing_limit;
                amg_code_line(tag, code_smoothing_limit, nullptr, true);
                // Abrs describes the solution returned, not the undone step.
                std::memcpy(r.data(), B, sizeof(double) * static_cast<std::size_t>(ND));
                mkres_dns22(r.data(), &rnorm, X, AD, ALU, &m.stotl2, &ND, &ND, &NS, &NS, LND,
                            LNT);
                // A copy takes the code, so that a small-norm warning from switch 5 cannot replace
                // the smoothing limit in lrtrn.
                int measure_code = lrtrn;
                Abrs = m.of(r.data(), X, ND, rnorm, measure_code);
                break;
            }
            amg_format_line(" nru=%4d;   nsbor=%4d", nru, L);
            // The only place that asks for another pass; every other break leaves the outer loop.
            more = true;
            break;
        }
    }
    amg_free_line().text("sub RCAMGSOLVE_DNS22; lrtrn=").num(lrtrn).log();
}

// The scaled members that create fill while they eliminate: mkic41 (every
// fill entry, one attempt), mkic41b and mkic41c (fill and removal against a
// threshold, rows growing in steps). U and LNTU have the room MU.
#include "kit_ic.hpp"
#include "kit_ic_frame.hpp"

using namespace selka::kit::ic;

namespace {

Args args_of(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
             const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND)
{
    return Args{D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, *ND};
}

ScaledRules threshold_rules(double tau, int mu)
{
    ScaledRules r;
    r.drop = ScaledRules::Drop::remove;
    r.tau_drop = tau;
    r.fill = ScaledRules::Fill::sized;
    r.tau_fill = tau;
    r.tau_out = tau;
    r.grow_rooms = true;
    r.capacity = mu > 0 ? mu : 0;
    return r;
}

} // namespace

extern "C" {

void mkic41(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
            const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*,
            const int* MU)
{
    ScaledRules r;
    r.drop = ScaledRules::Drop::remove;
    r.tau_drop = 0.05;
    r.fill = ScaledRules::Fill::all;
    r.pivot_test = false;
    r.write_all = true;
    r.capacity = *MU > 0 ? *MU : 0;
    scaled_factor(args_of(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND), r,
                  standard_schedule(*GANMA, 0.0, false, 1));
}

void mkic41b(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
             const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*,
             const int* MU)
{
    scaled_factor(args_of(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND),
                  threshold_rules(0.0005, *MU), standard_schedule(*GANMA, 0.001, false, 21));
}

void mkic41c(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
             const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*,
             const int* MU)
{
    // Ganma is the threshold and the first shift; after 20 failed attempts
    // the factor of the last one is returned and reported like any other.
    const double g = *GANMA;
    Schedule s;
    s.kind = Schedule::Kind::own_steps;
    s.gamma = 1.0 + g;
    s.step = 0.01;
    s.max_attempts = 20;
    scaled_factor(args_of(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND),
                  threshold_rules(g, *MU), s);
}

} // extern "C"

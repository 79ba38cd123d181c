// A permeability typed relative or without its exponent, which the
// property texts (absolute mu, H/m) take as typed: the why and the then of
// their Note in the one form (t_note_text).
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

// mu0 (H/m).
inline constexpr double t_mu0 = 1.2566370614e-6;

// What follows from either slip.
inline constexpr const char* t_mu_absolute = "mu is absolute, in H/m";

// mu0 itself times 1e6 or more (mu0 typed without its e-6; mu0 times 1e3
// is an iron's): "is mu0 (1.2566e-6 H/m) times 1e6"; "" for another value.
inline std::string t_why_mu0_times(double mu)
{
    if (!(mu > 0.0))
        return "";
    const double decades = std::round(std::log10(mu / t_mu0));
    if (decades < 6.0 || std::fabs(mu / (t_mu0 * std::pow(10.0, decades)) - 1.0) >= 1e-3)
        return "";
    char why[64];
    std::snprintf(why, sizeof why, "is mu0 (1.2566e-6 H/m) times 1e%.0f", decades);
    return why;
}

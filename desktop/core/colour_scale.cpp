/*
 * Turns numbers of the result display into colours and fixed-format texts. The functions keep no
 * state; both label arrays are filled by formatting evenly spaced values.
 */
#include "colour_scale.hpp"

#include <cmath>
#include <cstdio>

void ColourMap(double x, double& r, double& g, double& b)
{
    // Written as a negation so that NaN is turned away too.
    if (!(x >= 0) || x >= 512)
        return;
    // Four bands of 128 levels; 127 steps over 254 make one half, so level 383 gives r = 1 and
    // level 511 gives g = 0.
    switch (static_cast<int>(x / 128)) {
    case 0:
        r = 0;
        g = 0.75 * x / 254;
        b = x / 254 + 0.5;
        break;
    case 1: {
        double t = (x - 128) / 254;
        r = 0;
        g = 1.25 * t + 0.36;
        b = 1 - 2 * t;
        break;
    }
    case 2:
        r = 2 * (x - 256) / 254;
        g = 1;
        b = 0;
        break;
    default:
        r = 1;
        g = 1 - 2 * (x - 384) / 254;
        b = 0;
        break;
    }
}

namespace {

std::string format(const char* form, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, form, v);
    return text;
}

}  // namespace

std::string ScaleLabel(int j, double c, double u, bool x_axis)
{
    // For u not negative, t is the largest magnitude on the axis, so all its labels agree on
    // exponent or fixed notation.
    double t = std::fabs(c) + 1.1 * u;
    // Labels run from c - 1.1u at j = 0 to c + 1.1u at j = 11.
    double v = c + (j - 5.5) * u / 5;
    if (!(t > 0.2 && t < 100000))
        return format(x_axis ? "% .0lE" : "% .2lE", v);
    if (std::fabs(v) > 10 && u >= c / 10) {
        if (std::fabs(v) < 100)
            return format(x_axis ? "% .1lf" : "% .2lf", std::trunc(v * 10) / 10);
        double n = std::trunc(v);
        // Digits are cut towards zero: 12345 becomes 12300 and 1234 becomes 1230.
        if (std::fabs(n) > 10000)
            n = std::trunc(n / 100) * 100;
        else if (std::fabs(n) > 1000)
            n = std::trunc(n / 10) * 10;
        return format(x_axis ? "% .0lf" : "% .2lf", n);
    }
    return format("% .2lf", v);
}

std::array<std::string, 12> ScaleLabels(double c, double u, bool x_axis)
{
    std::array<std::string, 12> out;
    for (int j = 0; j < 12; ++j)
        out[j] = ScaleLabel(j, c, u, x_axis);
    return out;
}

std::array<std::string, 11> LegendLabels(double min, double max)
{
    std::array<std::string, 11> out;
    for (int i = 0; i <= 10; ++i)
        out[i] = format("% .3lE", min + i * (max - min) / 10);
    return out;
}

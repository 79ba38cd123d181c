/*
 * Prints coilcalc's banner and its results to streams the caller owns: a labelled column rounded
 * to seven digits, and one bare line that keeps full double precision.
 */
#include "coil_output.hpp"

void coil_wr_banner(FILE* fp)
{
    std::fprintf(fp, "\n\n");
    std::fprintf(fp, "          coilcalc : Pellam Post Program\n");
    std::fprintf(fp, "                  Calculate Inductance include non-linear materials.\n");
    std::fprintf(fp, "                      Aug.09 version\n");
    std::fprintf(fp, "          Copyright (c) Pellam, all rights reserved.\n");
    std::fprintf(fp, "\n");
}

void coil_wr_fort16(FILE* fp, const coil_result& r)
{
    // Labels and units in code page 932: full-width I, R, L, A, H; Greek
    // omega and Omega.
    struct line {
        const char* label;
        double value;
        const char* unit;
    };
    // Each label takes six bytes, so the values line up: two bytes, three blanks and "=", or four
    // bytes, one blank and "=".
    const line lines[] = {
        {"\x82\x68   =", r.current, "(\x82\x60)"},
        {"\x82\x71   =", r.r, "(\x83\xb6)"},
        {"\x82\x6b   =", r.l, "(\x82\x67)"},
        {"\x83\xd6\x82\x6b =", r.x, "(\x83\xb6)"},
    };
    std::fprintf(fp, "\n\n");
    for (const line& l : lines)
        std::fprintf(fp, "               %s%15.6E %s\n", l.label, l.value, l.unit);
    std::fprintf(fp, "\n");
}

void coil_wr_fort17(FILE* fp, const coil_result& r)
{
    // Seventeen significant digits give back the same double when read.
    std::fprintf(fp, " %.17G %.17G %.17G %.17G\n", r.current, r.r, r.l, r.x);
}

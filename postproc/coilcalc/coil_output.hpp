// What coilcalc writes: the banner of "coilcalc.log" and "fort.16", the
// labelled results of "fort.16" (Shift-JIS labels and units) and the list
// line of "fort.17".
#pragma once

#include <cstdio>

#include "coil_sums.hpp"

void coil_wr_banner(FILE* fp);
void coil_wr_fort16(FILE* fp, const coil_result& r);
void coil_wr_fort17(FILE* fp, const coil_result& r);

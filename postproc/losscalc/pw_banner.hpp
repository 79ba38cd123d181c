// The eight lines that open "losscalc.log" and "pw-felm-resl.txt".
#pragma once

#include <cstdio>

void pw_wr_banner(FILE* fp);

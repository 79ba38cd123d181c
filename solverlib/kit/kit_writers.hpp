// Solver information files on channel 10: an input writer opens the file
// and records the run's parameters, the matching result writer appends the
// outcome and closes it. Every argument by reference except L; ignored
// arguments are shown as void pointers.
#pragma once

extern "C" {
using kit_ignored = const void*;
// "rcvinfo.dat", grid form.
void inptprmw_sst(kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored,
                  kit_ignored, const float* REQ, const float* INI, const int* MDI,
                  const int* MDJ, const int* MDK, const int* NI, const int* NJ, const int* NK,
                  const int* MSTEP, const int* MRC, const int* MADI, const int* LPMW,
                  kit_ignored);
void resltw_sst(const float* X, const float* RNORM, kit_ignored, kit_ignored, kit_ignored,
                kit_ignored, kit_ignored, kit_ignored, kit_ignored, kit_ignored, const float* R,
                const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                const int* NK, const int* NSTP, const int* LPEW);
// "ZQyyMMDDhhmm.dat" from the clock, sparse forms; NAME holds two texts of L
// characters (algorithm, version).
void inptprmw_sns(kit_ignored, kit_ignored, const float* REQ, const float* INI, const float* DOP,
                  const int* MD, const int* ND, const int* MS, const int* NS, kit_ignored,
                  kit_ignored, kit_ignored, const int* MSTEP, const int* MRC, const int* MADI,
                  const int* LPMW, kit_ignored, const int* LOP, const char* NAME, int L);
void resltw_sns(const float* X, const float* RNORM, kit_ignored, const float* R,
                const float* CPU, const int* ND, kit_ignored, const int* NSTP, const int* LPEW);
}

namespace selka::kit {
struct ClockTime {
    int year, month, day, hour, minute, second;
};
using InfoClock = ClockTime (*)();
// The clock inptprmw_sns reads; nullptr restores the local time.
void set_info_clock(InfoClock clock);
} // namespace selka::kit

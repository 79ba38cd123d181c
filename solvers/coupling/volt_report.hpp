// The lists that close the reports "t-voltc-result.txt" and
// "t-voltr-result.txt": the solved grad-phi values, branch currents (with
// the charges in the transient report) and node voltages.
#pragma once

#include <complex>
#include <cstdio>
#include <vector>

#include "volt_system.hpp"

// The solver banners the reports open with, as the result tables do.
inline constexpr const char* t_harmsolv_report_banner = "\n  SELKA-SUITE  <harmsolv> May.2006\n\n";
inline constexpr const char* t_transolv_report_banner = "\n  SELKA-SUITE  <transolv> May.2006\n\n";

// Harmonic lists: each value as real and imaginary part.
void t_wr_volt_report_lists(const t_volt_system<std::complex<double>>& s, FILE* fp);

// Transient lists; chg_vlt: nvoltv charges, printed with the branch currents.
void t_wr_volt_report_lists(const t_volt_system<double>& s, const std::vector<double>& chg_vlt,
                            FILE* fp);

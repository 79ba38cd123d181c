// The element-structure steps: one self-contained element record per finite
// element, its material tensor and source vectors in global components.
// Each takes the control record by value, its files open in the order shown
// (the optional ones nullptr when their switch is 0) and the log; every
// error ends the run.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// "t-felms-struct.tmp", "as-prop-struct.tmp", "as-proptv-struct.tmp"
// (isproptv 1), "as-propcp-struct.tmp" (iswpropcp 1), "as-j0vect-struct.tmp"
// (iswj0vect 1), "t-lcs-struct.tmp", "t-felm-cntr.tmp", then
// "as-felm-struct.tmp" written: the complex reluctivity, inverse of the
// permeability with mu(2,2) = mu0, and then nu(2,2) = 1/mu0.
void eas_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* propcp,
                         FILE* j0vect, FILE* lcs, FILE* cntr, FILE* out, FILE* log);

// "t-felms-struct.tmp", "at-prop-struct.tmp", "at-proptv-struct.tmp"
// (isproptv 1), "at-j0vect-struct.tmp" (iswj0vect 1), "t-lcs-struct.tmp",
// "t-felm-cntr.tmp", then "at-felm-struct.tmp" written: the real
// reluctivity, inverse of the permeability with mu(2,2) = mu0.
void eat_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* j0vect, FILE* lcs,
                         FILE* cntr, FILE* out, FILE* log);

// "t-felms-struct.tmp", "sc-prop-struct.tmp", "sc-proptv-struct.tmp"
// (isproptv 1), "t-lcs-struct.tmp", "t-felm-cntr.tmp", then
// "sc-felm-struct.tmp" written: the material tensor itself, in-plane.
void esc_set_felm_struct(cntl c, FILE* felms, FILE* prop, FILE* proptv, FILE* lcs, FILE* cntr,
                         FILE* out, FILE* log);

// Permeability of vacuum as the suite writes it (4 pi 1e-7 with its pi) and
// the double nearest to its inverse.
inline constexpr double t_mu0 = 1.25663704e-6;
inline constexpr double t_nu0 = 795774.7290339301;

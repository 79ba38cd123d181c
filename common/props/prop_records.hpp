// The property record of each analysis kind from one block as read, so that
// every reader of a property text (the kinds' own and the input splitter's
// common one) stores the same values in the same places.
#pragma once

#include "cntl.hpp"
#include "props/as_prop.hpp"
#include "props/at_prop.hpp"
#include "props/prop_block.hpp"
#include "props/sc_prop.hpp"

// Harmonic record: v holds mu', sigma, the third value and mu'' (size 4);
// the vectors become phasors with c.rad, normalised against c.eps_zero.
as_prop as_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_mhj& vec);

// Transient record: v holds mu and sigma (size 2 or more); phases unused.
at_prop at_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_mhj& vec);

// Scalar record: v holds the material coefficient, the second and the third
// value (size 3 or more); b is B0, hv is H0.
sc_prop sc_prop_of_block(const cntl& c, const t_prop_head& h, const double* v,
                         const t_prop_vec& b, const t_prop_vec& hv);

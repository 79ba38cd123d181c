// The sum of |v(i)|^2 of a complex vector, formed from 0: through
// pip_cns22, or in the complex solver's build through pip_rc, the inner
// product that solver's own iteration uses.
#pragma once

#include "kit_forms.hpp"

#ifdef SELKA_KIT_ZCGSOLV
#include "common/p-inner-product.hpp"
#else
#include "kit_residuals.hpp"
#endif

namespace selka::kit {

inline double sum_of_squares(const cplx* v, int n)
{
#ifdef SELKA_KIT_ZCGSOLV
    return pip_rc(v, v, n).real();
#else
    cplx acc(0.0, 0.0);
    pip_cns22(v, v, &n, &acc);
    return acc.real();
#endif
}

} // namespace selka::kit

/*
 * Instantiates the reader templates for each traits struct, so callers need only their
 * declarations.
 */
#include "ff_scan.hpp"

#define FF_INSTANCES(V)                                                   \
    template ff_number<V> getnum<V>(const ff_line&, int, int);            \
    template ff_params<V> getprm<V>(const ff_line&);                      \
    template bool rdprm<V>(FILE*, ff_params<V>&);                         \
    template ff_fault ff_check<V>(const ff_line&, const ff_params<V>&, int, std::uint32_t);

// A further traits struct needs its own line here, or its calls fail to link.
FF_INSTANCES(ff_std)
FF_INSTANCES(ff_coil)
FF_INSTANCES(ff_orient)

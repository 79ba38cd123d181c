#include "ff_scan.hpp"

#define FF_INSTANCES(V)                                                   \
    template ff_number<V> getnum<V>(const ff_line&, int, int);            \
    template ff_params<V> getprm<V>(const ff_line&);                      \
    template bool rdprm<V>(FILE*, ff_params<V>&);

FF_INSTANCES(ff_std)
FF_INSTANCES(ff_coil)
FF_INSTANCES(ff_orient)

/*
 * Exported entry to circvec_run, with a fatal-error scope alive throughout the call.
 */
#include "circ_roads.hpp"
#include "export.hpp"
#include "fatal.hpp"

SELKA_EXPORT int main_circvec_n1()
{
    const t_entry_fatal_scope fatal_scope;
    return circvec_run();
}

/*
 * Runs the harmonic analysis in process, passing harmsolv_run the three circuit entries under a
 * fatal scope.
 */
#include "circuit_steps.hpp"
#include "export.hpp"
#include "fatal.hpp"
#include "harmsolv_road.hpp"

SELKA_EXPORT int main_harmsolv_n1()
{
    const t_entry_fatal_scope fatal_scope;
    static const t_circuit_entries entries{main_circdrv_n1, main_circmat_n1, main_circvec_n1};
    return harmsolv_run(&entries);
}

/*
 * Runs the solver in process, under a fatal scope held until it returns.
 */
#include "export.hpp"
#include "fatal.hpp"
#include "transolv_road.hpp"

SELKA_EXPORT int main_transolv_n1()
{
    const t_entry_fatal_scope fatal_scope;
    return transolv_run(true);
}

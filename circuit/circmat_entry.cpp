/*
 * Exported entry that hands circmat_run's return value to its caller.
 */
#include "circ_roads.hpp"
#include "export.hpp"

SELKA_EXPORT int main_circmat_n1()
{
    return circmat_run();
}

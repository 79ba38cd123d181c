/*
 * Exports one circdrv run to callers of the library build.
 */
#include "circ_roads.hpp"
#include "export.hpp"

SELKA_EXPORT int main_circdrv_n1()
{
    return circdrv_run();
}

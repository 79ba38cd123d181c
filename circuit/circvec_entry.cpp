#include "circ_roads.hpp"
#include "export.hpp"

SELKA_EXPORT int main_circvec_n1()
{
    return circvec_run();
}

#include "export.hpp"
#include "transolv_road.hpp"

SELKA_EXPORT int main_transolv_n1()
{
    return transolv_run(true);
}

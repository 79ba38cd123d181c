#include "export.hpp"
#include "harmsolv_road.hpp"

SELKA_EXPORT int main_harmsolv_n1()
{
    return harmsolv_run(true);
}

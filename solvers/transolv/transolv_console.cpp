#include "transolv_road.hpp"

int main()
{
    return transolv_run(false);
}

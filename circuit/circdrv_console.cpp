#include "circ_roads.hpp"

int main()
{
    return circdrv_run();
}

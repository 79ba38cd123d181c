#include "losscalc_road.hpp"

int main()
{
    return losscalc_run();
}

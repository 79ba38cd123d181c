#include "timeloop_road.hpp"

int main()
{
    return timeloop_run();
}

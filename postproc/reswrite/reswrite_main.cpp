#include "reswrite_road.hpp"

// Arguments, if any, are ignored.
int main()
{
    return reswrite_run();
}
